/*
 * Checks that each of the three initialisers puts its text into the label and resizes the button's
 * own node, and that a pointer entering scales the node to 1.1 and records one play on the stage.
 */
#include "controls/Mirel_TypeButton.h"

#include <gtest/gtest.h>

#include "ControlStage.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

struct SizeCase {
  const char* label;
  int form;  // 0 Init, 1 OverrideInit, 2 OverrideInitKtv
  Vec2 size;
};

TEST(Mirel_TypeButton, ItTakesItsLabelAndTheSizeOfItsForm) {
  // The Init widths fit 75 plus 20 for each UTF-16 unit: two Chinese characters give 115 and five
  // Latin letters 175, while the single emoji is a surrogate pair, counts as two and gives 115.
  const SizeCase cases[] = {
      {"动作", 0, {115, 60}},      {"科幻动作", 0, {155, 60}}, {"Drama", 0, {175, 60}},
      {"", 0, {75, 60}},           {"😀", 0, {115, 60}},       {"全部", 1, {236, 125}},
      {"流行金曲", 2, {266, 110}},
  };
  for (const auto& c : cases) {
    ControlStage s;
    Node* node = s.Slot("Left");
    auto* button = node->AddComponent<Mirel_TypeButton>();
    button->M_TexName = Node::Create("Label", node)->AddComponent<Text>();
    if (c.form == 0) button->Init(c.label);
    else if (c.form == 1) button->OverrideInit(c.label);
    else button->OverrideInitKtv(c.label);
    EXPECT_EQ(button->M_TexName->text, c.label);
    EXPECT_FLOAT_EQ(node->Size().x, c.size.x) << c.label;
    EXPECT_FLOAT_EQ(node->Size().y, c.size.y) << c.label;
  }
}

TEST(Mirel_TypeButton, ItIsAButtonThatGrowsOnFocus) {
  ControlStage s;
  Node* node = s.Slot("Left");
  auto* button = node->AddComponent<Mirel_TypeButton>();
  s.Settle();
  button->OnPointerEnter({});
  s.Run(0.2f);
  EXPECT_FLOAT_EQ(node->localScale.x, 1.1f);
  EXPECT_EQ(s.plays.size(), 1u);
}

}  // namespace
}  // namespace mirel
