// The page base's focus rows: what a page's layout names handed to its focus managers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "focus/Touch_Full.h"
#include "focus/TouchMove.h"
#include "platform/engine/Engine.h"
#include "platform/scene/LayoutLoader.h"
#include "shell/ShellBehaviours.h"
#include "shell/UI_BasePanel.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::vector<std::string>>;

// Turns rows of controls into rows of node names that compare in one go. An empty slot becomes "-"
// and keeps its column, so positions still match the real rows.
Names NamesOf(const FocusRows& rows) {
  Names out;
  for (const FocusRow& row : rows) {
    out.emplace_back();
    for (const auto& c : row) out.back().push_back(c ? c->GetNode().Name() : "-");
  }
  return out;
}

class PageFocus : public ::testing::Test {
 protected:
  Engine engine;
  LayoutResult layout;
  void SetUp() override {
    // Layouts name their components by type, so the types are registered before any test loads
    // one.
    RegisterShellBehaviours();
    BehaviourRegistry::Register<BasePointerHandler>();
  }
  UI_BasePanel* Load(const std::string& json) {
    // The result is kept in the fixture because the page belongs to it. Null comes back both for a
    // layout that fails to load and for a root without a UI_BasePanel, so callers assert on it.
    layout = LoadLayoutFromString(json, "page.json", &engine.GetScene().Root(Canvas::Glasses));
    EXPECT_TRUE(layout) << layout.error.Text();
    return layout ? layout.root->GetComponent<UI_BasePanel>() : nullptr;
  }
};

constexpr const char* kControl = R"({"type": "BasePointerHandler"})";

// Writes the controls as comma-separated JSON objects to be placed inside a "children" list.
// Controls({"A", "B"}, "B") gives two objects, the second with "active": false; with the default
// `hidden` every named control is active.
std::string Controls(const std::vector<std::string>& names, const std::string& hidden = "") {
  std::string out;
  for (const auto& n : names) {
    if (!out.empty()) out += ", ";
    out += R"({"name": ")" + n + R"(", )" + (n == hidden ? R"("active": false, )" : "") +
           R"("components": [)" + kControl + "]}";
  }
  return out;
}

TEST_F(PageFocus, AListPagesTitleRowsKeepHiddenControlsItsGridIsCutAndOnlyAShownManagerTakesThem) {
  UI_BasePanel* page = Load(R"({"root": {"name": "List", "components": [
      {"type": "UI_BasePanel", "focusRows": ["Tabs", "Grid"], "focusTitleRows": 1},
      {"type": "Touch_Full", "columnCount": 2}],
      "children": [{"name": "Tabs", "children": [)" + Controls({"A", "B"}, "B") + R"(]},
                   {"name": "Grid", "children": [)" + Controls({"g0", "g1", "g2", "g3"}, "g3") + R"(]}]}})");
  ASSERT_NE(page, nullptr);
  auto* touch = page->GetNode().GetComponent<Touch_Full>();
  const FocusLayout named = page->PageFocus(touch->columnCount);
  // Tabs is a title row and keeps its hidden B. Grid loses the hidden g3, and the three controls
  // left are cut at two columns into {g0, g1} and {g2}.
  EXPECT_EQ(NamesOf(named.rows), (Names{{"A", "B"}, {"g0", "g1"}, {"g2"}}));
  EXPECT_EQ(named.titleRows, 1);

  page->GetNode().SetActive(false);
  EXPECT_FALSE(page->ApplyPageFocus(touch)) << "hidden: the manager does not listen";
  // A refused call must leave the manager untouched, not half filled.
  EXPECT_TRUE(touch->mirel_Button.empty());
  page->GetNode().SetActive(true);
  EXPECT_TRUE(page->ApplyPageFocus(touch));
  EXPECT_EQ(NamesOf(touch->mirel_Button), (Names{{"A", "B"}, {"g0", "g1"}, {"g2"}}));
  // Row 0 holds the tabs, so the content begins at row 1, the same number as titleRows.
  EXPECT_EQ(touch->contentLine, 1);
  EXPECT_TRUE(touch->isInitSucceed);
}

TEST_F(PageFocus, BuildFocusHandsTheNamedRowsStartAndJumpTableToTheGridManager) {
  UI_BasePanel* page = Load(R"({"root": {"name": "Grid", "components": [
      {"type": "UI_BasePanel", "focusRows": ["R0", "R1"], "focusStart": "R1/b", "focusJumps": "Movie"}],
      "children": [{"name": "Content", "components": [{"type": "TouchMove"}]},
                   {"name": "R0", "children": [)" + Controls({"kind"}) + R"(]},
                   {"name": "R1", "children": [)" + Controls({"large", "a", "b", "c", "d"}) + R"(]}]}})");
  ASSERT_NE(page, nullptr);
  // The manager sits on a child, not on the page's own node, and BuildFocus is given no pointer to
  // it, so it has to find it.
  auto* touch = page->GetNode().FindChild("Content")->GetComponent<TouchMove>();
  page->BuildFocus(AssetType::Null);
  EXPECT_EQ(NamesOf(touch->mirel_Button), (Names{{"kind"}, {"large", "a", "b", "c", "d"}}));
  // "R1/b" names row 1, and b comes third after large and a, which gives column 2.
  EXPECT_EQ(touch->pos, (FocusPos{1, 2}));
  ASSERT_TRUE(touch->GetPos({1, 1}));  // the film block's table
  // Down from a at column 1 leads to c at column 3 of the same row: the jump table, not the row
  // order, decides the target.
  EXPECT_EQ(touch->GetPos({1, 1})->GetDirPos(PosDir::Down), (DirPos{PosDir::Down, 1, 3}));

  // The page is still shown, so the refusal comes from the missing rows alone, and the two rows
  // handed over earlier stay in place.
  page->focusRows.clear();
  EXPECT_FALSE(page->ApplyPageFocus(touch)) << "a layout naming no rows changes nothing";
  EXPECT_EQ(touch->mirel_Button.size(), 2u);
}

}  // namespace
}  // namespace mirel::testing
