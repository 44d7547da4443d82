// The behaviour life cycle documented in Behaviour.h, checked event by event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"

namespace mirel {
namespace {

using Events = std::vector<std::string>;

// Records each callback it gets as "tag:Event" in a log shared by the behaviours of a test, so the
// order across several nodes can be compared as one list. The log is only borrowed and must
// outlive the behaviour, since OnDisable and OnDestroy still write to it during teardown.
class Recorder : public Behaviour {
 public:
  Recorder(Events* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update(float) override { Add("Update"); }
  void FixedUpdate(float) override { Add("FixedUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  void Add(const char* event) { log_->push_back(tag_ + ":" + event); }
  Events* log_;
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  Events log;  // outlives the scene, whose teardown still records
  // Declared before root, because members are initialised in order and root is a reference
  // obtained from this scene.
  Scene scene;
  Node& root = scene.Root(Canvas::Glasses);
  // Hands over what was recorded since the last call and leaves the log empty, so each expectation
  // covers only the steps just before it. A bare call drops the setup events.
  Events Take() { return std::exchange(log, {}); }
};

TEST_F(LifecycleTest, AddingToAnActiveNodeAwakesAndEnablesAtOnceAndStartsBeforeTheFirstUpdate) {
  Node* n = Node::Create("A", &root);
  // Awake and OnEnable run inside this call because the node is already active. Start is left for
  // the next Update, which is why the first Take holds two events.
  n->AddComponent<Recorder>(&log, "a");
  EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable"}));
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Start", "a:Update"}));
  scene.Update(0.016f);
  scene.FixedUpdate(0.02f);
  EXPECT_EQ(Take(), (Events{"a:Update", "a:FixedUpdate"}));
}

TEST_F(LifecycleTest, AddingToAnInactiveNodeWaitsForTheFirstActivation) {
  Node* n = Node::Create("A", &root);
  // The node must be inactive before the component is added, otherwise Awake would already run in
  // AddComponent.
  n->SetActive(false);
  n->AddComponent<Recorder>(&log, "a");
  scene.Update(0.016f);
  EXPECT_TRUE(Take().empty());
  n->SetActive(true);
  EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable"}));
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Start", "a:Update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnablesWithoutASecondAwakeOrStart) {
  Node* n = Node::Create("A", &root);
  n->AddComponent<Recorder>(&log, "a");
  scene.Update(0.016f);
  // With the first Awake, OnEnable, Start and Update dropped here, a repeated Awake or Start would
  // show up in the lists below.
  Take();
  n->SetActive(false);
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:OnDisable"}));
  n->SetActive(true);
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:OnEnable", "a:Update"}));
}

TEST_F(LifecycleTest, ADisabledBehaviourAwakesButNeitherEnablesNorStartsUntilEnabled) {
  Node* n = Node::Create("A", &root);
  n->SetActive(false);
  auto* r = n->AddComponent<Recorder>(&log, "a");
  // The behaviour is switched off while its node is still inactive, so nothing has run yet. On an
  // active node OnEnable would have come before this line could stop it.
  r->SetEnabled(false);
  n->SetActive(true);
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Awake"}));
  // OnEnable follows at once, but the first Start still waits for an Update, just as it does for a
  // newly added behaviour.
  r->SetEnabled(true);
  EXPECT_EQ(Take(), (Events{"a:OnEnable"}));
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Start", "a:Update"}));
  r->SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"a:OnDisable"}));
}

TEST_F(LifecycleTest, ActivationRunsParentsBeforeChildrenAndSiblingsInOrder) {
  Node* p = Node::Create("P", &root);
  p->SetActive(false);
  Node* c1 = Node::Create("C1", p);
  Node* c2 = Node::Create("C2", p);
  Node* g = Node::Create("G", c1);
  // Components are added in the order c2, g, c1, p, which differs from the tree order, so the
  // expected lists cannot come out right by following creation order.
  c2->AddComponent<Recorder>(&log, "c2");
  g->AddComponent<Recorder>(&log, "g");
  c1->AddComponent<Recorder>(&log, "c1");
  p->AddComponent<Recorder>(&log, "p");
  p->SetActive(true);
  // The walk is depth first, so g, a child of c1, comes before c2. Each behaviour gets its Awake
  // and OnEnable together before the walk moves on; there is no separate pass for all the Awakes.
  EXPECT_EQ(Take(), (Events{"p:Awake", "p:OnEnable", "c1:Awake", "c1:OnEnable", "g:Awake", "g:OnEnable",
                            "c2:Awake", "c2:OnEnable"}));
  scene.Update(0.016f);
  Events frame = Take();
  // Starts in the order the behaviours were enabled, then Updates in tree order.
  EXPECT_EQ(frame, (Events{"p:Start", "c1:Start", "g:Start", "c2:Start", "p:Update", "c1:Update", "g:Update",
                           "c2:Update"}));
  p->SetActive(false);
  EXPECT_EQ(Take(), (Events{"p:OnDisable", "c1:OnDisable", "g:OnDisable", "c2:OnDisable"}));
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAtTheFlushParentFirst) {
  Node* p = Node::Create("P", &root);
  Node* c = Node::Create("C", p);
  p->AddComponent<Recorder>(&log, "p");
  c->AddComponent<Recorder>(&log, "c");
  scene.Update(0.016f);
  Take();
  // Destroying only marks the tree. Callbacks, and the removal from root's children, wait for
  // FlushDestroyed.
  Destroy(p);
  scene.Update(0.016f);  // still there during the frame
  EXPECT_EQ(Take(), (Events{"p:Update", "c:Update"}));
  scene.FlushDestroyed();
  // The parent gets both of its events before the child gets its first, so a child's OnDisable
  // runs after its parent's OnDestroy.
  EXPECT_EQ(Take(), (Events{"p:OnDisable", "p:OnDestroy", "c:OnDisable", "c:OnDestroy"}));
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST_F(LifecycleTest, ABehaviourThatNeverWokeGetsNoOnDestroy) {
  Node* n = Node::Create("A", &root);
  n->SetActive(false);
  n->AddComponent<Recorder>(&log, "a");
  // The behaviour was neither awake nor enabled, so the flush has no OnDisable or OnDestroy to
  // deliver and the log stays empty.
  Destroy(n);
  scene.FlushDestroyed();
  EXPECT_TRUE(Take().empty());
}

// Adds a child with a Recorder under its own node while the scene is in the middle of an Update.
// The "spawned" entry is written after AddComponent returns, so its place behind s:Awake and
// s:OnEnable shows that those ran inside the call.
class Spawner : public Behaviour {
 public:
  Spawner(Events* log) : log_(log) {}
  void Update(float) override {
    if (spawned_) return;
    // Limits the spawning to one child; without the flag the second frame would add another, and
    // its Awake and OnEnable would appear in the log.
    spawned_ = true;
    Node* child = Node::Create("Spawned", &GetNode());
    child->AddComponent<Recorder>(log_, "s");
    log_->push_back("spawned");
  }

 private:
  Events* log_;
  bool spawned_ = false;
};

TEST_F(LifecycleTest, ABehaviourAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  Node* n = Node::Create("A", &root);
  n->AddComponent<Spawner>(&log);
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"s:Awake", "s:OnEnable", "spawned"}));
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"s:Start", "s:Update"}));
}

// Marks its target at every Update, the first one included, so the target can be marked again
// before a flush. The target has to be set before the first Update, and no Update may follow the
// flush because nothing here resets the pointer.
class Killer : public Behaviour {
 public:
  Node* target = nullptr;
  void Update(float) override { Destroy(target); }
};

TEST_F(LifecycleTest, DestroyingALaterNodeDuringUpdateIsSafeAndItStillUpdatesThatFrame) {
  Node* a = Node::Create("A", &root);
  Node* b = Node::Create("B", &root);
  a->AddComponent<Killer>()->target = b;
  b->AddComponent<Recorder>(&log, "b");
  scene.Update(0.016f);
  Take();  // Start and Update of the first frame, before anything was marked
  // A comes before B in the tree, so B is already marked when its turn comes, and it is updated
  // all the same.
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"b:Update"}));
  EXPECT_TRUE(b->IsDestroyed());
  scene.FlushDestroyed();
  EXPECT_EQ(Take(), (Events{"b:OnDisable", "b:OnDestroy"}));
}

// Switches its target off from its own Update. The target's node has to come later in the tree for
// the switch to take effect before the target's turn in the same frame.
class Disabler : public Behaviour {
 public:
  Behaviour* target = nullptr;
  void Update(float) override { target->SetEnabled(false); }
};

TEST_F(LifecycleTest, ABehaviourDisabledEarlierInTheFrameIsNotUpdated) {
  Node* a = Node::Create("A", &root);
  Node* b = Node::Create("B", &root);
  auto* d = a->AddComponent<Disabler>();
  d->target = b->AddComponent<Recorder>(&log, "b");
  scene.Update(0.016f);
  // b:Start is there because the Starts run ahead of the Updates. OnDisable then takes the place
  // where b:Update would have been.
  EXPECT_EQ(Take(), (Events{"b:Awake", "b:OnEnable", "b:Start", "b:OnDisable"}));
}

TEST_F(LifecycleTest, TheTaskOwnerFollowsEnableDisableAndDestroy) {
  Node* n = Node::Create("A", &root);
  auto* r = n->AddComponent<Recorder>(&log, "a");
  TaskOwnerWeak owner = r->Owner();
  ASSERT_FALSE(owner.expired());
  EXPECT_TRUE(owner.lock()->enabled);
  // Read before the node is deactivated, since the check below compares against it. The epoch has
  // to grow on disabling; by how much is left open.
  uint64_t epoch = owner.lock()->epoch;
  n->SetActive(false);
  EXPECT_FALSE(owner.lock()->enabled);
  EXPECT_GT(owner.lock()->epoch, epoch);
  n->SetActive(true);
  EXPECT_TRUE(owner.lock()->enabled);
  // Only the behaviour is destroyed, not its node, and the weak owner expires at the flush rather
  // than at this call.
  Destroy(r);
  EXPECT_FALSE(owner.expired());  // deferred
  scene.FlushDestroyed();
  EXPECT_TRUE(owner.expired());
}

TEST_F(LifecycleTest, ADetachedTreeIsDormantUntilAttached) {
  auto detached = Node::CreateDetached("Page");
  Node* child = Node::Create("Child", detached.get());
  child->AddComponent<Recorder>(&log, "c");
  EXPECT_TRUE(Take().empty());
  // The child is active by its own flag but had no scene to live in. Attaching the top of its tree
  // delivers the Awake and OnEnable held back until now.
  detached->SetParent(&root);
  EXPECT_EQ(Take(), (Events{"c:Awake", "c:OnEnable"}));
  EXPECT_EQ(scene.NodeCanvas(*child), Canvas::Glasses);
}

TEST_F(LifecycleTest, MovingUnderAnInactiveParentDisablesAndBackEnables) {
  Node* hidden = Node::Create("Hidden", &root);
  hidden->SetActive(false);
  Node* n = Node::Create("A", &root);
  n->AddComponent<Recorder>(&log, "a");
  Take();
  // The node's own active flag does not change; the inactive parent alone disables the behaviour.
  // Moving back gives OnEnable without a second Awake.
  n->SetParent(hidden);
  EXPECT_EQ(Take(), (Events{"a:OnDisable"}));
  n->SetParent(&root);
  EXPECT_EQ(Take(), (Events{"a:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingOneBehaviourEndsOnlyItAndLeavesItsNode) {
  Node* n = Node::Create("A", &root);
  auto* a = n->AddComponent<Recorder>(&log, "a");
  n->AddComponent<Recorder>(&log, "b");
  scene.Update(0.016f);
  Take();
  Destroy(a);
  EXPECT_TRUE(a->IsDestroyed());
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Update", "b:Update"}));
  scene.FlushDestroyed();
  EXPECT_EQ(Take(), (Events{"a:OnDisable", "a:OnDestroy"}));
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"b:Update"}));
  EXPECT_EQ(n->ComponentCount(), 1);
}

TEST_F(LifecycleTest, AStartPutOffByDisablingRunsWhenEnabledAgain) {
  Node* n = Node::Create("A", &root);
  auto* a = n->AddComponent<Recorder>(&log, "a");
  // OnEnable has already run, so this leaves a Start pending. The Update that follows must neither
  // run it nor forget it.
  a->SetEnabled(false);
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:Awake", "a:OnEnable", "a:OnDisable"}));
  a->SetEnabled(true);
  scene.Update(0.016f);
  // The second Update shows that the postponed Start runs once and is not repeated.
  scene.Update(0.016f);
  EXPECT_EQ(Take(), (Events{"a:OnEnable", "a:Start", "a:Update", "a:Update"}));
}

// Marks another node from inside OnDestroy, while the flush is already running. Both pointers must
// be set before that flush.
class Chain : public Behaviour {
 public:
  Node* next = nullptr;
  Events* log = nullptr;
  void OnDestroy() override {
    log->push_back("chain:OnDestroy");
    Destroy(next);
  }
};

TEST_F(LifecycleTest, NodesDestroyedFromOnDestroyGoInTheSameFlush) {
  Node* a = Node::Create("A", &root);
  Node* b = Node::Create("B", &root);
  auto* chain = a->AddComponent<Chain>();
  chain->next = b;
  chain->log = &log;
  b->AddComponent<Recorder>(&log, "b");
  Take();
  Destroy(a);
  scene.FlushDestroyed();
  // One FlushDestroyed call also handles B, which was marked during it. Chain records no
  // OnDisable, so its only entry is OnDestroy.
  EXPECT_EQ(Take(), (Events{"chain:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
  EXPECT_EQ(root.ChildCount(), 0);
}

TEST_F(LifecycleTest, TheSceneTearsDownItsBehaviours) {
  // Lives outside the block so that it is still there when the local scene is destroyed and the
  // last two events arrive. No Update runs, hence no Start in the list.
  Events events;
  {
    Scene local;
    Node::Create("A", &local.Root(Canvas::Phone))->AddComponent<Recorder>(&events, "a");
  }
  EXPECT_EQ(events, (Events{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
}  // namespace mirel
