// The grid focus manager as a layout declares it: its scroll band and scrolling content, and the
// rows named by nodes of the layout.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "platform/scene/LayoutLoader.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

// The layout is loaded from JSON or the manager is added bare, so these cases check what the
// manager takes from its node tree and what it falls back on.
class TouchMoveLayout : public FocusFixture {};

TEST_F(TouchMoveLayout, ALayoutGivesTheManagerItsBandAndScrollContentAndNamesItsRows) {
  // The band is 270 to 500 and sliding is off, values unlike the 90 to 300 band of the scroll
  // tests. scrollContent is written as a node name and must come back as the node itself.
  LayoutResult layout = LoadLayoutFromString(R"({"root": {"name": "Detail",
      "components": [{"type": "TouchMove", "minY": 270, "maxY": 500, "scrollContent": "Panel", "isSlideRect": false}],
      "children": [{"name": "Panel", "children": [
          {"name": "Like", "children": [{"name": "L1", "components": [{"type": "BasePointerHandler"}]}]},
          {"name": "Rows", "children": [{"name": "Row", "children": [
              {"name": "Play", "components": [{"type": "BasePointerHandler"}]}]}]}]}]}})",
                                             "detail.json", page);
  // Stops the test here on a failed load, since the lines below dereference layout.root.
  ASSERT_TRUE(layout) << layout.error.Text();
  auto* m = layout.root->GetComponent<TouchMove>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->minY, 270);
  EXPECT_FLOAT_EQ(m->maxY, 500);
  EXPECT_FALSE(m->isSlideRect);
  EXPECT_EQ(m->scrollContent.Get(), layout.root->FindChild("Panel"));
  // Like becomes row 0 with L1 and Row becomes row 1 with Play. The start node, Rows, has no
  // handler of its own but holds Play, so the focus begins at (1,0).
  m->SetLayout(FocusLayoutFrom({NodeRef(layout.root->FindChild("Panel/Like")), NodeRef(layout.root->FindChild("Panel/Rows/Row"))},
                                layout.root->FindChild("Panel/Rows"), ""));
  EXPECT_EQ(NamesOf(m->mirel_Button), (Names{{"L1"}, {"Play"}}));
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
}

TEST_F(TouchMoveLayout, WithoutAScrollContentTheManagersOwnElementScrolls) {
  TouchMove* m = AddManager();
  EXPECT_EQ(m->scrollContent.Get(), page);
}

}  // namespace
}  // namespace mirel::focus_test
