/*
 * Checks that Mirel_Panel passes a click on with its point but gives none of a button's feedback:
 * scale, sibling order and sounds are unchanged even after 0.3 s, long enough for a tween to show.
 */
#include "controls/Mirel_Panel.h"

#include <gtest/gtest.h>

#include "ControlStage.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

TEST(Mirel_Panel, AClickRaisesTheEventWithThePointAndNothingElseHappens) {
  ControlStage s;
  Node* node = s.Slot("Left");
  auto* panel = node->AddComponent<Mirel_Panel>();
  std::vector<Vec2> clicks;
  panel->OnClickEvent.Add(&s, [&](Vec2 v) { clicks.push_back(v); });
  panel->OnPointerEnter({5, 6});
  panel->OnPointerClick({5, 6});
  panel->OnPointerExit({5, 6});
  s.Run(0.3f);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_FLOAT_EQ(clicks[0].x, 5);
  EXPECT_FLOAT_EQ(node->localScale.x, 1.0f);
  EXPECT_EQ(node->GetSiblingIndex(), 0);
  EXPECT_TRUE(s.plays.empty());
}

}  // namespace
}  // namespace mirel
