// The two search focus managers over small pages of fake controls: moves across the areas'
// edges (passing over empty areas), the way back into the input area, the title rows of the
// results, more results asked for past the last row, and what survives hiding the page.

#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/Touch_FullMgrKTVSearch.h"
#include "focus/Touch_FullMgrSearch.h"

namespace mirel::focus_test {
namespace {

class SearchFocus : public FocusFixture {
 protected:
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  // The input area: tabs [t0 t1], edit keys [e0 e1 e2], eight letter keys cut into rows of 4.
  Node* Input() {
    Node* input = AddNode(page, "Input");
    Line(input, "Tabs", {"t0", "t1"});
    Line(input, "Edit", {"e0", "e1", "e2"});
    Line(input, "Keys", {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7"});
    return input;
  }
  static std::string Name(const SearchFocusMgr& m) {
    BasePointerHandler* c = m.Focused();
    return c ? c->GetNode().Name() : "-";
  }

  // The general page: input, suggestions (one column), results with three title rows.
  Touch_FullMgrSearch* General(int suggestions, int results) {
    page->SetActive(false);
    Node* input = Input();
    Node* same = AddNode(page, "Same");
    std::vector<std::string> s;
    for (int i = 0; i < suggestions; ++i) s.push_back("s" + std::to_string(i));
    Line(same, "List", s);
    Node* content = AddNode(page, "Content");
    Node* panel = AddNode(content, "Panel");
    Node* titles = AddNode(panel, "Titles");
    Line(titles, "T0", {"a0", "a1"});
    Line(titles, "T1", {"b0"});
    Line(titles, "T2", {"c0"});
    std::vector<std::string> r;
    for (int i = 0; i < results; ++i) r.push_back("r" + std::to_string(i));
    Line(panel, "Results", r);
    if (results == 0 && suggestions == 0) titles->SetActive(false);  // no results at all
    auto* m = page->AddComponent<Touch_FullMgrSearch>();
    m->full_InputPanel = NodeRef(input);
    m->full_SamePanel = NodeRef(same);
    m->full_Content = NodeRef(panel);
    m->inputColumns = 4;
    m->contentColumns = 3;
    page->SetActive(true);
    MsgKey::Send(engine.Bus(), MsgKey::SearchRefresh);
    return m;
  }
  int refreshes = 0;
  void CountRefreshData() {
    MsgKey::Listen(engine.Bus(), MsgKey::RefreshData, this, [this] { ++refreshes; });
  }
};

TEST_F(SearchFocus, TheGeneralManagerRunsThroughItsAreasLikeOneWidePage) {
  struct Case {
    const char* what;
    int suggestions, results;
    int area;
    FocusPos at;
    int x;
    const char* lands;
  };
  const std::vector<Case> cases = {
      {"right from the last key: the first suggestion", 2, 4, 0, {3, 3}, +1, "s0"},
      {"no suggestions: the first result", 0, 4, 0, {3, 3}, +1, "a0"},
      {"neither: the focus stays", 0, 0, 0, {3, 3}, +1, "k7"},
      {"left from the first result: the first suggestion", 2, 4, 2, {0, 0}, -1, "s0"},
      {"left from the first suggestion: the last key of input row 1", 2, 4, 1, {0, 0}, -1, "e2"},
      {"left from the first result without suggestions: input row 1", 0, 4, 2, {0, 0}, -1, "e2"},
      {"left at column 0 of the input area: the end of the row above", 2, 4, 0, {2, 0}, -1, "e2"},
      {"left from (0,0) of the input area: nothing", 2, 4, 0, {0, 0}, -1, "t0"},
      {"right at the end of a result row: the next row", 2, 4, 2, {3, 2}, +1, "r3"},
      {"right from the very last result: nothing", 2, 4, 2, {4, 0}, +1, "r3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->DestroyChildren();
    for (auto* old : page->GetComponents<Touch_FullMgrSearch>()) old->SetEnabled(false);
    engine.GetScene().FlushDestroyed();
    Touch_FullMgrSearch* m = General(c.suggestions, c.results);
    ASSERT_EQ(Name(*m), "e0") << "starts in the input area at (1,0)";
    m->SetTouchFull_Index(c.area);
    m->pos = c.at;
    SwipeX(c.x);
    EXPECT_EQ(Name(*m), c.lands);
    m->SetEnabled(false);
  }
}

TEST_F(SearchFocus, TheGeneralManagerStartsAgainInTheInputAreaWhenShownAgain) {
  Touch_FullMgrSearch* m = General(2, 4);
  SwipeX(+1);
  SwipeX(+1);
  SwipeX(+1);  // past e2: the suggestions
  ASSERT_EQ(Name(*m), "s0");
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_EQ(m->touchFull_Index, 0);
  EXPECT_EQ(Name(*m), "e0");
  EXPECT_EQ(calls.back(), "enter e0");
  // The index wraps.
  m->SetTouchFull_Index(-1);
  EXPECT_EQ(m->touchFull_Index, 2);
}

TEST_F(SearchFocus, DownPastTheLastResultRowAsksForMoreAndPastTheLastSuggestionDoesNothing) {
  Touch_FullMgrSearch* m = General(2, 4);
  CountRefreshData();
  m->SetTouchFull_Index(1);
  m->pos = {1, 0};
  SwipeY(-1);
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(Name(*m), "s1");
  m->SetTouchFull_Index(2);
  m->pos = {2, 0};  // the last title row
  SwipeY(-1);
  EXPECT_EQ(Name(*m), "r0") << "from the titles into the first result row";
  SwipeY(-1);
  EXPECT_EQ(Name(*m), "r3");
  SwipeY(-1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(Name(*m), "r3");
  // Up into a title row lands on its selected control.
  m->pos = {3, 0};
  m->Current()->rows[1][0]->isOn = true;  // b0 selected
  SwipeY(+1);
  SwipeY(+1);
  EXPECT_EQ(Name(*m), "b0");
}

TEST_F(SearchFocus, TheKaraokeManagerStartsOnTheFirstKeyAndKeepsItsPlaceAcrossHiding) {
  page->SetActive(false);
  Node* input = Input();
  Node* list = AddNode(page, "Songs");
  auto* m = page->AddComponent<Touch_FullMgrKTVSearch>();
  m->full_InputPanel = NodeRef(input);
  m->full_Content = NodeRef(list);
  m->inputColumns = 4;
  page->SetActive(true);
  Step();
  EXPECT_EQ(Name(*m), "k0");
  EXPECT_TRUE(m->isInitInput);
  // No results yet: right from the end of a key row stays.
  m->pos = {2, 3};
  SwipeX(+1);
  EXPECT_EQ(Name(*m), "k3");
  // Results arrive (rows of three controls): right goes to the first.
  Line(list, "Row0", {"sing0", "like0", "add0"});
  Line(list, "Row1", {"sing1", "like1", "add1"});
  m->SeachKTV_Content(list, 3);
  SwipeX(+1);
  EXPECT_EQ(Name(*m), "sing0");
  SwipeY(-1);
  SwipeX(+1);
  EXPECT_EQ(Name(*m), "like1");
  page->SetActive(false);
  page->SetActive(true);
  EXPECT_EQ(Name(*m), "like1");
  Tap();
  EXPECT_EQ(calls.back(), "click like1");
  // Left from the first result: back to the input area's row 1.
  m->pos = {0, 0};
  SwipeX(-1);
  EXPECT_EQ(Name(*m), "e2");
}

}  // namespace
}  // namespace mirel::focus_test
