/*
 * Checks that Init of a Mirel_SeachItem fills both texts and that a click hands the same asset to
 * the opener, with one sound.
 */
#include "controls/Mirel_SeachItem.h"

#include <gtest/gtest.h>

#include "ControlStage.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

TEST(Mirel_SeachItem, ItShowsTheNameAndTheFirstCategoryAndAClickOpensTheRecord) {
  // The category text is cut at its first comma. A leading comma therefore gives an empty category
  // and does not move on to "动画".
  const std::pair<const char*, const char*> categories[] = {
      {"科幻,冒险,灾难", "科幻"}, {"喜剧", "喜剧"}, {"", ""}, {",动画", ""}};
  for (const auto& [all, first] : categories) {
    ControlStage s;
    Node* node = s.Slot("Left");
    auto* item = node->AddComponent<Mirel_SeachItem>();
    item->tex_1 = Node::Create("Name", node)->AddComponent<Text>();
    item->tex_2 = Node::Create("Kind", node)->AddComponent<Text>();
    BaseAssetPtr asset = ControlStage::Asset("三体", "7");
    asset->categoryName = all;
    item->Init(asset);
    EXPECT_EQ(item->tex_1->text, "三体");
    EXPECT_EQ(item->tex_2->text, first) << all;
    item->OnPointerClick({});
    ASSERT_EQ(s.opened.size(), 1u);
    EXPECT_EQ(s.opened[0], asset);
    EXPECT_EQ(s.plays.size(), 1u) << "a button's click sound";
  }
}

}  // namespace
}  // namespace mirel
