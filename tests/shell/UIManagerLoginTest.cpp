// The login prompt, log-out, the favourites' login check of the panel stack, and the user
// centre's names forwarded to the user area.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/GameManager.h"
#include "core/GameManagerHooks.h"
#include "core/PortalContext.h"
#include "platform/prefs/PreferenceStore.h"
#include "ShellStack.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;

// A preference store in a folder of its own, removed afterwards.
class StoreFolder {
 public:
  // The random number in the name keeps test processes running at the same time out of each
  // other's folder. The folder has to exist before the store opens its file in it.
  StoreFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("mirel-shell-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    store = PreferenceStore::Open(path_ / "p.db").store;
  }
  // The store is closed before its folder is deleted. The error_code form reports a failed removal
  // through `ec` instead of throwing, which inside a destructor would end the test program.
  ~StoreFolder() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::unique_ptr<PreferenceStore> store;

 private:
  std::filesystem::path path_;
};

// The order of the fields matters: `game` is built from the store inside `folder`, so `folder`
// comes first. Destruction runs the other way, shell, then game, then store.
class UIManagerLogin : public ::testing::Test {
 protected:
  // Sets both halves of a login, the user in memory and the token in the store, so the log-out
  // test can check that each is cleared.
  void LogIn() {
    game.M_User = UserInfo{.M_Id = "7", .M_Name = "li", .M_Tel = "138", .M_Icon = "", .M_Token = "t"};
    folder.store->SetString(game.UserKey(), "t");
  }
  // Reads the form's own flag; ShellStack starts the touchpad node around it inactive, and this
  // says nothing about that node.
  bool FormShown() { return s.pad->LoginPanel->ActiveSelf(); }

  StoreFolder folder;
  GameManager game{*folder.store};
  ShellStack s;
};

TEST_F(UIManagerLogin, ThePromptShowsOnTheGlassesAndTheFormOnThePhoneAndBothCloseAgain) {
  // Both ways of closing run on the same shell, so the second round also shows that a cancelled
  // prompt can be opened again.
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {{"cancel", [this] { s.manager->OnLoginCancelClick(); }},
               {"success", [this] { s.manager->OnLoginSuccess(); }}};
  for (const Case& c : cases) {
    s.manager->ShowLoginPanel();
    EXPECT_TRUE(s.prompt->IsEnter) << c.name;
    EXPECT_TRUE(s.prompt->GetNode().ActiveSelf()) << c.name;
    EXPECT_TRUE(FormShown()) << c.name;
    EXPECT_TRUE(s.pad->showLogin) << c.name;
    c.close();
    EXPECT_FALSE(s.prompt->IsEnter) << c.name;
    EXPECT_FALSE(s.prompt->GetNode().ActiveSelf()) << c.name;
    EXPECT_FALSE(FormShown()) << c.name;
  }
}

TEST_F(UIManagerLogin, AShownPromptIsNotOpenedAgain) {
  s.manager->ShowLoginPanel();
  // Thirty frames let the opening zoom finish at scale 1. The second check follows without a step,
  // so it sees the scale exactly as the repeated call left it.
  s.Run(0.5f);
  ASSERT_EQ(s.prompt->GetNode().localScale.x, 1.0f);
  s.manager->ShowLoginPanel();
  EXPECT_EQ(s.prompt->GetNode().localScale.x, 1.0f) << "no second zoom from nothing";
}

TEST_F(UIManagerLogin, TheCentralObjectsHooksReachTheStack) {
  GameManagerFunctionHooks hooks;
  // The manager is not passed in: the hooks are given the engine's portal context and have to
  // reach the stack through it.
  UIManager::FillGameManagerHooks(hooks, PortalOf(s.engine.Services()));
  hooks.ShowLoginPanel();
  EXPECT_TRUE(s.prompt->IsEnter);
  hooks.OnLoginSuccess();
  EXPECT_FALSE(s.prompt->IsEnter);
  EXPECT_FALSE(FormShown());
}

TEST_F(UIManagerLogin, TheFavouritesCheckAsksForALoginFirst) {
  s.Push({s.AddPanel("Home")});
  // No game object has been put into the portal yet, and the check treats that as not logged in.
  EXPECT_FALSE(s.manager->OnCollectClick());
  EXPECT_TRUE(s.prompt->IsEnter);
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  // The prompt opened above is closed first; otherwise the last check could not tell whether the
  // logged-in call had opened it.
  s.manager->OnLoginCancelClick();
  PortalOf(s.engine.Services()).game = &game;
  LogIn();
  EXPECT_TRUE(s.manager->OnCollectClick());
  EXPECT_FALSE(s.prompt->IsEnter);
  PortalOf(s.engine.Services()).game = nullptr;
}

TEST_F(UIManagerLogin, LoggingOutGoesHomeForgetsTheUserAndShowsThePrompt) {
  PortalOf(s.engine.Services()).game = &game;
  LogIn();
  // Home lies at the bottom with two pages above it, so going home has to remove both User and
  // Films.
  s.Push({s.AddPanel("Home"), s.AddPanel("Films"), s.AddPanel("User")});
  s.manager->OnEixtUser();
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  EXPECT_FALSE(game.IsLogined());
  EXPECT_FALSE(folder.store->HasKey(game.UserKey())) << "the stored token is gone";
  EXPECT_TRUE(s.prompt->IsEnter);
  EXPECT_TRUE(FormShown());
  PortalOf(s.engine.Services()).game = nullptr;
}

TEST_F(UIManagerLogin, TheUserCentresNamesGoToTheUserAreaAndWithoutOneOpenNothing) {
  struct Recorder : UserOperations {
    std::vector<std::string> calls;
    void ShowUserPanel() override { calls.push_back("user"); }
    void ShowUserRecordPanel() override { calls.push_back("history"); }
    void ShowUserCollectPanel() override { calls.push_back("favourites"); }
    void ShowSettingPanel() override { calls.push_back("settings"); }
    void ShowTeachPanel() override { calls.push_back("teaching"); }
  } user;
  s.Push({s.AddPanel("Home")});
  auto openAll = [this] {
    s.manager->ShowUserPanel();
    s.manager->ShowUserRecordPanel();
    s.manager->ShowUserCollectPanel();
    s.manager->ShowSettingPanel();
    s.manager->ShowTeachPanel();
  };
  openAll();  // no area yet: logged, nothing opens
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  EXPECT_FALSE(s.prompt->IsEnter);
  // Names the user area alone and leaves the others at their defaults.
  s.manager->SetAreaOperations({.user = &user});
  openAll();
  EXPECT_EQ(user.calls, (Names{"user", "history", "favourites", "settings", "teaching"}));
  EXPECT_EQ(s.StackNames(), (Names{"Home"})) << "the stack itself opens none of them";
  // `user` is a local of this test while the shell lives on in the fixture, so the manager must
  // let go of the pointer before the test returns.
  s.manager->SetAreaOperations({});
}

}  // namespace
}  // namespace mirel::testing
