// The karaoke list pages' focus rows over small fixture scenes named by the pages' child paths:
// the singer page and the karaoke history.

#include <functional>
#include <string>
#include <vector>

#include "core/StrPath.h"
#include "focus/FocusFixture.h"
#include "ktv/KtvFocusRows.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

class KtvListRows : public FullRowsFixture {};

TEST_F(KtvListRows, RowsOfTheKaraokeListPages) {
  struct Case {
    const char* what;
    std::function<void(KtvListRows&)> scene;
    std::function<void(Touch_Full&)> build;
    Names rows;
    std::string focused;  // "-": nothing entered
  } cases[] = {
      {"singer page",
       [](KtvListRows& f) {
         f.Controls(f.page, {"PlayAll", "OrderList"});
         // Six songs at five to a row give a full row, s1 to s5, and a second holding only s6.
         f.Controls(f.Path("SongList"), {"s1", "s2", "s3", "s4", "s5", "s6"});
       },
       [](Touch_Full& t) { t.Apply(FullSingerRows(t.GetNode(), t.columnCount)); },
       Names{{"PlayAll", "OrderList"}, {"s1", "s2", "s3", "s4", "s5"}, {"s6"}}, "s1"},
      {"karaoke history",
       [](KtvListRows& f) {
         // The titles and the two SongList buttons have different parents, yet one row, Sung to
         // DelAll, must hold them all.
         f.Controls(f.Path(StrPath::userRecordTitlePath), {"Sung", "Liked"});
         f.AddControl(f.Path("SongList"), "PlayAll");
         f.AddControl(f.Path("SongList"), "DelAll");
         f.Controls(f.Path("SongList/SongItems"), {"k1", "k2"});
       },
       [](Touch_Full& t) { t.Apply(FullKTVRecordRows(t.GetNode(), t.columnCount)); }, Names{{"Sung", "Liked", "PlayAll", "DelAll"}, {"k1", "k2"}}, "Sung"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both scenes put controls under SongList, so the previous case's nodes go before the next
    // scene is built.
    page->DestroyChildren();
    Step();
    // Each case starts from {0, 0}, yet the singer page must end on s1 in its second row, while
    // the history ends on Sung in its first.
    m->pos = {0, 0};
    calls.clear();
    c.scene(*this);
    c.build(*m);
    EXPECT_EQ(RowNames(), c.rows);
    EXPECT_EQ(Focused(), c.focused);
    if (c.focused != "-") {
      // The list was emptied for this case, so its last entry proves the focused control was
      // entered now.
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back(), "enter " + c.focused);
    }
    EXPECT_TRUE(m->isInitSucceed);
  }
}


}  // namespace
}  // namespace mirel::focus_test
