// One highlight at every moment, against the reference content server. Every page opened from the
// home page shows exactly one highlight, on a visible control of the page on top, as the focus
// moves over it; and quick taps and returns on the home page (a tap on a tile of every kind, or on
// the carousel, followed a few frames later by the return; two taps a few frames apart) never
// leave none or two. The server's replies come when they come; every wait for them is bounded in
// real seconds.

#include <gtest/gtest.h>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "core/MsgKey.h"
#include "focus/TouchMove.h"
#include "focus/Touch_Full.h"
#include "home/UI_LoopIcon.h"
#include "home/UI_MainPanel.h"
#include "search/UI_SelectPanel.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"
#include "support/Highlights.h"

namespace mirel {
namespace {

const std::string kHome = "Main/UIRoot/Pages/MainPanel";

// The home controls, one of each kind of what they open (the demo catalogue's home records).
struct Tile {
  const char* what;
  const char* path;  // under the home panel's content
};
const Tile kModules[] = {
    {"film category page", "Type_tow/Modules/Film"},
    {"karaoke home", "Type_tow/Modules/KTV"},
    {"app category page", "Type_tow/Modules/APP"},
};
const Tile kTiles[] = {
    {"carousel (a film)", "Loop"},
    {"film", "Row2/Items/Slot3"},
    {"fiction", "Row2/Items/Slot2"},
    {"song", "Row2/Items/Slot1"},
    {"app", "Row2/Items/Slot0"},
    {"hot list", "Row1/Items/Slot1"},
    {"top rated list", "Row1/Items/Slot0"},
    {"newest zone", "Row3/Items/Slot1"},
    {"topics entry", "Row3/Items/Slot0"},
};

class PortalTapReturn : public PortalServerFixture {
 protected:
  void Start() {
    app_ = std::make_unique<PortalApp>(engine_, PortalFolder(), Options());
    ASSERT_TRUE(StepUntil(engine_, [&] { return Home() && Home()->IsEnter && Settled(); }))
        << "the home page comes up with its records";
  }

  UI_MainPanel* Home() const { return app_->Parts().home; }
  UIManager* Stack() const { return app_->Parts().manager; }
  TouchMove* HomeFocus() const { return Home()->touchMove.Get(); }

  // No request in flight and nothing waiting, for a good number of frames in a row (delayed
  // rebuilds of the focus run within them).
  bool Settled() {
    std::string pending;
    if (!app_->Idle(pending)) {
      quiet_ = 0;
      return false;
    }
    return ++quiet_ >= 40;
  }
  void Settle() {
    quiet_ = 0;
    ASSERT_TRUE(StepUntil(engine_, [&] { return Settled(); })) << "the portal comes to rest";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60);
  }

  // Home again with the focus on `tile`.
  void FocusOn(const Tile& tile) {
    Settle();
    if (Stack()->StackCount() > 1) Stack()->OnHomeClick();
    Settle();
    MoveFocusTo(tile);
    Frames(2);
    ASSERT_EQ(ShownHighlights(engine_.GetScene()), std::vector<std::string>{HomeNode(tile)->Path()});
  }
  Node* HomeNode(const Tile& tile) {
    return engine_.GetScene().Root(Canvas::Glasses).FindChild(kHome + "/Panel/Content/" + tile.path);
  }
  // The home page's focus put on `tile` at once, within the frame.
  void MoveFocusTo(const Tile& tile) {
    Node* target = engine_.GetScene().Root(Canvas::Glasses).FindChild(kHome + "/Panel/Content/" + tile.path);
    ASSERT_NE(target, nullptr) << tile.path;
    TouchMove* focus = HomeFocus();
    for (int r = 0; r < static_cast<int>(focus->mirel_Button.size()); ++r)
      for (int c = 0; c < static_cast<int>(focus->mirel_Button[r].size()); ++c)
        if (BasePointerHandler* b = focus->mirel_Button[r][c].Get(); b && &b->GetNode() == target) {
          focus->OnPointerExit();
          focus->pos = {r, c};
          focus->OnPointerEnter();
          return;
        }
    FAIL() << tile.path << " is not in the home page's focus rows";
  }

  void Tap() { MsgKey::Send(engine_.Bus(), MsgKey::TouchClick); }
  // What the return gesture does once the return menu is up (from the second page on): the
  // stack's return. On the home page alone the menu does not listen and nothing happens.
  void Return() {
    UI_ReturnPanel* menu = Stack()->M_ReturnPanel.Get();
    if (menu && menu->isActived) Stack()->OnReturnClick();
  }

  // Exactly one highlight, on a control of the page on top. A full-screen player is steered by
  // the cursor: a highlight shows there only while the cursor rests on a control.
  void ExpectOneHighlightOnTop(const std::string& trace) {
    const std::vector<std::string> shown = ShownHighlights(engine_.GetScene());
    UI_BasePanel* top = Stack()->Top();
    ASSERT_NE(top, nullptr) << trace;
    if (top->IsFullScreen && shown.empty()) return;
    ASSERT_EQ(shown.size(), 1u) << trace << ": on " << top->PanelName() << ", highlights " << JoinPaths(shown);
    EXPECT_TRUE(shown[0].starts_with(top->GetNode().Path() + "/"))
        << trace << ": the highlight " << shown[0] << " is not on the top page " << top->PanelName();
  }

  Engine engine_;
  std::unique_ptr<PortalApp> app_;
  int quiet_ = 0;
};

void Swipe(Engine& engine, int dx, int dy) {
  if (dx) MsgKey::Send(engine.Bus(), MsgKey::TouchX, dx);
  if (dy) MsgKey::Send(engine.Bus(), MsgKey::TouchY, dy);
}

TEST_F(PortalTapReturn, EveryPageOpenedFromHomeShowsOneHighlightWhereverTheFocusMoves) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::vector<Tile> pages(std::begin(kModules), std::end(kModules));
  pages.insert(pages.end(), std::begin(kTiles), std::end(kTiles));
  // Down into the page, across, further down and back up: title rows, tabs and content.
  const std::pair<int, int> moves[] = {{0, -1}, {1, 0}, {1, 0}, {0, -1}, {1, 0}, {0, -1}, {0, 1}, {0, 1}, {-1, 0}};
  for (const Tile& page : pages) {
    SCOPED_TRACE(page.what);
    ASSERT_NO_FATAL_FAILURE(FocusOn(page));
    Tap();
    ASSERT_NO_FATAL_FAILURE(Settle());
    if (Stack()->Top() == Home()) continue;  // not open yet in this portal (a notice says so)
    ExpectOneHighlightOnTop(std::string(page.what) + ", opened");
    int step = 0;
    for (auto [dx, dy] : moves) {
      Swipe(engine_, dx, dy);
      ASSERT_NO_FATAL_FAILURE(Settle());
      ExpectOneHighlightOnTop(std::string(page.what) + ", after move " + std::to_string(++step));
    }
  }
}

// The filter pages, opened as a wearer does: a home module, then the filter entry of its list page.
struct FilterWay {
  const char* page;
  const char* module;  // under the home panel's content
  const char* entry;   // the end of the entry's path on the list page
};
const FilterWay kFilterWays[] = {
    {"select_1 (films)", "Type_tow/Modules/Film", "Content/Type_tow/TypeTowTemplate"},
    {"select_2 (fiction)", "Type_tow/Modules/Read", "Content/TuiJianWei/TypeName"},
    {"select_3 (karaoke)", "Type_tow/Modules/KTV", "Content/Type_tow/TypeTowTemplate"},
    {"select_4 (apps)", "Type_tow/Modules/APP", "Content/TuiJianWei/TypeName"},
};

// The focus of the page on top put on its first control whose path ends with `entry`, whichever
// focus manager the page has.
bool FocusInTop(UIManager& stack, const std::string& entry) {
  UI_BasePanel* top = stack.Top();
  if (!top) return false;
  auto find = [&](const FocusRows& rows, FocusPos& at) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
        if (BasePointerHandler* b = rows[r][c].Get(); b && b->GetNode().Path().ends_with(entry)) {
          at = {r, c};
          return true;
        }
    return false;
  };
  FocusPos at{0, 0};
  if (auto* full = top->GetNode().GetComponentInChildren<Touch_Full>(); full && find(full->mirel_Button, at)) {
    full->OnPointerExit();
    full->OnPointerEnter(at.row, at.column);
    return true;
  }
  if (auto* move = top->GetNode().GetComponentInChildren<TouchMove>(); move && find(move->mirel_Button, at)) {
    move->OnPointerExit();
    move->pos = at;
    move->OnPointerEnter();
    return true;
  }
  return false;
}

TEST_F(PortalTapReturn, EveryFilterPageShowsOneHighlightAsTheFocusPassesOverEveryLine) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const FilterWay& way : kFilterWays) {
    SCOPED_TRACE(way.page);
    ASSERT_NO_FATAL_FAILURE(FocusOn(Tile{way.page, way.module}));
    Tap();
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_NE(Stack()->Top(), Home()) << "the list page opens";
    ASSERT_TRUE(FocusInTop(*Stack(), way.entry)) << way.entry << " is in the list page's focus rows";
    Frames(2);
    Tap();
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_NE(Stack()->Top()->GetNode().GetComponent<UI_SelectPanel>(), nullptr) << "the filter page opens";
    ExpectOneHighlightOnTop("opened");
    // Along each line and down to the next, through every line into the results, then back up.
    std::vector<std::pair<int, int>> moves;
    for (int line = 0; line < 7; ++line) moves.insert(moves.end(), {{1, 0}, {1, 0}, {0, -1}});
    for (int row = 0; row < 8; ++row) moves.push_back({0, -1});  // to the last results and past them
    for (int line = 0; line < 15; ++line) moves.insert(moves.end(), {{-1, 0}, {0, 1}});
    int step = 0;
    for (auto [dx, dy] : moves) {
      Swipe(engine_, dx, dy);
      ASSERT_NO_FATAL_FAILURE(Settle());
      ExpectOneHighlightOnTop("after move " + std::to_string(++step));
    }
    Stack()->OnHomeClick();
  }
}

TEST_F(PortalTapReturn, ATapOnAnyHomeTileAndAReturnFramesLaterLeaveOneHighlightOnTheTopPage) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Tile& tile : kTiles) {
    for (int frames : {1, 3, 6, 10, 20}) {
      const std::string trace = std::string(tile.what) + ", return " + std::to_string(frames) + " frames after the tap";
      SCOPED_TRACE(trace);
      ASSERT_NO_FATAL_FAILURE(FocusOn(tile));
      Tap();
      Frames(frames);
      Return();
      ASSERT_NO_FATAL_FAILURE(Settle());
      ExpectOneHighlightOnTop(trace);
    }
  }
}

TEST_F(PortalTapReturn, AReturnJustAfterThePageOfATapShowsLeavesOneHighlightOnTheHomePage) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Tile& tile : kTiles) {
    for (int frames : {0, 1, 3, 6, 10}) {
      const std::string trace = std::string(tile.what) + ", return " + std::to_string(frames) + " frames after the page shows";
      SCOPED_TRACE(trace);
      ASSERT_NO_FATAL_FAILURE(FocusOn(tile));
      const std::string notice = Stack()->NoticeShown();
      Tap();
      ASSERT_TRUE(StepUntil(engine_, [&] {
        return Stack()->StackCount() > 1 || (Stack()->NoticeShown() != notice && !Stack()->NoticeShown().empty());
      }))
          << trace << ": the page opens, or a notice says it cannot";
      if (Stack()->StackCount() == 1) break;
      Frames(frames);
      Return();
      ASSERT_NO_FATAL_FAILURE(Settle());
      EXPECT_EQ(Stack()->Top(), Home()) << trace;
      ExpectOneHighlightOnTop(trace);
    }
  }
}

TEST_F(PortalTapReturn, TwoTapsFramesApartOpenOnePageAndOneReturnComesBackHomeWithOneHighlight) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Tile& tile : kTiles) {
    for (int apart = 1; apart <= 5; ++apart) {
      const std::string trace = std::string(tile.what) + ", taps " + std::to_string(apart) + " frames apart";
      SCOPED_TRACE(trace);
      ASSERT_NO_FATAL_FAILURE(FocusOn(tile));
      Tap();
      Frames(apart);
      Tap();
      ASSERT_NO_FATAL_FAILURE(Settle());
      ExpectOneHighlightOnTop(trace);
      Return();
      ASSERT_NO_FATAL_FAILURE(Settle());
      EXPECT_EQ(Stack()->Top(), Home()) << trace << ": one return is back home";
      ExpectOneHighlightOnTop(trace + ", back home");
    }
  }
}

TEST_F(PortalTapReturn, ATapOnTheFocusedBannerOfTheFilmAndAppCategoryPagesOpensItsPoster) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const Tile& module : {kModules[0], kModules[2]}) {
    SCOPED_TRACE(module.what);
    ASSERT_NO_FATAL_FAILURE(FocusOn(module));
    Tap();
    ASSERT_NO_FATAL_FAILURE(Settle());
    UI_BasePanel* list = Stack()->Top();
    ASSERT_NE(list, Home());
    UI_LoopIcon* banner = list->GetNode().GetComponentInChildren<UI_LoopIcon>();
    TouchMove* focus = list->GetNode().GetComponentInChildren<TouchMove>();
    ASSERT_TRUE(banner && focus);
    // The focus steps down onto the banner as a wearer's swipes would.
    for (int i = 0; i < 6 && !banner->HighlightShown(); ++i) {
      Swipe(engine_, 0, -1);
      Frames(2);
    }
    ASSERT_TRUE(banner->HighlightShown()) << "the banner is reached from the top";
    const int shown = banner->CurrentIndex;
    const std::string notice = Stack()->NoticeShown();
    Tap();
    ASSERT_TRUE(StepUntil(engine_, [&] { return Stack()->Top() != list || Stack()->NoticeShown() != notice; }))
        << "the tap opens the banner's poster";
    EXPECT_EQ(banner->CurrentIndex, shown) << "rather than stepping to another poster";
    ASSERT_NO_FATAL_FAILURE(Settle());
  }
}

TEST_F(PortalTapReturn, ASecondSelectionWhileTheFirstIsOnTheWayOpensTheSecondAlone) {
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Case {
    Tile first, second;
    const char* page;  // the page on top at the end
  } cases[] = {
      {kModules[1], kModules[0], "AssetListPanel"},  // karaoke home, then the film page
      {kModules[0], kModules[1], "KtvListPanel"},
      {kTiles[1], kModules[1], "KtvListPanel"},     // a film, then the karaoke home
      {kModules[0], kTiles[1], "FilmContentPanel"},
  };
  for (const Case& c : cases) {
    for (int apart : {1, 3}) {
      const std::string trace = std::string(c.first.what) + " then " + c.second.what + ", " + std::to_string(apart) +
                                " frames apart";
      SCOPED_TRACE(trace);
      ASSERT_NO_FATAL_FAILURE(FocusOn(c.first));
      Tap();
      Frames(apart);
      if (Stack()->StackCount() > 1) continue;  // the first page came before the second tap
      ASSERT_NO_FATAL_FAILURE(MoveFocusTo(c.second));
      Tap();  // in the same frame: the home page is still on top
      ASSERT_NO_FATAL_FAILURE(Settle());
      EXPECT_EQ(Stack()->StackCount(), 2) << trace << ": one page over home";
      EXPECT_EQ(Stack()->Top()->PanelName(), c.page) << trace;
      ExpectOneHighlightOnTop(trace);
    }
  }
}

}  // namespace
}  // namespace mirel
