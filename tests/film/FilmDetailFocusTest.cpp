// The detail pages' focus: the rows their layout names with the detail jump tables, played
// through the grid manager's moves, and the rows of the episode pickers and the score dialog.

#include <functional>
#include <string>
#include <vector>

#include "film/FilmDetailFocus.h"
#include "focus/FocusFixture.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;
using Calls = std::vector<std::string>;

class DetailJumps : public JumpTableFixture {};

TEST_F(DetailJumps, FilmDetailPageJumpsBetweenItsSideButtonsAndRows) {
  TouchMove* m = NumberedGrid(5, 4);  // L = 4: row 0's last column is 3
  m->pos = {1, 0};
  Take(*m, *DetailFocus(FocusLayout{}, AssetType::MOVIE));
  Play(*m, {
               {{1, 0}, Swipe::Left, {2, 0}},
               {{1, 0}, Swipe::Right, {1, 0}},
               {{1, 0}, Swipe::Up, {0, 3}},
               {{1, 0}, Swipe::Down, {3, 1}},
               {{2, 0}, Swipe::Left, {2, 0}},
               {{2, 0}, Swipe::Right, {1, 0}},
               {{2, 0}, Swipe::Up, {0, 3}},
               {{2, 0}, Swipe::Down, {3, 1}},
               {{3, 1}, Swipe::Right, {1, 0}},
               {{3, 1}, Swipe::Down, {4, 0}},  // no rule for down: column 0 of the next row
           });
}

TEST_F(DetailJumps, ReadingDetailPageJumpsFromItsChapterButton) {
  TouchMove* m = NumberedGrid(4, 3);
  m->pos = {2, 0};
  Take(*m, *DetailFocus(FocusLayout{}, AssetType::READ));
  Play(*m, {
               {{2, 0}, Swipe::Up, {0, 2}},
               {{2, 0}, Swipe::Left, {1, 1}},
               {{2, 0}, Swipe::Down, {3, 0}},
           });
}

// ---- the rows the layout names ------------------------------------------------------------------

class DetailRows : public FocusFixture {
 protected:
  TouchMove* m = nullptr;
  Node* title = nullptr;
  Node* contents = nullptr;
  std::vector<NodeRef> rows;
  // Similarity: S1, S2 and a hidden S3; Contents: [Play, Collect], an empty child, [E1, E2 and a
  // hidden E3], [More]. The layout names the title and each content child.
  void SetUp() override {
    m = AddManager();
    title = Line(page, "Similarity", {"S1", "S2", "S3"});
    title->Child(2)->SetActive(false);
    contents = AddNode(page, "Contents");
    Node* episodes = nullptr;
    rows = {NodeRef(title), NodeRef(Line(contents, "Buttons", {"Play", "Collect"})),
            NodeRef(Line(contents, "Nothing", {})), NodeRef(episodes = Line(contents, "Episodes", {"E1", "E2", "E3"})),
            NodeRef(Line(contents, "MoreLine", {"More"}))};
    episodes->Child(2)->SetActive(false);
  }
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  std::optional<FocusLayout> Focus(AssetType kind) { return DetailFocus(FocusLayoutFrom(rows, contents, ""), kind); }
};

TEST_F(DetailRows, AFilmDetailPageHasTheTitleRowThenOneRowPerContentChild) {
  m->SetLayout(*Focus(AssetType::MOVIE));
  EXPECT_EQ(NamesOf(m->mirel_Button), (Names{{"S1", "S2"}, {"Play", "Collect"}, {"E1", "E2"}, {"More"}}));
  EXPECT_EQ(m->pos, (FocusPos{1, 0}));
  EXPECT_EQ(calls, (Calls{"enter Play"}));
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(DetailRows, AReadingDetailPageStartsOnTheFirstControlOfTheLastRow) {
  m->SetLayout(*Focus(AssetType::READ));
  EXPECT_EQ(m->pos, (FocusPos{3, 0}));
  EXPECT_EQ(calls, (Calls{"enter More"}));
}

TEST_F(DetailRows, OtherKindsBuildNothing) {
  EXPECT_FALSE(Focus(AssetType::KTV).has_value());
  EXPECT_TRUE(m->mirel_Button.empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(DetailRows, WithoutSimilarTitlesTheFirstRowIsTheFirstContentRow) {
  for (int i = 0; i < title->ChildCount(); ++i) title->Child(i)->SetActive(false);
  m->SetLayout(*Focus(AssetType::MOVIE));
  EXPECT_EQ(NamesOf(m->mirel_Button).front(), (std::vector<std::string>{"Play", "Collect"}));
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_EQ(calls, (Calls{"enter Play"}));
}

TEST_F(DetailRows, WithoutContentRowsTheFocusStartsOnTheFirstRow) {
  for (int i = 0; i < contents->ChildCount(); ++i) contents->Child(i)->SetActive(false);
  m->SetLayout(*Focus(AssetType::MOVIE));
  EXPECT_EQ(NamesOf(m->mirel_Button), (Names{{"S1", "S2"}}));
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(DetailRows, ANodeTheLayoutNoLongerHasGivesNoRow) {
  title->Destroy();
  Step();
  m->SetLayout(*Focus(AssetType::MOVIE));
  EXPECT_EQ(NamesOf(m->mirel_Button), (Names{{"Play", "Collect"}, {"E1", "E2"}, {"More"}}));
}

// ---- the pickers and the score dialog ------------------------------------------------------------

class DetailLists : public FocusFixture {
 public:
  using FocusFixture::AddControl;
  using FocusFixture::AddNode;
  using FocusFixture::page;
  Touch_Full* m = nullptr;
  DetailLists() { m = page->AddComponent<Touch_Full>(); }
  void Controls(Node* parent, const std::vector<std::string>& names) {
    for (const auto& n : names) AddControl(parent, n);
  }
  std::string Focused() const {
    BasePointerHandler* c = ControlAt(m->mirel_Button, m->pos);
    return c ? c->GetNode().Name() : "-";
  }
};

TEST_F(DetailLists, RowsOfThePickersAndTheScoreDialog) {
  struct Case {
    const char* what;
    std::function<void(DetailLists&)> scene;
    std::function<FullLayout(const Node&, int)> rows;
    Names names;
    std::string focused;
  } cases[] = {
      {"score dialog",
       [](DetailLists& f) {
         Node* d = f.AddNode(f.page, "Dialog");
         f.Controls(f.AddNode(d, "Title"), {"Close"});
         f.Controls(f.AddNode(d, "Stars"), {"s1", "s2", "s3"});
         f.AddNode(d, "Empty");
       },
       [](const Node& n, int) { return ScoreRows(n); }, Names{{"Close"}, {"s1", "s2", "s3"}}, "s2"},
      {"episode index",
       [](DetailLists& f) {
         Node* d = f.AddNode(f.page, "List");
         f.Controls(f.AddNode(d, "Ranges"), {"1-20", "21-40"});
         f.Controls(f.AddNode(d, "Pager"), {"Last", "Next"});
       },
       [](const Node& n, int) { return EpisodeIndexRows(n); }, Names{{"1-20", "21-40"}, {"Last", "Next"}}, "1-20"},
      {"chapter names: cut when at least columnCount, else one row each",
       [](DetailLists& f) {
         Node* d = f.AddNode(f.page, "List");
         f.Controls(f.AddNode(d, "Names"), {"c1", "c2", "c3", "c4", "c5", "c6"});
         f.Controls(f.AddNode(d, "Pager"), {"Last", "Next"});
       },
       [](const Node& n, int columns) { return EpisodeNameRows(n, columns); },
       Names{{"c1", "c2", "c3", "c4", "c5"}, {"c6"}, {"Last"}, {"Next"}}, "c1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    page->DestroyChildren();
    Step();
    m->pos = {0, 0};
    calls.clear();
    c.scene(*this);
    m->Apply(c.rows(*page, m->columnCount));
    EXPECT_EQ(NamesOf(m->mirel_Button), c.names);
    EXPECT_EQ(Focused(), c.focused);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "enter " + c.focused);
    EXPECT_TRUE(m->isInitSucceed);
  }
}

}  // namespace
}  // namespace mirel::focus_test
