// The focus walker over the whole portal against the reference content server: from the home
// page, every page a tap opens is walked with swipes and tapped through, and every return is
// checked. The walk prints its table of pages and its faults.
//
// A check that fails today because of a known fault of the portal is listed in kKnownFaults
// (page, check, reason), so the suite passes while the fault stays visible in the printed table.
// An entry whose fault no longer shows fails the test: take the entry out once the fault is mended.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/PortalPages.h"
#include "app/PortalServerFixture.h"
#include "server/MediaGenerator.h"
#include "walker/FocusWalker.h"

namespace mirel {
namespace {

struct KnownFault {
  const char* page;   // a row id of the page table, or "*" for any page
  const char* check;  // WalkCheckName
  const char* match;  // a part of the fault's detail ("" for any detail)
  const char* reason;
  // A fault that depends on timing (the machine's load) and may not show in every walk.
  bool sometimes = false;
};

// Faults of the portal the walker finds today, one line each.
constexpr KnownFault kKnownFaults[] = {
    // Pages not built yet: the tap shows the "暂未开放" notice and logs an error line.
    {"home", "no-error-log", "no page \"user\"", "我的 opens the user page, not on the table yet"},
    // A grid replaced under the focus: apps are one page, so a swipe past the last row of results
    // asks for them again and the answer replaces every tile; at times the highlight then shows on
    // no tile.
    {"select_4", "one-highlight", "swipe down from Pages/SelectPanel/Panel/Content/content/SelectTile", "the replaced app grid can leave no tile highlighted", true},
    // A hidden control keeping the highlight.
    {"ktv_list", "one-highlight", "hidden control", "a swipe left along a song line puts the highlight on a tile outside the line's mask"},
    // Taps that change nothing the wearer sees: an answer (a notice) or an inert mark in the layout.
    {"film_list", "tap-effect", "TypeBar/TypeBtnTemplate", "the chosen category tab, tapped again, does nothing"},
    {"app_list", "tap-effect", "TypeBar/TypeBtnTemplate", "the chosen category tab, tapped again, does nothing"},
    {"hot_list", "tap-effect", "Item_1/Content/1 does nothing", "the chosen ordering chip, tapped again, does nothing"},
    {"free_zone", "tap-effect", "Content/Items/line", "the chosen chip of a filter line, tapped again, does nothing"},
    {"select_1", "tap-effect", "Area/Buttons/all does nothing", "the chosen chip of a filter line, tapped again, does nothing"},
    {"select_2", "tap-effect", "Line1/Buttons/16 does nothing", "the chosen chip of a filter line, tapped again, does nothing"},
    {"select_4", "tap-effect", "Line1/Buttons/25 does nothing", "the chosen chip, tapped again, does nothing"},
    {"ktv_desk", "tap-effect", "ClickNum does nothing", "the chosen tab of the requested songs, tapped again, does nothing"},
    {"ktv_search", "tap-effect", "Edit/DelAll does nothing", "the delete-all key with an empty search text does nothing"},
    {"search", "tap-effect", "Edit/DelAll does nothing", "the clear key with an empty search text does nothing"},
    {"search", "tap-effect", "Titles/Kinds/Buttons", "the chosen content kind, tapped again, does nothing", true},
    {"search", "tap-effect", "Titles/Cost/Buttons", "the chosen cost, tapped again, does nothing", true},
    {"search", "tap-effect", "Edit/DelLast does nothing", "the delete key with an empty search text does nothing", true},
    // The search page's focus manager starts again in the keyboard whenever the page was hidden.
    {"search", "restore", "the highlight is on Pages/SearchPanel/Panel/InputPanel/Keyboard/A", "back on the search page the focus starts again on the keyboard"},
    {"search", "reachable", "Centre/Mask/Scroll/List/NameItem", "the lower names of the centre column lie past the walk's swipes down the column", true},
    {"ktv_search", "tap-effect", "Edit/DelLast does nothing", "the delete key with an empty search text does nothing"},
    {"ktv_search", "tap-effect", "SongItem/Add", "some song add buttons change nothing on the glasses within two seconds", true},
    {"ktv_singer", "tap-effect", "SongItem/Add", "a song add button right after another add changes nothing within two seconds", true},
    // The machine, not the portal: under a heavy load the browser's page may crash.
    {"*", "no-error-log", "Inspector.targetCrashed", "the web view's page crashed under heavy load (seen at a load of 40)", true},
};

// The portal's server with the clips the catalogue plays too: the demo's watchable sources made
// two seconds long, and every episode and song leading to them (links and playlists, made in
// about a second), so playing anything works as in the demo.
class FocusWalkerTest : public PortalServerFixture {
 protected:
  void SetUp() override {
    PortalServerFixture::SetUp();
    std::ifstream in(MIREL_ASSETS_DIR "/demo/media.json");
    const auto demo = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(demo.is_array());
    auto clips = nlohmann::json::array();
    for (auto entry : demo) {
      const std::string kind = entry.value("kind", "");
      if (kind == "watch") entry["seconds"] = 2;
      if (kind == "watch" || kind == "episode" || kind == "song_clip") clips.push_back(entry);
    }
    const auto manifest = DataDir() / "walker-media.json";
    std::ofstream(manifest) << clips.dump();
    ASSERT_TRUE(MediaGenerator::Run({manifest}, Context().MediaDir()));
  }
};

TEST_F(FocusWalkerTest, EveryPageATapOpensKeepsOneHighlightAnswersEveryTapAndIsRestoredOnReturn) {
  Engine engine;
  LogCapture log;
  // The reference server serves the web player page too, so web-hosted films preview as they do
  // in the demo.
  PortalAppOptions options = Options();
  options.config.webViewIp = Base() + "/index?video=";
  PortalApp app(engine, PortalFolder(), options);
  FocusWalker walker(engine, app, log);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(walker.WalkFromHome());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<std::string> rows;
  for (const PageRow& row : PortalPages()) rows.push_back(row.id);
  std::cout << walker.Table(rows) << "walked in " << seconds << " s\n";

  std::vector<bool> seen(std::size(kKnownFaults), false);
  std::map<std::pair<std::string, std::string>, std::pair<int, std::string>> unexpected;  // count, first detail
  for (const WalkFault& f : walker.Faults()) {
    bool known = false;
    for (size_t i = 0; i < std::size(kKnownFaults); ++i) {
      const KnownFault& k = kKnownFaults[i];
      if ((std::string(k.page) == "*" || f.page == k.page) && WalkCheckName(f.check) == std::string(k.check) &&
          f.detail.find(k.match) != std::string::npos) {
        seen[i] = known = true;
      }
    }
    if (!known) {
      auto& u = unexpected[{f.page, WalkCheckName(f.check)}];
      if (u.first++ == 0) u.second = f.detail;
    }
  }
  for (const auto& [key, u] : unexpected)
    ADD_FAILURE() << key.first << " " << key.second << " (" << u.first << "x): " << u.second;
  for (size_t i = 0; i < std::size(kKnownFaults); ++i) {
    const KnownFault& k = kKnownFaults[i];
    if (seen[i]) continue;
    if (k.sometimes)
      std::cout << "known fault not seen in this walk: " << k.page << " " << k.check << " " << k.match << "\n";
    else
      ADD_FAILURE() << k.page << " " << k.check << " \"" << k.match << "\" no longer shows: take it out of the known faults";
  }

  // Every row of the table is reached by taps from the home page, but for these (the return menu
  // counts as reached when the walk's return gestures showed it).
  const std::map<std::string, std::string> notReached = {
      {"login_prompt", "shows only when a login is needed; the walk's user is logged in"},
      {"error_page", "the download hint of an app not installed, opened from the app detail page (not on the table yet)"},
  };
  for (const PageRow& row : PortalPages()) {
    const bool walked = std::any_of(walker.Pages().begin(), walker.Pages().end(),
                                    [&](const PageWalk& p) { return p.id == row.id; }) ||
                        (row.id == "return_menu" && walker.ReturnMenuShown() > 0);
    EXPECT_EQ(walked, !notReached.count(row.id)) << row.id << (walked ? " is reached now: take it out of the list"
                                                                     : " was not reached");
  }
}

}  // namespace
}  // namespace mirel
