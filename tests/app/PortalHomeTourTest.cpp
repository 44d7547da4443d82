// End to end against the reference content server: the portal starts, the desktop host logs in,
// the home page shows with its posters, and a gesture script's swipes move the highlight over the
// tiles; its tap clicks the tile that the scene dump shows highlighted.

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "core/CallBackMgr.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneDump.h"
#include "services/BaseAsset.h"
#include "home/UI_MainPanel.h"
#include "shell/ContentRoute.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

class PortalHomeTourTest : public PortalServerFixture {
 protected:
  // The dump entry with this path, or null.
  static const Json* At(const Json& dump, const std::string& path) {
    for (const auto& e : dump)
      if (e["path"] == path) return &e;
    return nullptr;
  }
  // The home tiles whose highlight frame shows, as "RowN/SlotK".
  static std::vector<std::string> Highlighted(const Json& dump) {
    std::vector<std::string> out;
    const std::regex frame(R"(.*/(Row\d/Items/Slot\d)/Frame$)");
    std::smatch m;
    for (const auto& e : dump) {
      std::string path = e["path"];
      if (std::regex_match(path, m, frame) && e["activeInHierarchy"].get<bool>()) out.push_back(m[1]);
    }
    return out;
  }
};

TEST_F(PortalHomeTourTest, AfterTheHostsLoginSwipesMoveTheHighlightAndATapClicksTheTileTheDumpShows) {
  Engine engine;
  LogCapture log;
  PortalApp app(engine, PortalFolder(), Options());
  // A clicked record goes through the registry slot to the stack's route of its kind.
  struct Route : ContentRoute {
    std::shared_ptr<BaseAsset>* clicked;
    explicit Route(std::shared_ptr<BaseAsset>* c) : clicked(c) {}
    void OpenArea() override {}
    void OpenCategory(const std::string&) override {}
    void OpenContent(const std::shared_ptr<BaseAsset>& asset) override { *clicked = asset; }
  };
  std::shared_ptr<BaseAsset> clicked;
  Route route(&clicked);

  // Start, login and the home records, with real time for the network between frames.
  const std::string home = "Main/UIRoot/Pages/MainPanel";
  auto homeShown = [&] {
    Node* n = engine.GetScene().Root(Canvas::Glasses).FindChild(home);
    return n && n->ActiveInHierarchy() && app.Parts().home && app.Parts().home->IsEnter;
  };
  auto postersLoaded = [&] {
    Json dump = DumpScene(engine.GetScene(), Canvas::Glasses);
    int posters = 0;
    for (const auto& e : dump)
      if (e.contains("picture") && e["picture"].get<std::string>().find("/files/posters/") != std::string::npos) ++posters;
    return posters >= 16;  // the four rows' tiles at least
  };
  StepUntil(engine, [&] { return homeShown() && postersLoaded(); });
  ASSERT_TRUE(homeShown()) << "the home page is pushed after the login";
  ASSERT_TRUE(postersLoaded()) << "the tiles show the server's posters";
  ASSERT_TRUE(GameManager::Instance->IsLogined());
  for (AssetType kind : {AssetType::MOVIE, AssetType::READ, AssetType::KTV, AssetType::APP})
    app.Parts().manager->SetContentRoute(kind, &route);

  std::map<std::string, Json> dumps;
  ScriptPlayer player(engine, ScriptSettings{60});
  player.SetHook(ScriptHook::Dump, [&](const std::string& name, const auto&) {
    dumps[name] = DumpScene(engine.GetScene(), Canvas::Glasses);
  });
  ASSERT_TRUE(player.LoadText("dump start\nswipe down\nwait 0.3\ndump row1\nswipe down\nswipe right\nwait 0.3\n"
                              "dump before-tap\ntap\nwait 0.3\n",
                              "tour"));
  sounds_.clear();
  while (player.Advance()) std::this_thread::sleep_for(std::chrono::microseconds(200));

  EXPECT_TRUE(Highlighted(dumps["start"]).empty()) << "the focus starts on the carousel";
  EXPECT_EQ(Highlighted(dumps["row1"]), std::vector<std::string>{"Row1/Items/Slot0"});
  ASSERT_EQ(Highlighted(dumps["before-tap"]), std::vector<std::string>{"Row2/Items/Slot1"});
  const Json* title = At(dumps["before-tap"], home + "/Panel/Content/Row2/Items/Slot1/nameMask/m_Name");
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(clicked) << "the tap opened the highlighted tile";
  EXPECT_EQ(clicked->name, (*title)["text"].get<std::string>());
  EXPECT_GE(sounds_.size(), 3u) << "each focus move plays the focus sound";
  EXPECT_EQ(sounds_.front(), "bo");
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PortalHomeTourTest, TheShippedTourAwaitsTheHomePageAndItsPostersBeforeEachPicture) {
  Engine engine;
  PortalApp app(engine, PortalFolder(), Options());
  std::string pending;
  EXPECT_FALSE(app.Idle(pending));
  EXPECT_EQ(pending, "the main stage has not loaded yet");
  EXPECT_FALSE(app.PanelOnTop("MainPanel", pending));

  ScriptPlayer player(engine, ScriptSettings{60});
  player.SetCondition(ScriptCondition::Idle, [&](const std::string&, std::string& p) { return app.Idle(p); });
  player.SetCondition(ScriptCondition::Panel,
                      [&](const std::string& name, std::string& p) { return app.PanelOnTop(name, p); });
  std::map<std::string, int> posters;  // per screenshot: tiles showing a server poster
  player.SetHook(ScriptHook::Screenshot, [&](const std::string& name, const auto&) {
    int n = 0;
    for (const auto& e : DumpScene(engine.GetScene(), Canvas::Glasses))
      if (e.contains("picture") && e["picture"].get<std::string>().find("/files/posters/") != std::string::npos) ++n;
    posters[name] = n;
  });
  ASSERT_TRUE(player.LoadFile(MIREL_ASSETS_DIR "/scripts/home-tour.txt"));
  player.Play();
  ASSERT_FALSE(player.Failed()) << player.LastError();
  EXPECT_GE(posters["home"], 16) << "the first picture is taken once the posters are in";
  EXPECT_GE(posters["home-after-swipes"], 16);
  EXPECT_TRUE(app.Idle(pending)) << pending;
  EXPECT_TRUE(app.PanelOnTop("MainPanel", pending)) << pending;
  EXPECT_FALSE(app.PanelOnTop("Detail", pending));
  EXPECT_EQ(pending, "MainPanel is on top");
}

}  // namespace
}  // namespace mirel
