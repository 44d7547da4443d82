// A control looks and sounds the same whether the glasses cursor (cursor mode) or a page's focus
// manager (focus mode) moves onto it and away: both end in the same three pointer operations.

#include <gtest/gtest.h>

#include "ControlStage.h"
#include "controls/Mirel_Button.h"
#include "input/MirelRaycaster.h"
#include "input/PointerDispatch.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

struct Look {
  float scaleFocused = 0;
  float scaleLeft = 0;
  bool highlightFocused = false;
  bool highlightLeft = true;
  bool onTop = false;
  size_t sounds = 0;
};

enum class Mode { Cursor, Focus };

Look Drive(Mode mode) {
  ControlStage s;
  Node* node = s.Slot("Left");
  node->anchorMin = node->anchorMax = {0, 0};
  node->anchoredPosition = {400, 300};
  node->sizeDelta = {240, 160};
  node->AddComponent<Image>();
  Node* frame = ControlStage::AddHighlight(node, "Frame", nullptr);
  frame->GetComponent<Image>()->raycastTarget = false;  // the frame must not take the cursor's hits
  auto* button = node->AddComponent<Mirel_Button>();
  button->m_Image = NodeRef(frame);
  auto* ray = Node::Create("Raycaster", &s.engine.GetScene().Root(Canvas::Glasses))->AddComponent<MirelRaycaster>();
  ray->IsLockScreen = mode == Mode::Focus;
  s.Settle();

  Vec2 over = node->Position();
  Vec2 away{1900, 60};
  Look look;
  if (mode == Mode::Cursor) ray->CheckPointerHandler(over);
  else SendPointer(*node, PointerNotification::Enter, node->Position());
  s.Run(0.2f);
  if (mode == Mode::Cursor) ray->CheckPointerHandler(over + Vec2{10, 0});  // moving within the button
  look.scaleFocused = node->localScale.x;
  look.highlightFocused = frame->ActiveSelf();
  look.onTop = node->GetSiblingIndex() == s.row->ChildCount() - 1;
  if (mode == Mode::Cursor) ray->CheckPointerHandler(away);
  else SendPointer(*node, PointerNotification::Exit, node->Position());
  s.Run(0.1f);
  look.scaleLeft = node->localScale.x;
  look.highlightLeft = frame->ActiveSelf();
  look.sounds = s.plays.size();
  return look;
}

TEST(BothInputModes, AButtonLooksAndSoundsTheSameUnderTheCursorAndUnderTheFocus) {
  Look cursor = Drive(Mode::Cursor);
  Look focus = Drive(Mode::Focus);
  for (const Look& look : {cursor, focus}) {
    EXPECT_FLOAT_EQ(look.scaleFocused, 1.1f);
    EXPECT_TRUE(look.highlightFocused);
    EXPECT_TRUE(look.onTop);
    EXPECT_FLOAT_EQ(look.scaleLeft, 1.0f);
    EXPECT_FALSE(look.highlightLeft);
    EXPECT_EQ(look.sounds, 1u) << "one sound per enter, however often the cursor moves on it";
  }
}

}  // namespace
}  // namespace mirel
