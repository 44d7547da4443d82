// A page hands its focus layout to the manager (rows, jump table, start from names in its
// layout), and a dialog's focus scope gives everything back exactly when it closes.

#include <memory>
#include <string>
#include <vector>

#include "FocusFixture.h"
#include "focus/FocusJumpTables.h"
#include "focus/FocusLayout.h"
#include "focus/FocusScope.h"
#include "platform/log/Log.h"

namespace mirel::focus_test {
namespace {

using Calls = std::vector<std::string>;
using Names = std::vector<std::vector<std::string>>;

// Builds focus layouts out of scene nodes and hands them to a manager, directly through SetLayout
// or for a while through a FocusScope. The checks look at three things that must agree: the rows,
// the focus position, and the enter and exit calls the controls record in the shared list. Line
// supplies the nodes that become rows, and RowNames turns rows into names so that they can be
// compared as plain lists. Scopes are closed innermost first, since closing gives back the state
// found when the scope was opened.
class FocusLayouts : public FocusFixture {
 protected:
  Node* Line(Node* parent, const std::string& name, const std::vector<std::string>& controls) {
    Node* line = AddNode(parent, name);
    for (const auto& c : controls) AddControl(line, c);
    return line;
  }
  static Names RowNames(const FocusRows& rows) {
    Names out;
    for (const FocusRow& row : rows) {
      out.emplace_back();
      for (const auto& c : row) out.back().push_back(c ? c->GetNode().Name() : "-");
    }
    return out;
  }
};

// Sources that yield no visible control take up no row index, and hidden controls take up no
// column. The empty node and the null reference vanish, so Deep becomes row 2; with D hidden, E
// moves from child index 2 to column 1, which makes the start (2,1).
TEST_F(FocusLayouts, RowsComeFromTheNamedNodesInTheirOrderWithTheirVisibleControls) {
  Node* top = Line(page, "Top", {"A", "B"});
  Node* empty = AddNode(page, "Empty");
  Node* deep = AddNode(page, "Deep");
  Node* inner = Line(deep, "Inner", {"C", "D", "E"});
  inner->Child(1)->SetActive(false);
  Node* bottom = Line(page, "Bottom", {"F"});

  // The layout's order, not the tree's: Bottom first.
  FocusLayout layout = FocusLayoutFrom({NodeRef(bottom), NodeRef(top), NodeRef(empty), NodeRef(deep), NodeRef()},
                                       inner->Child(2), "Movie");
  EXPECT_EQ(RowNames(layout.rows), (Names{{"F"}, {"A", "B"}, {"C", "E"}}));
  EXPECT_EQ(layout.start, (FocusPos{2, 1})) << "the start is where the named control ended up";
  EXPECT_EQ(layout.jumps.size(), MoviePosHelpers().size());

  EXPECT_EQ(FocusLayoutFrom({NodeRef(top)}, deep, "").start, (FocusPos{0, 0})) << "a start outside the rows";
  // This result equals the fallback for a start outside the rows, so it can't tell the two apart.
  // The next check can: with Top as row 0, the first control under Deep is at (1,0).
  EXPECT_EQ(FocusLayoutFrom({NodeRef(deep)}, deep, "").start, (FocusPos{0, 0})) << "the first control under it";
  EXPECT_EQ(FocusLayoutFrom({NodeRef(top), NodeRef(deep)}, deep, "").start, (FocusPos{1, 0}));
}

TEST_F(FocusLayouts, JumpTablesAreNamedAndAnUnknownNameIsLoggedAndGivesNone) {
  struct Case {
    const char* name;
    std::vector<PosHelper> table;
  } cases[] = {{"", {}}, {"Movie", MoviePosHelpers()}, {"Other", OtherPosHelpers()}, {"KTV", KTVPosHelpers()}};
  for (const Case& c : cases) {
    auto table = NamedJumpTable(c.name);
    ASSERT_TRUE(table) << c.name;
    // Must be an ASSERT, because the loop below indexes the expected table by the size of the
    // returned one.
    ASSERT_EQ(table->size(), c.table.size()) << c.name;
    for (size_t i = 0; i < table->size(); ++i) EXPECT_EQ((*table)[i].pos, c.table[i].pos) << c.name;
  }
  // Names are matched by exact case. The lookup comes before the LogCapture, so the single error
  // counted below belongs to FocusLayoutFrom alone.
  EXPECT_FALSE(NamedJumpTable("movie"));
  LogCapture log;
  EXPECT_TRUE(FocusLayoutFrom({}, nullptr, "Nope").jumps.empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(FocusLayouts, AHandedOverLayoutEntersItsStartAndMovesByItsOwnJumpTable) {
  TouchMove* m = AddManager();
  Line(page, "R0", {"Kind"});
  Node* block = Line(page, "R1", {"Large", "S1", "S2", "S3", "S4"});
  Node* next = Line(page, "R2", {"Next"});
  m->SetLayout(FocusLayoutFrom({NodeRef(page->Child(0)), NodeRef(block), NodeRef(next)}, block->Child(1), "Movie"));
  EXPECT_TRUE(m->LayoutGiven());
  EXPECT_TRUE(m->isInitSucceed);
  EXPECT_EQ(calls, (Calls{"enter S1"}));
  SwipeY(-1);  // the film block's jump: down from the top pair to the bottom pair
  EXPECT_EQ(FocusedName(*m), "S3");
  SwipeX(-1);  // and left from the bottom-left tile to the large one
  EXPECT_EQ(FocusedName(*m), "Large");

  // A layout handed over afterwards replaces the rows and the jump table.
  m->SetLayout(FocusLayoutFrom({NodeRef(page->Child(0)), NodeRef(block), NodeRef(next)}, block->Child(1), ""));
  SwipeY(-1);
  EXPECT_EQ(FocusedName(*m), "Next") << "no jump table: down to the next row";
}

TEST_F(FocusLayouts, ClosingAScopePutsTheHighlightRowsAndJumpTableBackExactly) {
  TouchMove* m = AddManager();
  Line(page, "R0", {"Kind"});
  Node* block = Line(page, "R1", {"Large", "S1", "S2", "S3", "S4"});
  Node* dialog = Line(page, "Dialog", {"Ok", "Cancel"});
  Node* inner = Line(page, "Inner", {"Yes", "No"});
  Node* next = Line(page, "R2", {"Next"});
  m->SetLayout(FocusLayoutFrom({NodeRef(page->Child(0)), NodeRef(block), NodeRef(next)}, block->Child(2), "Movie"));
  // Differs from the start (1,2), so the check after closing proves that the origin is restored
  // separately from the focus position.
  m->originPos = {1, 4};
  const TouchMove::FocusState before = m->SaveState();
  calls.clear();

  FocusScope outer = FocusScope::Open(*m, FocusLayoutFrom({NodeRef(dialog)}, dialog->Child(1), ""));
  EXPECT_EQ(calls, (Calls{"exit S2", "enter Cancel"}));
  EXPECT_EQ(FocusedName(*m), "Cancel");
  // Moves off the dialog's start before the nested scope opens. Getting Ok back afterwards shows
  // that a scope restores the focus as it was on opening, not the start of the layout beneath.
  SwipeX(-1);
  {
    // Scopes nest: the inner one gives back the outer dialog's focus.
    FocusScope nested = FocusScope::Open(*m, FocusLayoutFrom({NodeRef(inner)}, nullptr, ""));
    EXPECT_EQ(FocusedName(*m), "Yes");
  }  // destroyed: closed
  EXPECT_EQ(FocusedName(*m), "Ok");
  calls.clear();
  outer.Close();
  EXPECT_EQ(calls, (Calls{"exit Ok", "enter S2"}));
  EXPECT_FALSE(outer.IsOpen());
  outer.Close();  // once only
  EXPECT_EQ(calls.size(), 2u);

  EXPECT_EQ(RowNames(m->mirel_Button), RowNames(before.rows));
  EXPECT_EQ(m->pos, before.pos);
  EXPECT_EQ(m->originPos, (FocusPos{1, 4}));
  SwipeY(-1);  // the page's jump table is back: down from S2 to S4
  EXPECT_EQ(FocusedName(*m), "S4");
}

TEST_F(FocusLayouts, AScopeWhoseManagerWasDestroyedClosesQuietly) {
  TouchMove* m = AddManager();
  Node* dialog = Line(page, "Dialog", {"Ok"});
  FocusScope scope = FocusScope::Open(*m, FocusLayoutFrom({NodeRef(dialog)}, nullptr, ""));
  page->Destroy();
  // Carries out the destruction before Close runs, so the scope has to cope with a manager that no
  // longer exists.
  engine.GetScene().FlushDestroyed();
  scope.Close();
  EXPECT_FALSE(scope.IsOpen());
}

}  // namespace
}  // namespace mirel::focus_test
