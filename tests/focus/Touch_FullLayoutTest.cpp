// The panel focus manager taking the rows a list page's layout names (Rebuild, as the page base
// hands them over) over small fixture scenes shaped as the pages: the hot list, the topics entry
// page and the topic window; and rows a page hands over itself with title rows.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/Touch_Full.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

class ListPageRows : public FullRowsFixture {};

TEST_F(ListPageRows, TheHotPageNamesOneTitleRowAndItsTilesCutIntoRows) {
  Node* title = Path("Item_1/Content");
  Controls(title, {"War", "Love"});
  Node* tiles = Path("content (1)");
  for (int i = 0; i < 6; ++i) AddControl(tiles, "h" + std::to_string(i));
  m->columnCount = 4;
  m->Rebuild(FocusLayoutFrom({NodeRef(title), NodeRef(tiles)}, nullptr, "", 1, m->columnCount), false);
  EXPECT_EQ(RowNames(), (Names{{"War", "Love"}, {"h0", "h1", "h2", "h3"}, {"h4", "h5"}}));
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_EQ(Focused(), "War");
}

TEST_F(ListPageRows, TheTopicEntryPageNamesItsTwoLinesAndKeepsTheirHiddenTiles) {
  Node* line1 = AddNode(page, "Line1");
  Controls(line1, {"a0", "a1", "a2"});
  Node* line2 = AddNode(page, "Line2");
  Controls(line2, {"b0", "b1", "b2", "b3"});
  Controls(AddNode(page, "Line3"), {"c0"});  // not named
  line2->Child(2)->SetActive(false);  // hidden tiles count (they are filled later)
  line2->Child(3)->Destroy();
  Step();
  // The lines are named as title rows: their hidden tiles stay in the rows.
  const FocusLayout lines = FocusLayoutFrom({NodeRef(line1), NodeRef(line2)}, nullptr, "", 2, m->columnCount);
  m->Rebuild(lines, false);
  EXPECT_EQ(RowNames(), (Names{{"a0", "a1", "a2"}, {"b0", "b1", "b2"}}));
  m->pos = {1, 1};
  SwipeX(+1);
  EXPECT_EQ(Focused(), "b1") << "the hidden tile is passed over: the end, and the focus stays";
  page->SetActive(false);
  page->SetActive(true);
  AddControl(line1, "a3");
  // Shown again, the page gives the highlight back without taking rows again.
  m->OnPointerEnter();
  m->isInitSucceed = true;
  EXPECT_EQ(RowNames().size(), 2u);
  EXPECT_EQ(RowNames()[0].size(), 3u) << "not rebuilt";
  EXPECT_EQ(calls.back(), "enter b1");
}

TEST_F(ListPageRows, TheTopicWindowNamesOneRowOfItsVisibleControls) {
  Node* items = Path("Panel/ContentPanel/itemRoot");
  Controls(items, {"Prev", "i0", "i1", "i2", "Next"});
  items->Child(3)->SetActive(false);
  m->columnCount = 7;
  m->Rebuild(FocusLayoutFrom({NodeRef(items)}, nullptr, "", 0, m->columnCount), false);
  EXPECT_EQ(RowNames(), (Names{{"Prev", "i0", "i1", "Next"}}));
  EXPECT_EQ(Focused(), "Prev");
  EXPECT_EQ(calls.back(), "enter Prev");
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(ListPageRows, APageMayHandOverItsOwnLayoutWithTitleRows) {
  Node* tabs = AddNode(page, "Tabs");
  Controls(tabs, {"A", "B"});
  Node* grid = AddNode(page, "Grid");
  Controls(grid, {"g0", "g1", "g2"});
  tabs->Child(1)->GetComponent<FakeControl>()->isOn = true;
  FocusLayout layout = FocusLayoutFrom({NodeRef(tabs), NodeRef(grid)}, grid->Child(2), "");
  layout.titleRows = 1;
  m->SetLayout(layout);
  EXPECT_EQ(Focused(), "g2");
  SwipeY(+1);
  EXPECT_EQ(Focused(), "B") << "the title rule: the selected tab";
}

}  // namespace
}  // namespace mirel::focus_test
