// Starting an app from its detail page, the whole portal against the reference server: an app the
// desktop host lists as installed is opened (its command runs) and the portal ends; a missing one
// opens the error page with the download hint, and closing it gives the detail page its focus.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "PortalServerFixture.h"
#include "apps/UI_AppContentPanel.h"
#include "core/GameManager.h"
#include "home/UI_MainPanel.h"
#include "platform/scene/Text.h"
#include "services/BaseAsset.h"
#include "shell/UIManager.h"

namespace mirel {
namespace {

constexpr float kFrame = 1.0f / 60;

class PortalAppsTest : public PortalServerFixture {
 protected:
  // The portal with only the demo's first app (星光影院) installed, launched by `true`.
  PortalAppOptions WithOneInstalledApp() {
    const auto file = DataDir() / "installed-apps.test.toml";
    std::ofstream(file) << "[[app]]\npackageName = \"com.mirel.demo.starcinema\"\ncommand = \"true\"\n";
    PortalAppOptions o = Options();
    o.host.appsFile = file;
    return o;
  }
  // The detail page of app `id`, opened through routing.
  static UI_AppContentPanel* OpenApp(Engine& engine, PortalApp& app, const char* id) {
    auto record = std::make_shared<BaseAsset>();
    record->type = AssetType::APP;
    record->contentType = "1";
    record->contentId = id;
    app.Parts().manager->ShowAssetContentPanel(record);
    UI_AppContentPanel* page = nullptr;
    StepUntil(engine, [&] {
      UI_BasePanel* top = app.Parts().manager->Top();
      page = top ? top->GetNode().GetComponent<UI_AppContentPanel>() : nullptr;
      return page && page->IsEnter;
    });
    return page;
  }
};

TEST_F(PortalAppsTest, StartOpensAnInstalledAppAndEndsThePortal) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalApp app(engine, folder, WithOneInstalledApp());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }));
  UI_AppContentPanel* page = OpenApp(engine, app, "1");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tex_Name->text, "星光影院");
  EXPECT_FALSE(app.QuitRequested());
  page->OnStartClick();
  engine.Step(kFrame);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_EQ(app.Parts().manager->Top(), page);  // no error page
}

TEST_F(PortalAppsTest, StartOnAMissingAppShowsTheDownloadHintAndClosingItGivesThePageItsFocus) {
  DataFolder folder = PortalFolder();
  Engine engine;
  PortalApp app(engine, folder, WithOneInstalledApp());
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().home && app.Parts().home->IsEnter; }));
  UI_AppContentPanel* page = OpenApp(engine, app, "2");
  ASSERT_NE(page, nullptr);
  const std::string name = page->tex_Name->text;
  ASSERT_FALSE(name.empty());
  page->OnStartClick();
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().manager->Top() && app.Parts().manager->Top()->IsEnter; }));
  UI_BasePanel* error = app.Parts().manager->Top();
  ASSERT_NE(error, page);
  EXPECT_EQ(error->PanelName(), "ErrorPanel");
  EXPECT_EQ(error->GetNode().FindChild("Panel/Message")->GetComponent<Text>()->text, GameManager::AppMissingMessage(name));
  EXPECT_FALSE(page->touch_Full->Enabled());
  app.Parts().manager->OnReturnClick();
  ASSERT_TRUE(StepUntil(engine, [&] { return app.Parts().manager->Top() == page; }));
  engine.Step(kFrame);
  EXPECT_TRUE(page->touch_Full->Enabled());
  EXPECT_FALSE(app.QuitRequested());
}

}  // namespace
}  // namespace mirel
