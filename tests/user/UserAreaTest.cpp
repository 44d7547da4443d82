// The user area: the user and history pages behind the login, the favourites, settings and
// teaching pages by their rows (a notice while a row is missing), the teaching page's return
// first, and the phone's login form as the portal reaches it through the area.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Text.h"
#include "shell/PageLoader.h"
#include "shell/ShellBehaviours.h"
#include "shell/UIManager.h"
#include "user/UserArea.h"
#include "user/UserBehaviours.h"

namespace mirel {
namespace {

const std::filesystem::path kLayouts = std::filesystem::path(MIREL_ASSETS_DIR) / "layouts";

// A stack with the login prompt and, when `withPages`, a plain stand-in page on each of the user
// centre's rows; the central object with a preference store in a folder of its own.
class UserCentre {
 public:
  // Builds from the bottom up: store, central object, page table, stack, then the area in both the
  // context and the stack. Home must be loaded by LoadKept before ShowPanel can put it on the
  // stack. The checks look at which page is on top, not at its content, so one layout serves every
  // row.
  explicit UserCentre(bool withPages) {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("mirel-user-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    prefs = PreferenceStore::Open(folder_ / "p.db").store;
    game = std::make_unique<GameManager>(*prefs);
    PageTable table = {{"login_prompt", "shell/login_prompt", "tipLoginPanel", PageLifetime::Kept, "UI_BasePanel",
                        RegisterShellBehaviours, PageLayer::Overlay},
                       {"home", "shell/login_prompt", "", PageLifetime::Kept, "UI_BasePanel", RegisterShellBehaviours}};
    if (withPages)
      for (const char* id : {kPageUser, kPageUserHistory, kPageUserFavourites, kPageSettings, kPageTeaching})
        table.push_back({id, "shell/login_prompt", "", PageLifetime::DestroyedOnPop, "UI_BasePanel", RegisterShellBehaviours});
    loader = std::make_unique<PageLoader>(std::move(table), kLayouts);
    Node* ui = Node::Create("UIRoot", &engine.GetScene().Root(Canvas::Glasses));
    Node* pages = Node::Create("Pages", ui);
    stack = ui->AddComponent<UIManager>();
    loader->SetParents(pages, ui);
    stack->SetPages(loader.get());
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a constructor.
    EXPECT_TRUE(loader->LoadKept(stack));
    PortalContext& portal = PortalOf(engine.Services());
    portal.game = game.get();
    portal.SetArea(&area);
    stack->SetAreaOperations({.user = &area});
    stack->ShowPanel(loader->Loaded("home"));
    engine.Step(1.0f / 60);
  }
  // The context drops its pointers before their objects go. `game` was built on `*prefs`, so it
  // goes first, and the store is released before its folder is deleted. The error code keeps a
  // failed removal from throwing out of the destructor.
  ~UserCentre() {
    PortalOf(engine.Services()).game = nullptr;
    PortalOf(engine.Services()).SetArea<UserArea>(nullptr);
    game.reset();
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Writes the user straight into the central object, with no form or request involved.
  void LogIn() { game->M_User = UserInfo{.M_Id = "7", .M_Name = "li", .M_Tel = "138", .M_Icon = "", .M_Token = "t"}; }
  // The row id of the page on top.
  std::string Top() {
    for (const char* id : {"home", kPageUser, kPageUserHistory, kPageUserFavourites, kPageSettings, kPageTeaching})
      if (UI_BasePanel* page = loader->Loaded(id); page && page == stack->Top()) return id;
    return stack->Top() ? "another page" : "";
  }
  bool PromptShown() { return stack->LoginPromptShown(); }

  // Comes first because `area` is built from its services; members are destroyed in reverse order,
  // so the engine outlives the rest.
  Engine engine;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<GameManager> game;
  std::unique_ptr<PageLoader> loader;
  UIManager* stack = nullptr;
  UserArea area{PortalOf(engine.Services())};

 private:
  std::filesystem::path folder_;
};

// One way into a page. The member pointer lets one loop call different methods of the stack;
// `notice` is the text expected when the page has no row, and `needsLogin` says whether a
// logged-out user gets the prompt instead.
struct Opener {
  const char* name;
  void (UIManager::*open)();
  const char* page;
  const char* notice;
  bool needsLogin;
};
const Opener kOpeners[] = {
    {"user", &UIManager::ShowUserPanel, kPageUser, "用户中心暂未开放", true},
    {"history", &UIManager::ShowUserRecordPanel, kPageUserHistory, "观看记录暂未开放", true},
    {"favourites", &UIManager::ShowUserCollectPanel, kPageUserFavourites, "我的收藏暂未开放", false},
    {"settings", &UIManager::ShowSettingPanel, kPageSettings, "设置暂未开放", false},
};

TEST(UserArea, TheUserAndHistoryPagesAskForALoginAndTheOthersOpenAtOnce) {
  UserCentre c(true);
  for (const Opener& o : kOpeners) {
    (c.stack->*o.open)();
    EXPECT_EQ(c.PromptShown(), o.needsLogin) << o.name;
    EXPECT_EQ(c.Top(), o.needsLogin ? "home" : o.page) << o.name;
    // Both calls run for every opener, whether the prompt or the page came up, so the next one
    // starts from home.
    c.stack->OnLoginCancelClick();
    c.stack->OnHomeClick();
  }
  c.LogIn();
  for (const Opener& o : kOpeners) {
    (c.stack->*o.open)();
    EXPECT_FALSE(c.PromptShown()) << o.name;
    EXPECT_EQ(c.Top(), o.page) << o.name;
    c.stack->OnHomeClick();
  }
}

TEST(UserArea, APageNotOnTheTableYetAnswersWithItsNotice) {
  UserCentre c(false);
  // Logged in first, or the user and history pages would ask for a login instead of showing their
  // notice.
  c.LogIn();
  for (const Opener& o : kOpeners) {
    (c.stack->*o.open)();
    EXPECT_EQ(c.stack->NoticeShown(), o.notice) << o.name;
    EXPECT_EQ(c.Top(), "home") << o.name;
  }
  c.stack->ShowTeachPanel();
  EXPECT_EQ(c.stack->NoticeShown(), "使用教程暂未开放");
}

TEST(UserArea, TheTeachingPageReplacesTheTopPageWithAReturnFirst) {
  UserCentre c(true);
  c.stack->ShowSettingPanel();
  ASSERT_EQ(c.Top(), kPageSettings);
  c.stack->ShowTeachPanel();
  EXPECT_EQ(c.Top(), kPageTeaching);
  // Home and the teaching page. Had teaching been pushed over settings, the count would be 3.
  EXPECT_EQ(c.stack->StackCount(), 2) << "the settings page went first";
}

TEST(UserArea, TheServersRefusalReachesTheLoginFormThroughTheArea) {
  UserCentre c(false);
  c.area.ShowLoginError("验证码错误");  // no form yet: logged, nothing else
  // The behaviours are registered before the layout that uses them is loaded.
  RegisterUserBehaviours();
  LayoutResult layout = LoadLayoutAsset(kLayouts, "phone/login_form", &c.engine.GetScene().Root(Canvas::Phone));
  ASSERT_TRUE(layout);
  layout.root->SetActive(true);  // shown as when a login is needed
  // The form wakes and registers within this frame; until then the area has no form to return.
  c.engine.Step(1.0f / 60);
  UI_LoginPanel* form = c.area.LoginForm();
  ASSERT_NE(form, nullptr) << "the form registers with the area when it wakes";
  c.area.ShowLoginError("验证码错误");
  ASSERT_NE(form->errorTex.Get(), nullptr);
  EXPECT_TRUE(form->errorTex->GetNode().ActiveSelf());
  EXPECT_EQ(form->errorTex->text, "验证码错误");
  // `form` dangles once the node is gone, so only the area is asked after this.
  layout.root->Destroy();
  c.engine.Step(1.0f / 60);
  EXPECT_EQ(c.area.LoginForm(), nullptr) << "a form that went is forgotten";
}

}  // namespace
}  // namespace mirel
