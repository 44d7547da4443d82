// The lock screen on the phone (locking twice, the unlock action once, the return menu kept from
// long presses while locked, focus mode while locked) and the text field typed into through
// InputTextHandler with the keyboard's text, Backspace and Return.
#include <gtest/gtest.h>

#include "input/InputField.h"
#include "input/InputTextHandler.h"
#include "input/MirelRaycaster.h"
#include "input/UI_LongPressButton.h"
#include "input/UI_TouchPad.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Text.h"
#include "playback/UI_LockScreenPanel.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {
namespace {

// Runs the lock screen and the text field on an engine whose clock moves when a test calls Step.
// The fixture puts a raycaster and a return panel on the Glasses canvas and a lock panel below a
// touch pad on the Phone canvas, so a lock asked for through the pad shows up in the raycaster's
// flag and listeners. The text test builds its own engine and pushes events into its Input, which
// the field takes in at the next Step. Widgets get their pointer calls directly, with no hit
// testing.
class LockScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene& scene = engine_.GetScene();
    Node* ray = scene.CreateNode("Raycaster", &scene.Root(Canvas::Glasses));
    ray_ = ray->AddComponent<MirelRaycaster>();
    ray_->IsLockScreen = false;  // cursor mode while a video plays
    Node* menuNode = scene.CreateNode("ReturnMenu", &scene.Root(Canvas::Glasses));
    menuNode->SetActive(false);
    menu_ = menuNode->AddComponent<UI_ReturnPanel>();
    // Listening before the lock, so a test can see locking take the menu off the raycaster and
    // unlocking put it back.
    ray_->RegisterListen(menu_);

    Node* pad = scene.CreateNode("TouchPad", &scene.Root(Canvas::Phone));
    pad_ = pad->AddComponent<UI_TouchPad>();
    Node* lockNode = Node::Create("LockScreen", pad);
    // Starts hidden, so a later ActiveSelf check passes because the lock call showed the node.
    lockNode->SetActive(false);
    lock_ = lockNode->AddComponent<UI_LockScreenPanel>();
    lock_->m_Canvas = lockNode->AddComponent<OpacityGroup>();
    Node* unlock = Node::Create("Unlock", lockNode);
    hold_ = unlock->AddComponent<UI_LongPressButton>();
    lock_->unlockButton = NodeRef(unlock);
    lock_->uI_ReturnPanel = menu_;
    pad_->lockScreenPanel = NodeRef(lockNode);
    engine_.Step(0.02f);
  }
  // Rounds up to whole frames: Pass(2.2f) steps about 44 frames of 0.05 s, a little past the
  // two-second fade.
  void Pass(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) engine_.Step(0.05f);
  }

  // The pointers below are borrowed from nodes in this engine's scene; the fixture deletes none of
  // them.
  Engine engine_;
  MirelRaycaster* ray_ = nullptr;
  UI_ReturnPanel* menu_ = nullptr;
  UI_TouchPad* pad_ = nullptr;
  UI_LockScreenPanel* lock_ = nullptr;
  UI_LongPressButton* hold_ = nullptr;
};

TEST_F(LockScreen, LockingTwiceKeepsTheFirstActionWhichRunsOnceOnUnlocking) {
  int first = 0;
  int second = 0;
  EXPECT_TRUE(pad_->LockScreen([&] { ++first; }));
  // A refused lock must not replace the stored action, which is why the counts at the end are 1
  // and 0.
  EXPECT_FALSE(pad_->LockScreen([&] { ++second; })) << "locked already";
  EXPECT_TRUE(lock_->isActived);
  EXPECT_TRUE(lock_->GetNode().ActiveSelf());
  EXPECT_TRUE(ray_->IsLockScreen) << "focus mode: the cursor stops following the finger";
  EXPECT_FALSE(ray_->IsListening(menu_)) << "no return menu on a long press while locked";
  // It fades in over two seconds.
  EXPECT_LT(lock_->m_Canvas->alpha, 0.1f);
  Pass(2.2f);
  EXPECT_FLOAT_EQ(lock_->m_Canvas->alpha, 1.0f);

  // Holding the unlock control unlocks.
  hold_->OnPointerEnter({0, 0});
  // Entering the control is enough to start the hold; 1.2 s of frames then completes it.
  Pass(1.2f);
  EXPECT_FALSE(lock_->isActived);
  EXPECT_FALSE(lock_->GetNode().ActiveSelf());
  EXPECT_FALSE(ray_->IsLockScreen) << "cursor mode again";
  EXPECT_TRUE(ray_->IsListening(menu_));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Unlocking a panel that is already unlocked must find no action left to run.
  lock_->Unactive();
  EXPECT_EQ(first, 1) << "the action runs once";
}

TEST_F(LockScreen, ATapOnTheLockedScreenBringsTheUnlockControlBack) {
  // Locks on the panel itself, not through the pad, and with an empty action that Unactive must
  // not try to call.
  ASSERT_TRUE(lock_->Active(nullptr));
  lock_->unlockButton.Get()->SetActive(false);  // the hold control hides itself after a hold
  lock_->OnShowClick();
  EXPECT_TRUE(lock_->unlockButton.Get()->ActiveSelf());
  lock_->Unactive();  // no action: nothing to run
  EXPECT_FALSE(lock_->isActived);
}

TEST(TextInput, ATapOpensTheFieldAndTheKeyboardTypesIntoIt) {
  Engine engine;
  Scene& scene = engine.GetScene();
  Node* fieldNode = scene.CreateNode("Phone", &scene.Root(Canvas::Phone));
  auto* field = fieldNode->AddComponent<InputField>();
  field->textComponent = Node::Create("Text", fieldNode)->AddComponent<Text>();
  field->placeholder = Node::Create("Placeholder", fieldNode)->AddComponent<Text>();
  field->contentType = InputContentType::IntegerNumber;
  field->characterLimit = 11;
  auto* handler = Node::Create("Tap", fieldNode)->AddComponent<InputTextHandler>();
  Node* other = scene.CreateNode("Name", &scene.Root(Canvas::Phone));
  auto* name = other->AddComponent<InputField>();
  engine.Step(0.02f);

  Input& input = engine.GetInput();
  // Typed before the tap, this text has to be dropped and not saved up: the first row below
  // expects "138", with no "12" before it.
  input.Push(InputEvent::Typed("12"));
  engine.Step(0.02f);
  EXPECT_EQ(field->text, "") << "not editing: nothing typed in";
  EXPECT_FALSE(input.TextEntry());

  handler->OnPointerClick({0, 0});
  EXPECT_TRUE(field->IsEditing());
  EXPECT_TRUE(input.TextEntry());
  handler->OnPointerEnter({0, 0});
  EXPECT_TRUE(field->isFocused) << "enter passed on";
  handler->OnPointerExit({0, 0});
  EXPECT_FALSE(field->isFocused);

  struct Step {
    std::vector<InputEvent> events;
    const char* text;
  };
  // The rows share one field, so each builds on the text before it. "138" takes "0013" and "8" to
  // become "13800138", Backspace leaves "1380013", and of the eight characters in "80000000" four
  // fit before the limit of 11.
  const Step steps[] = {
      {{InputEvent::Typed("138a-")}, "138"},                       // digits only
      {{InputEvent::Typed("0013"), InputEvent::Typed("8")}, "13800138"},
      {{InputEvent::KeyDown("Backspace")}, "1380013"},
      {{InputEvent::KeyUp("Backspace"), InputEvent::Typed("80000000")}, "13800138000"},  // the limit
  };
  for (const Step& s : steps) {
    // A row's events go in before a single Step, so the second row also checks that two typed
    // events in one frame keep their order.
    for (const InputEvent& e : s.events) input.Push(e);
    engine.Step(0.02f);
    EXPECT_EQ(field->text, s.text);
  }
  // The caret belongs to the displayed text; field->text, compared in the loop above, has no bar
  // in it.
  EXPECT_EQ(field->textComponent->text, "13800138000|") << "a caret while editing";

  // Another field takes the keyboard; Return ends its editing.
  std::string ended;
  // Added just before the other field opens, so the text caught here comes from editing ended by
  // losing the keyboard, not by Return.
  field->onEndEdit.Add(nullptr, [&](const std::string& t) { ended = t; });
  name->ActivateInputField();
  EXPECT_FALSE(field->IsEditing());
  EXPECT_EQ(ended, "13800138000");
  input.Push(InputEvent::Typed("张三"));
  engine.Step(0.02f);
  EXPECT_EQ(name->text, "张三");
  // Each of these characters takes three bytes in UTF-8, so removing a single byte would leave
  // broken text.
  input.Push(InputEvent::KeyDown("Backspace"));
  engine.Step(0.02f);
  EXPECT_EQ(name->text, "张") << "Backspace takes a whole character";
  input.Push(InputEvent::KeyDown("Return"));
  engine.Step(0.02f);
  EXPECT_FALSE(name->IsEditing());
  EXPECT_FALSE(input.TextEntry());
}

}  // namespace
}  // namespace mirel
