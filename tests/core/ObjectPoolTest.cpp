/*
 * Exercises a pool that hands out copies of a template node and takes them back for reuse. Waiting
 * items are found by node name, so a copy has to keep its template's name. Recovering an item
 * deactivates it; a later request for that name activates it again and moves it under the
 * requested parent.
 */
#include "core/ObjectPool.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"

namespace mirel {
namespace {

class ObjectPoolTest : public testing::Test {
 protected:
  ObjectPoolTest() {
    prefab = Node::CreateDetached("HistoryItem");
    // The child lets a test see that a copy includes the nodes below the template.
    Node::Create("Title", prefab.get());
    listA = scene.CreateNode("ListA");
    listB = scene.CreateNode("ListB");
  }

  Scene scene;
  ObjectPool pool;
  std::shared_ptr<Node> prefab;
  Node* listA = nullptr;
  Node* listB = nullptr;
};

TEST_F(ObjectPoolTest, RegistersAsTheSingleInstance) { EXPECT_EQ(ObjectPool::ObjectInstance, &pool); }

TEST_F(ObjectPoolTest, AnEmptyPoolCreatesACopyNamedLikeTheTemplate) {
  Node* item = pool.GetPooledObject(*prefab, listA);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name(), "HistoryItem");
  EXPECT_EQ(item->Parent(), listA);
  EXPECT_NE(item->FindChild("Title"), nullptr);
}

TEST_F(ObjectPoolTest, RecoveredItemsAreReusedOldestFirstUnderTheNewParent) {
  Node* first = pool.GetPooledObject(*prefab, listA);
  Node* second = pool.GetPooledObject(*prefab, listA);
  pool.RecoveryObjectPool(first);
  pool.RecoveryObjectPool(second);
  EXPECT_FALSE(first->ActiveSelf());

  Node* reused = pool.GetPooledObject(*prefab, listB);
  EXPECT_EQ(reused, first);
  EXPECT_TRUE(reused->ActiveSelf());
  EXPECT_EQ(reused->Parent(), listB);
  EXPECT_EQ(pool.GetPooledObject(*prefab, listB), second);
  // Reuse moves the nodes themselves, so the old parent ends up empty.
  EXPECT_EQ(listA->ChildCount(), 0);
}

TEST_F(ObjectPoolTest, AnItemRecoveredTwiceIsGivenOutOnce) {
  Node* item = pool.GetPooledObject(*prefab, listA);
  pool.RecoveryObjectPool(item);
  pool.RecoveryObjectPool(item);
  EXPECT_EQ(pool.Waiting("HistoryItem"), 1u);
  EXPECT_EQ(pool.GetPooledObject(*prefab, listA), item);
  // The double recovery left one waiting entry, already used above; a second one would put the
  // same node in two places.
  EXPECT_NE(pool.GetPooledObject(*prefab, listA), item);
}

TEST_F(ObjectPoolTest, ADestroyedWaitingItemIsSkipped) {
  Node* item = pool.GetPooledObject(*prefab, listA);
  pool.RecoveryObjectPool(item);
  item->Destroy();
  scene.FlushDestroyed();
  // The old pointer is not used after the flush; the checks look at the new result alone.
  Node* next = pool.GetPooledObject(*prefab, listA);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->ActiveSelf());
}

TEST_F(ObjectPoolTest, ALockedPoolGivesOnlyRecoveredItems) {
  Node* item = pool.GetPooledObject(*prefab, listA);
  pool.lockPoolSize = true;
  // The one copy is still out and a locked pool makes no more, hence null.
  EXPECT_EQ(pool.GetPooledObject(*prefab, listA), nullptr);
  pool.RecoveryObjectPool(item);
  EXPECT_EQ(pool.GetPooledObject(*prefab, listA), item);
}

TEST_F(ObjectPoolTest, AnItemOfAnUnknownNameIsOnlyDeactivated) {
  Node* stray = scene.CreateNode("Stray", listA);
  pool.RecoveryObjectPool(stray);
  EXPECT_FALSE(stray->ActiveSelf());
  // No template of this name was requested before, so the pool keeps no entry for it.
  EXPECT_EQ(pool.Waiting("Stray"), 0u);
}

}  // namespace
}  // namespace mirel
