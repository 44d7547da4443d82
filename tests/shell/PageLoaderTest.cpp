// The page table and its loader: every row of the portal's table loads hidden with its behaviour
// and readable texts and lands in its stack field; the overlays open over the pages; a row that
// cannot be loaded leaves nothing behind; pages destroyed on pop load afresh on each opening.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/PortalPages.h"
#include "controls/Mirel_Button.h"
#include "platform/scene/LayoutGroup.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "shell/PageLoader.h"
#include "shell/ShellBehaviours.h"
#include "shell/UIManager.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel {
namespace {

constexpr const char* kLayouts = MIREL_ASSETS_DIR "/layouts";

struct Stage {
  Scene scene;
  Node* ui = scene.CreateNode("UIRoot", &scene.Root(Canvas::Glasses));
  Node* pages = Node::Create("Pages", ui);
  UIManager* manager = ui->AddComponent<UIManager>();
};

TEST(PageTable, EveryKeptPageLoadsHiddenWithItsBehaviourReadableTextsAndItsStackField) {
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  loader.SetParents(s.pages, s.ui);
  ASSERT_TRUE(loader.LoadKept(s.manager));
  const BehaviourClass* stack = BehaviourRegistry::Instance().Find("UIManager");
  ASSERT_NE(stack, nullptr);
  for (const PageRow& row : PortalPages()) {
    // Rows loaded on opening are loaded here to be looked at too.
    UI_BasePanel* page = row.lifetime == PageLifetime::Kept ? loader.Loaded(row.id) : loader.Load(row.id, s.manager);
    ASSERT_NE(page, nullptr) << row.id;
    EXPECT_EQ(page->ClassName(), row.behaviour) << row.id;
    EXPECT_FALSE(page->GetNode().ActiveSelf()) << row.id << " starts hidden";
    EXPECT_EQ(page->GetNode().Parent(), row.layer == PageLayer::Overlay ? s.ui : s.pages) << row.id;
    EXPECT_EQ(page->AutoDestory, row.lifetime == PageLifetime::DestroyedOnPop) << row.id;
    auto texts = page->GetNode().GetComponentsInChildren<Text>(Inactive::Include);
    EXPECT_FALSE(texts.empty()) << row.id;
    for (Text* t : texts) EXPECT_GE(t->fontSize, 28) << row.id << ": " << t->GetNode().Path();
    // A focused button drawn on top moves to the end of its siblings; inside a layout group that
    // would reorder the row under the highlight.
    for (Mirel_Button* b : page->GetNode().GetComponentsInChildren<Mirel_Button>(Inactive::Include)) {
      const Node* parent = b->GetNode().Parent();
      EXPECT_FALSE(b->AutoOnTop && parent && parent->GetComponent<LayoutGroup>())
          << row.id << ": " << b->GetNode().Path() << " moves within its laid-out row when focused";
    }
    if (!row.field.empty()) {
      ASSERT_NE(stack->FindField(row.field), nullptr) << row.id << ": " << row.field;
    }
  }
  EXPECT_EQ(s.manager->mainPanel.Get(), loader.Loaded("home"));
  EXPECT_EQ(s.manager->tipLoginPanel.Get(), loader.Loaded("login_prompt"));
  EXPECT_EQ(static_cast<UI_BasePanel*>(s.manager->M_ReturnPanel.Get()), loader.Loaded("return_menu"));
}

TEST(PageTable, TheReturnMenuNamesAllItsParts) {
  RegisterShellBehaviours();
  Scene scene;
  LayoutResult layout = LoadLayoutAsset(kLayouts, "shell/return_menu", &scene.Root(Canvas::Glasses));
  ASSERT_TRUE(layout.ok);
  auto* menu = layout.root->GetComponent<UI_ReturnPanel>();
  ASSERT_NE(menu, nullptr);
  for (const NodeRef* ref : {&menu->cancel_A, &menu->return_A, &menu->home_A, &menu->HomeRoot, &menu->ReturnRoot})
    EXPECT_TRUE(*ref);
  ASSERT_TRUE(menu->RootMask);
  EXPECT_EQ(menu->RootMask->type, ImageType::Filled);
  EXPECT_EQ(menu->RootMask->fillMethod, FillMethod::Radial360);
  EXPECT_TRUE(menu->return_A->IsDescendantOf(*menu->ReturnRoot));
  EXPECT_TRUE(menu->home_A->IsDescendantOf(*menu->HomeRoot));
}

TEST(PageTable, BothOverlaysOpenOverThePagesAddedAfterThem) {
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  loader.SetParents(s.pages, s.ui);
  s.manager->SetPages(&loader);  // the stack reaches the overlays by their rows
  ASSERT_NE(loader.Load("login_prompt", s.manager), nullptr);
  ASSERT_NE(loader.Load("return_menu", s.manager), nullptr);
  Node* page = Node::Create("LatePage", s.ui);  // a page added after the overlays
  s.manager->ShowLoginPanel();
  EXPECT_GT(s.manager->tipLoginPanel->GetNode().GetSiblingIndex(), page->GetSiblingIndex());
  s.manager->ShowReturnPanel();
  EXPECT_EQ(s.manager->M_ReturnPanel->GetNode().GetSiblingIndex(), s.ui->ChildCount() - 1);
}

// Rows that cannot be loaded: each is one error naming the row, and nothing stays on screen.
TEST(PageTable, ARowThatCannotLoadLeavesNothingBehind) {
  struct Case {
    const char* what;
    PageRow row;
    const char* layouts;
  } cases[] = {
      {"missing layouts folder", {"menu", "shell/return_menu", "M_ReturnPanel"}, "/nonexistent/layouts"},
      {"layout outside the folder", {"menu", "../shell/return_menu", "M_ReturnPanel"}, kLayouts},
      {"another behaviour on the root",
       {"menu", "shell/login_prompt", "tipLoginPanel", PageLifetime::Kept, "UI_ReturnPanel", RegisterShellBehaviours},
       kLayouts},
      {"no such stack field",
       {"menu", "shell/login_prompt", "noSuchField", PageLifetime::Kept, "UI_BasePanel", RegisterShellBehaviours},
       kLayouts},
      {"a field of another class",
       {"menu", "shell/login_prompt", "M_ReturnPanel", PageLifetime::Kept, "UI_BasePanel", RegisterShellBehaviours},
       kLayouts},
  };
  for (const Case& c : cases) {
    Stage s;
    PageLoader loader({c.row}, c.layouts);
    loader.SetParents(s.pages, s.ui);
    EXPECT_EQ(loader.Load("menu", s.manager), nullptr) << c.what;
    EXPECT_FALSE(loader.LoadKept(s.manager)) << c.what;
    s.scene.FlushDestroyed();
    EXPECT_EQ(s.pages->ChildCount(), 0) << c.what;
    EXPECT_EQ(s.ui->ChildCount(), 1) << c.what << ": only the pages' parent";
    EXPECT_FALSE(s.manager->M_ReturnPanel) << c.what;
    EXPECT_EQ(loader.Loaded("menu"), nullptr) << c.what;
  }
  Stage s;
  PageLoader loader(PortalPages(), kLayouts);
  EXPECT_EQ(loader.Load("nope", s.manager), nullptr) << "no parents and no such row";
}

// A page destroyed on pop: OpenPage loads a fresh copy each time, popping destroys it.
TEST(PageTable, APageDestroyedOnPopLoadsAfreshOnEachOpening) {
  Engine engine;
  Node* ui = Node::Create("UIRoot", &engine.GetScene().Root(Canvas::Glasses));
  Node* pages = Node::Create("Pages", ui);
  auto* manager = ui->AddComponent<UIManager>();
  PageTable table = PortalPages();
  table.push_back({"prompt_page", "shell/login_prompt", "M_MovieScreen", PageLifetime::DestroyedOnPop, "UI_BasePanel",
                   RegisterShellBehaviours});
  PageLoader loader(table, kLayouts);
  loader.SetParents(pages, ui);
  manager->SetPages(&loader);
  ASSERT_TRUE(loader.LoadKept(manager));
  EXPECT_EQ(loader.Loaded("prompt_page"), nullptr) << "not loaded before it is opened";

  UI_BasePanel* first = manager->OpenPage("prompt_page");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->AutoDestory);
  EXPECT_TRUE(first->IsEnter);
  EXPECT_EQ(manager->M_MovieScreen.Get(), first);
  EXPECT_EQ(manager->Top(), first);
  EXPECT_EQ(manager->OpenPage("prompt_page"), first) << "an open copy is not loaded twice";
  EXPECT_EQ(manager->StackCount(), 1);
  Weak<UI_BasePanel> gone(first);
  manager->PopPanel();
  engine.Step(1.0f / 60);
  EXPECT_FALSE(gone) << "destroyed on pop";

  UI_BasePanel* second = manager->OpenPage("prompt_page");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(manager->Top(), second);
  int keptPages = 0;
  for (const PageRow& row : PortalPages())
    if (row.lifetime == PageLifetime::Kept && row.layer == PageLayer::Pages) ++keptPages;
  EXPECT_EQ(pages->ChildCount(), keptPages + 1) << "the kept pages and one copy at a time";

  // A kept page is pushed as loaded, not loaded again.
  UI_BasePanel* home = loader.Loaded("home");
  EXPECT_EQ(manager->OpenPage("home"), home);
  EXPECT_EQ(manager->OpenPage("no_such_page"), nullptr);
}

// A row loaded on demand once per instance key (the hot list once per ordering): not loaded at
// start-up, each key its own page, each kept.
TEST(PageTable, AnOnDemandRowLoadsOnePagePerKeyAndKeepsThem) {
  Engine engine;
  Node* ui = Node::Create("UIRoot", &engine.GetScene().Root(Canvas::Glasses));
  Node* pages = Node::Create("Pages", ui);
  PageTable table = {{"per_key", "shell/login_prompt", "", PageLifetime::OnDemand, "UI_BasePanel", RegisterShellBehaviours}};
  PageLoader loader(table, kLayouts);
  loader.SetParents(pages, ui);
  ASSERT_TRUE(loader.LoadKept(nullptr));
  EXPECT_EQ(pages->ChildCount(), 0) << "not loaded at start-up";
  UI_BasePanel* four = loader.Load("per_key", nullptr, "4");
  UI_BasePanel* five = loader.Load("per_key", nullptr, "5");
  ASSERT_NE(four, nullptr);
  ASSERT_NE(five, nullptr);
  EXPECT_NE(four, five);
  EXPECT_FALSE(four->AutoDestory) << "kept";
  EXPECT_EQ(loader.Loaded("per_key", "4"), four);
  EXPECT_EQ(loader.Loaded("per_key", "5"), five);
  EXPECT_EQ(loader.Loaded("per_key"), nullptr) << "no instance without a key yet";
}

}  // namespace
}  // namespace mirel
