// The karaoke area on the panel stack: the KTV search page from the space bar, a fresh request
// desk on every opening (from the table, or from the template without a row), and, against the
// reference server, one song opening once however often it is tapped while its record comes.
#include "ktv/KtvArea.h"

#include <gtest/gtest.h>

#include "KtvPagesFixture.h"
#include "ShellStack.h"
#include "core/PortalContext.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/log/Log.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;

// The stack's karaoke names reach an area registered as the app registers it.
struct AreaOnStack {
  AreaOnStack() {
    s.manager->SetAreaOperations({.ktv = &area});
    PortalOf(s.engine.Services()).SetArea(&area);
  }
  ~AreaOnStack() { s.manager->SetAreaOperations({}); }
  ShellStack s;
  KtvArea area{PortalOf(s.engine.Services())};
};

TEST(KtvArea, TheSpaceBarOpensTheKtvSearchPage) {
  AreaOnStack a;
  auto* search = a.s.AddPanel("SearchKTV");
  a.area.ui_SearchKTV = search;
  a.s.Push({a.s.AddPanel("Home")});
  ScriptPlayer player(a.s.engine);
  ASSERT_TRUE(player.LoadText("key Space\n", "space.txt"));
  player.Play();
  EXPECT_EQ(a.s.StackNames(), (Names{"Home", "SearchKTV"}));
}

TEST(KtvArea, EveryOpeningOfTheRequestDeskPushesAFreshCopy) {
  struct Case {
    bool table;  // the page table has the desk's row; otherwise the template is copied
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.table ? "from the table" : "from the template");
    AreaOnStack a;
    Node* source = Node::Create("SongList", a.s.pages);
    source->SetActive(false);
    source->AddComponent<RecordingPanel>()->AutoDestory = true;
    a.area.ui_Shipindg = NodeRef(source);
    if (!c.table) a.s.manager->SetPages(nullptr);
    a.s.Push({a.s.AddPanel("Home")});
    std::vector<UI_BasePanel*> desks;
    for (int i = 0; i < 2; ++i) {
      a.s.manager->Show_UIShipindg();
      ASSERT_EQ(a.s.StackNames().size(), 2u);
      UI_BasePanel* top = a.s.manager->Top();
      EXPECT_NE(&top->GetNode(), source);
      EXPECT_EQ(top->GetNode().Parent(), a.s.pages);
      EXPECT_TRUE(top->IsEnter);
      desks.push_back(top);
      a.s.manager->OnReturnClick();
      a.s.Frames(2);
    }
    EXPECT_NE(desks[0], desks[1]);
    EXPECT_FALSE(source->ActiveSelf()) << "the template itself stays hidden";
  }
}

TEST(KtvArea, WithoutATemplateOrATableRowTheDeskIsLoggedAndNothingOpens) {
  AreaOnStack a;
  a.s.manager->SetPages(nullptr);
  a.s.Push({a.s.AddPanel("Home")});
  LogCapture log;
  a.s.manager->Show_UIShipindg();
  EXPECT_EQ(a.s.StackNames(), (Names{"Home"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the request desk needs its template"));
}

class KtvAreaSongs : public KtvPagesFixture {};

TEST_F(KtvAreaSongs, ASongTappedAgainWhileItsRecordComesOpensOnceAndAnotherSongReplacesIt) {
  struct Case {
    std::vector<int> taps;
    int opens;
    bool repeatIgnored;
  };
  stack_->manager->ShowPanel(stack_->AddPanel("Home"));
  for (const Case& c : {Case{{51, 51}, 51, true}, Case{{51, 52}, 52, false}}) {
    SCOPED_TRACE(c.taps.back());
    opened.clear();
    DelayOnce(DataHandler_Ktv::URL_GetPortableMusicInfo + std::to_string(c.taps.front()), 600);
    LogCapture log;
    for (int song : c.taps) Area().PlaySong(song);
    TakeSung();
    EXPECT_EQ(opened, std::vector<int>{c.opens});
    EXPECT_EQ(log.Contains(LogLevel::Info, "is already opening"), c.repeatIgnored);
    EXPECT_EQ(stack_->manager->StackCount(), 1) << "one player pushed, and left again";
  }
}

}  // namespace
}  // namespace mirel::testing
