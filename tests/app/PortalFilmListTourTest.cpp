// End to end against the reference content server: the shipped film page script opens the film
// category page from the home page's "影视" button, moves down through it and comes back with the
// return gesture to the very button it came from.

#include <gtest/gtest.h>

#include <map>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "platform/scene/SceneDump.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

using Json = nlohmann::ordered_json;

// Adds nothing to the server fixture; it only gives the test a suite name of its own.
class PortalFilmListTourTest : public PortalServerFixture {};

TEST_F(PortalFilmListTourTest, TheShippedScriptOpensTheFilmPageMovesAcrossItAndReturnsToTheFilmButton) {
  Engine engine;
  PortalApp app(engine, PortalFolder(), Options());
  ScriptPlayer player(engine, ScriptSettings{60});
  // The script's waits are answered by the portal itself. While a condition does not hold, p
  // receives the reason, which can then appear in the player's error.
  player.SetCondition(ScriptCondition::Idle, [&](const std::string&, std::string& p) { return app.Idle(p); });
  player.SetCondition(ScriptCondition::Panel,
                      [&](const std::string& name, std::string& p) { return app.PanelOnTop(name, p); });
  // What one screenshot command finds in the scene, kept in place of a picture.
  struct Shot {
    std::string top;
    std::vector<std::string> framed;  // elements whose highlight frame shows
    int posters = 0;
  };
  std::map<std::string, Shot> shots;
  player.SetHook(ScriptHook::Screenshot, [&](const std::string& name, const auto&) {
    Shot shot;
    // The manager exists only once the main stage has loaded, and the stack may be empty; both
    // cases leave the name empty.
    UI_BasePanel* top = app.Parts().manager ? app.Parts().manager->Top() : nullptr;
    shot.top = top ? top->PanelName() : "";
    for (const auto& e : DumpScene(engine.GetScene(), Canvas::Glasses)) {
      const std::string path = e["path"];
      // "/Frame" has six characters. The longer length ensures that an element's path remains once
      // it is cut off: "Modules/Film/Frame" becomes "Modules/Film".
      if (path.size() > 6 && path.ends_with("/Frame") && e["activeInHierarchy"].get<bool>())
        shot.framed.push_back(path.substr(0, path.size() - 6));
      if (e.contains("picture") && e["picture"].get<std::string>().find("/files/posters/") != std::string::npos)
        ++shot.posters;
    }
    shots[name] = shot;
  });
  ASSERT_TRUE(player.LoadFile(MIREL_ASSETS_DIR "/scripts/film-list.txt"));
  player.Play();
  ASSERT_FALSE(player.Failed()) << player.LastError();

  const std::string film = "Main/UIRoot/Pages/MainPanel/Panel/Content/Type_tow/Modules/Film";
  // Comparing the whole list also rules out a second highlight elsewhere.
  EXPECT_EQ(shots["home-film-button"].framed, std::vector<std::string>{film});
  EXPECT_EQ(shots["film-list"].top, "AssetListPanel");
  EXPECT_GE(shots["film-list"].posters, 8) << "the page's tiles show the server's posters";
  for (const char* name : {"film-list-grid", "film-list-lines", "film-list-deeper"}) {
    EXPECT_EQ(shots[name].top, "AssetListPanel") << name;
    ASSERT_EQ(shots[name].framed.size(), 1u) << name << ": one highlight";
    EXPECT_NE(shots[name].framed[0].find("/AssetListPanel/"), std::string::npos) << name;
  }
  // Two different paths show that the later swipes really moved the highlight.
  EXPECT_NE(shots["film-list-lines"].framed[0], shots["film-list-deeper"].framed[0]);
  EXPECT_EQ(shots["back-home"].top, "MainPanel");
  EXPECT_EQ(shots["back-home"].framed, std::vector<std::string>{film}) << "back on the button it came from";
}

}  // namespace
}  // namespace mirel
