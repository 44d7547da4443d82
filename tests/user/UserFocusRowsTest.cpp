// The user centre pages' focus rows over small fixture scenes named by the pages' child paths:
// the history page and its focus repair after deleting, the favourites and the user page.

#include <string>
#include <vector>

#include "core/StrPath.h"
#include "focus/FocusFixture.h"
#include "user/UserFocusRows.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

// Builds small scenes at the child paths the user centre's pages use, then checks the focus rows
// made from them, the focused control and the recorded calls. The history tests build through
// BuildUserRecordFocus and, after a deletion, step a frame before RepairUserRecordFocus reads the
// scene again. The favourites and user page tests apply their rows to the manager directly.
class UserPageRows : public FullRowsFixture {};

// ---- history ---------------------------------------------------------------------------------

class HistoryPage : public UserPageRows {
 protected:
  // Parent of the records, set by Page(); Delete() takes an index among its children, not a name.
  Node* items = nullptr;
  // Three type tabs, the two delete buttons, and `records` records in rows of five.
  void Page(int records) {
    Controls(Path(StrPath::userRecordTitlePath), {"Film", "Read", "Song"});
    AddControl(Path("Panel"), "DeleteAll");
    AddControl(Path("Panel"), "DeleteActive");
    items = Path(StrPath::userRecordContentPath);
    for (int i = 0; i < records; ++i) AddControl(items, "r" + std::to_string(i));
    // Comes last, since the rows are built from the controls already in the scene.
    BuildUserRecordFocus(*m, *page);
  }
  void Delete(int record) {
    items->Child(record)->Destroy();
    Step();  // the list drops it at the end of the frame
    RepairUserRecordFocus(*m, *page, false);
  }
};

TEST_F(HistoryPage, RowZeroHoldsTheTabsThenDeleteAllThenDeleteModeAndTheFirstBuildFocusesIt) {
  // Seven records fill one row of five and leave two for the next.
  Page(7);
  EXPECT_EQ(RowNames(), (Names{{"Film", "Read", "Song", "DeleteAll", "DeleteActive"},
                               {"r0", "r1", "r2", "r3", "r4"},
                               {"r5", "r6"}}));
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_EQ(m->pos, (FocusPos{0, 0}));
  EXPECT_EQ(calls.back(), "enter Film");
}

// `focus` is row, then column, with records starting at row 1. With six records, {2, 0} is r5;
// deleting it empties row 2, so the focus goes back to r4. With seven, {1, 2} is r2, and r3 slides
// into its place.
TEST_F(HistoryPage, DeletingRepairsTheFocus) {
  struct Case {
    const char* what;
    int records;
    FocusPos focus;
    int deleted;  // -1: all
    std::string to;
  } cases[] = {
      {"the last record of a row: the record before it", 6, {2, 0}, 5, "r4"},
      {"a record in the middle: the one that moved into its place", 7, {1, 2}, 2, "r3"},
      {"the only record: the last control of row 0", 1, {1, 0}, 0, "DeleteActive"},
      {"all of them: from delete-all to delete mode", 4, {1, 1}, -1, "DeleteActive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the last case's controls and steps a frame, so the new page is not built beside them.
    page->DestroyChildren();
    Step();
    Page(c.records);
    m->pos = c.focus;
    if (c.deleted >= 0) {
      Delete(c.deleted);
    } else {
      items->DestroyChildren();
      Step();
      RepairUserRecordFocus(*m, *page, true);
    }
    EXPECT_EQ(Focused(), c.to);
    EXPECT_EQ(calls.back(), "enter " + c.to);
  }
}

TEST_F(UserPageRows, FavouritesAreTheTabsAsOneTitleRowThenTheRecords) {
  Controls(Path(StrPath::userCollectTitlePath), {"Film", "Read"});
  Node* items = Path(StrPath::userCollectContentPath);
  AddControl(items, "f0");
  m->Apply(UserCollectRows(*page, m->columnCount));
  EXPECT_EQ(RowNames(), (Names{{"Film", "Read"}, {"f0"}}));
  // The tabs take row 0, so the records begin at row 1.
  EXPECT_EQ(m->contentLine, 1);
  EXPECT_TRUE(m->isInitSucceed);
}

TEST_F(UserPageRows, TheUserPageIsOneRowOfItsVisibleControls) {
  Controls(Path("Panel"), {"History", "Favourites", "Hidden", "Logout"});
  // The hidden control stays in the scene but must leave no gap: Logout follows Favourites
  // directly.
  page->FindChild("Panel/Hidden")->SetActive(false);
  m->Apply(FullUserPanelRows(*page));
  EXPECT_EQ(RowNames(), (Names{{"History", "Favourites", "Logout"}}));
  EXPECT_EQ(Focused(), "History");
  EXPECT_EQ(calls.back(), "enter History");
}

}  // namespace
}  // namespace mirel::focus_test
