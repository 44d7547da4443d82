// The shipped gesture scripts of the film pages against the reference server: each opens its
// page from the home page, moves across it and comes back with the return gesture to the exact
// tile it came from. The scripts' own dumps are read: which home tile is highlighted before and
// after, and that the page was on top in between.

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "platform/engine/ScriptPlayer.h"
#include "platform/scene/SceneDump.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

class FilmScripts : public PortalServerFixture {
 protected:
  // The home tiles whose highlight frame shows, as "RowN/SlotK".
  static std::vector<std::string> Highlighted(const Json& dump) {
    std::vector<std::string> out;
    const std::regex frame(R"(.*/MainPanel/.*/(Row\d/Items/Slot\d)/Frame$)");
    std::smatch m;
    for (const auto& e : dump) {
      std::string path = e["path"];
      if (std::regex_match(path, m, frame) && e["activeInHierarchy"].get<bool>()) out.push_back(m[1]);
    }
    return out;
  }
  static bool Shown(const Json& dump, const std::string& name) {
    for (const auto& e : dump)
      if (e["path"].get<std::string>().ends_with("/" + name)) return e["activeInHierarchy"].get<bool>();
    return false;
  }
};

TEST_F(FilmScripts, EachPageIsOpenedFromHomeCrossedAndLeftBackToTheTileItCameFrom) {
  struct Case {
    const char* script;
    const char* tile;
    std::vector<std::pair<std::string, std::string>> shownAt;  // dump name, page node
  } cases[] = {
      {"hot-list.txt", "Row1/Items/Slot1", {{"hot-list-moved", "HotMoviePanel"}}},
      {"free-zone.txt", "Row3/Items/Slot1", {{"free-zone-moved", "FreePanel"}}},
      {"topic.txt", "Row3/Items/Slot0",
       {{"topic-entry-moved", "SpecialContentPanel"}, {"topic-moved", "SpecialPanel"}, {"topic-entry-after", "SpecialContentPanel"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Engine engine;
    PortalApp app(engine, PortalFolder(), Options());
    ScriptPlayer player(engine, ScriptSettings{60});
    player.SetCondition(ScriptCondition::Idle, [&](const std::string&, std::string& p) { return app.Idle(p); });
    player.SetCondition(ScriptCondition::Panel,
                        [&](const std::string& name, std::string& p) { return app.PanelOnTop(name, p); });
    std::map<std::string, Json> dumps;
    player.SetHook(ScriptHook::Dump, [&](const std::string& name, const auto&) {
      dumps[name] = DumpScene(engine.GetScene(), Canvas::Glasses);
    });
    player.SetHook(ScriptHook::Screenshot, [](const std::string&, const auto&) {});
    ASSERT_TRUE(player.LoadFile(std::string(MIREL_ASSETS_DIR "/scripts/") + c.script));
    player.Play();
    ASSERT_FALSE(player.Failed()) << player.LastError();
    EXPECT_EQ(Highlighted(dumps["home-before"]), std::vector<std::string>{c.tile});
    for (const auto& [dump, page] : c.shownAt) EXPECT_TRUE(Shown(dumps[dump], page)) << dump;
    EXPECT_EQ(Highlighted(dumps["home-after"]), std::vector<std::string>{c.tile}) << "back on the same tile";
    std::string pending;
    EXPECT_TRUE(app.PanelOnTop("MainPanel", pending)) << pending;
  }
}

}  // namespace
}  // namespace mirel
