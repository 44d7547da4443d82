// The login prompt, log-out and the login-gated openers of the panel stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/GameManager.h"
#include "core/GameManagerHooks.h"
#include "platform/prefs/PreferenceStore.h"
#include "ShellStack.h"

namespace mirel::testing {
namespace {

using Names = std::vector<std::string>;

// A preference store in a folder of its own, removed afterwards.
class StoreFolder {
 public:
  StoreFolder() {
    std::random_device rd;
    // A random suffix keeps test processes that run at the same time out of each other's folder.
    path_ = std::filesystem::temp_directory_path() / ("mirel-shell-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    store = PreferenceStore::Open(path_ / "p.db").store;
  }
  ~StoreFolder() {
    // The database is closed first, because its file lies in the folder removed next. The error
    // code overload keeps a failed removal from throwing out of the destructor.
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::unique_ptr<PreferenceStore> store;

 private:
  std::filesystem::path path_;
};

// Member order matters: the central object is built on the folder's store, so the folder comes
// first and is destroyed last.
class UIManagerLogin : public ::testing::Test {
 protected:
  void LogIn() {
    // A login has two halves, the user in memory and the token under the user's key in the store.
    // Both are set, so the log-out test can check that both go.
    game.M_User = UserInfo{.M_Id = "7", .M_Name = "li", .M_Tel = "138", .M_Icon = "", .M_Token = "t"};
    folder.store->SetString(game.UserKey(), "t");
  }
  bool FormShown() { return s.pad->LoginPanel->ActiveSelf(); }

  StoreFolder folder;
  GameManager game{*folder.store};
  ShellStack s;
};

TEST_F(UIManagerLogin, ThePromptShowsOnTheGlassesAndTheFormOnThePhoneAndBothCloseAgain) {
  struct Case {
    const char* name;
    std::function<void()> close;
  } cases[] = {{"cancel", [this] { s.manager->OnLoginCancelClick(); }},
               {"success", [this] { s.manager->OnLoginSuccess(); }}};
  // Both cases use the same stack, so the second round also proves that the prompt opens again
  // after a cancel.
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
  // 30 frames, enough for the opening zoom to reach full size. The next line makes sure of it, or
  // the final check would mean nothing.
  s.Run(0.5f);
  ASSERT_EQ(s.prompt->GetNode().localScale.x, 1.0f);
  s.manager->ShowLoginPanel();
  // No frame runs after the second call, so a zoom that started over would still show its small
  // starting scale here.
  EXPECT_EQ(s.prompt->GetNode().localScale.x, 1.0f) << "no second zoom from nothing";
}

TEST_F(UIManagerLogin, TheCentralObjectsHooksReachTheStack) {
  GameManagerFunctionHooks hooks;
  // Takes no stack as argument, so the hooks have to find the live one by themselves.
  UIManager::FillGameManagerHooks(hooks);
  hooks.ShowLoginPanel();
  EXPECT_TRUE(s.prompt->IsEnter);
  hooks.OnLoginSuccess();
  EXPECT_FALSE(s.prompt->IsEnter);
  EXPECT_FALSE(FormShown());
}

TEST_F(UIManagerLogin, LoginGatedOpenersAskForALoginFirst) {
  // Nobody logs in here. Both pages exist and are assigned, so only the missing login can keep
  // them off the stack.
  auto* user = s.AddPanel("User");
  auto* history = s.AddPanel("History");
  s.manager->userPanel = user;
  s.manager->M_UserRecordPanel = history;
  s.Push({s.AddPanel("Home")});
  struct Case {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"user", [&] { s.manager->ShowUserPanel(); }},
      {"history", [&] { s.manager->ShowUserRecordPanel(); }},
      {"favourite", [&] { EXPECT_FALSE(s.manager->OnCollectClick()); }},
  };
  for (const Case& c : cases) {
    c.open();
    EXPECT_TRUE(s.prompt->IsEnter) << c.name;
    EXPECT_EQ(s.StackNames(), (Names{"Home"})) << c.name;
    // Closes the prompt again; otherwise the next case would find it open from this one and pass
    // without asking.
    s.manager->OnLoginCancelClick();
  }
}

TEST_F(UIManagerLogin, TheUserPageOpensWithTheUserAndLogsOutToThePrompt) {
  auto* user = s.AddPanel("User");
  s.manager->userPanel = user;
  std::function<void()> logOut;
  std::string shownName;
  // Takes the log-out action out of the opener, so the test can call it later, as the page would.
  s.manager->openers.InitUserPanel = [&](UI_BasePanel& page, const UserInfo& who, std::function<void()> out) {
    EXPECT_EQ(&page, user);
    shownName = who.M_Name;
    logOut = std::move(out);
  };
  LogIn();
  // Two pages lie below the user page, so log-out is seen to clear back to Home and not merely pop
  // one page.
  s.Push({s.AddPanel("Home"), s.AddPanel("Films")});
  EXPECT_TRUE(s.manager->OnCollectClick());
  s.manager->ShowUserPanel();
  EXPECT_EQ(shownName, "li");
  EXPECT_EQ(s.StackNames(), (Names{"Home", "Films", "User"}));
  ASSERT_TRUE(logOut);
  logOut();
  EXPECT_EQ(s.StackNames(), (Names{"Home"}));
  EXPECT_FALSE(game.IsLogined());
  EXPECT_FALSE(folder.store->HasKey(game.UserKey())) << "the stored token is gone";
  EXPECT_TRUE(s.prompt->IsEnter);
  EXPECT_TRUE(FormShown());
}

TEST_F(UIManagerLogin, TheHistoryPageIsPreparedThenPushedForALoggedInUser) {
  auto* history = s.AddPanel("History");
  s.manager->M_UserRecordPanel = history;
  int prepared = 0;
  // Called while the page is still off the stack; the counter below shows that it ran exactly
  // once.
  s.manager->openers.InitUserRecordPanel = [&](UI_BasePanel& page) {
    EXPECT_EQ(&page, history);
    EXPECT_FALSE(page.IsEnter) << "prepared before it is shown";
    ++prepared;
  };
  LogIn();
  s.Push({s.AddPanel("Home")});
  s.manager->ShowUserRecordPanel();
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(s.StackNames(), (Names{"Home", "History"}));
}

}  // namespace
}  // namespace mirel::testing
