/*
 * Sends enter, click and exit straight to the trigger and checks that the highlight follows enter
 * and exit, that each call raises its own event in order, and that nothing is played.
 */
#include "controls/UI_StarTrigger.h"

#include <gtest/gtest.h>

#include "ControlStage.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

TEST(UI_StarTrigger, EnterAndExitShowAndHideTheHighlightAndRaiseTheirEventsAndAClickRaisesItsOwn) {
  ControlStage s;
  Node* node = s.Slot("Left");
  Node* star = ControlStage::AddHighlight(node, "Star", nullptr);
  // Starts hidden, so the check after entering proves that the trigger switched it on.
  star->SetActive(false);
  auto* trigger = node->AddComponent<UI_StarTrigger>();
  trigger->m_Image = NodeRef(star);
  std::string events;
  trigger->OnEnterEvent.Add(&s, [&] { events += "enter;"; });
  trigger->OnExitEvent.Add(&s, [&] { events += "exit;"; });
  // The event carries the click position; x is cut to an integer to keep the text exact, so 12
  // gives "click 12;".
  trigger->OnClickEvent.Add(&s, [&](Vec2 v) { events += "click " + std::to_string(static_cast<int>(v.x)) + ";"; });

  trigger->OnPointerEnter({});
  EXPECT_TRUE(star->ActiveSelf());
  trigger->OnPointerClick({12, 0});
  trigger->OnPointerExit({});
  EXPECT_FALSE(star->ActiveSelf());
  EXPECT_EQ(events, "enter;click 12;exit;");
  EXPECT_TRUE(s.plays.empty());
}

}  // namespace
}  // namespace mirel
