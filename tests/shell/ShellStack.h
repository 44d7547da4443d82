#pragma once
// A small portal for the panel-stack tests: an engine on a manual clock, the raycaster, the
// stack with a recording host, the return menu and the login prompt from the page table, a
// touchpad screen with a login form, a status bar and pages that write what happens to them
// into one journal.

#include <memory>
#include <string>
#include <vector>

#include "input/MirelRaycaster.h"
#include "input/UI_TouchPad.h"
#include "platform/engine/Engine.h"
#include "platform/image/NamedPictures.h"
#include "platform/scene/LayoutLoader.h"
#include "shell/ShellHost.h"
#include "app/PortalPages.h"
#include "shell/PageLoader.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"
#include "shell/UI_ReturnPanel.h"

namespace mirel::testing {

class RecordingPanel : public UI_BasePanel {
  MIREL_BEHAVIOUR(RecordingPanel)
 public:
  std::vector<std::string>* journal = nullptr;
  Node* statusBar = nullptr;  // noted at exit, to tell the order of status bar and pop
  int returnClicks = 0;
  bool statusBarShownAtExit = false;

  void OnEnter() override {
    if (journal) journal->push_back(PanelName() + ".enter");
    UI_BasePanel::OnEnter();
  }
  void OnExit() override {
    if (journal) journal->push_back(PanelName() + ".exit");
    if (statusBar) statusBarShownAtExit = statusBar->ActiveSelf();
    UI_BasePanel::OnExit();
  }
  void OnReturnClick() override {
    ++returnClicks;
    if (journal) journal->push_back(PanelName() + ".return");
  }
};

struct RecordingHost : ShellHost {
  int returns = 0, clears = 0, vibrations = 0, portraits = 0, screenOn = 0;
  void OnReturnClick() override { ++returns; }
  void ClearVideoUrlCallback() override { ++clears; }
  void createVibration() override { ++vibrations; }
  void SetPortraitOrientation() override { ++portraits; }
  void KeepScreenOn() override { ++screenOn; }
};

struct PanelSetup {
  int level = -1;
  bool hidelast = true;
  bool fullScreen = false;
  bool autoDestroy = false;
  bool lockReturn = false;
};

class ShellStack {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  ShellStack() {
    Node& glasses = Scene().Root(Canvas::Glasses);
    Node& phone = Scene().Root(Canvas::Phone);
    raycaster = Node::Create("Raycaster", &glasses)->AddComponent<MirelRaycaster>();
    Node* ui = Node::Create("UIRoot", &glasses);
    pages = Node::Create("Pages", ui);
    statusBar = Node::Create("TopUI", ui);

    Node* padNode = Node::Create("TouchPad", &phone);
    Node* form = Node::Create("LoginForm", padNode);
    form->SetActive(false);
    pad = padNode->AddComponent<UI_TouchPad>();
    pad->LoginPanel = NodeRef(form);
    padNode->SetActive(false);

    manager = ui->AddComponent<UIManager>();
    // The portal's own rows of the page table, loaded as the portal loads them.
    loader.SetParents(pages, ui);
    manager->SetPages(&loader);
    prompt = loader.Load("login_prompt", manager);
    loader.Load("return_menu", manager);
    menu = manager->M_ReturnPanel.Get();
    manager->SetHost(&host);
    manager->TopUI = NodeRef(statusBar);
    manager->M_TouchPad = pad;
    manager->Root_NormalPanel = NodeRef(pages);
    engine.Step(kFrame);
  }

  mirel::Scene& Scene() { return engine.GetScene(); }

  RecordingPanel* AddPanel(const std::string& name, PanelSetup setup = {}) {
    Node* node = Node::Create(name, pages);
    node->SetActive(false);
    auto* p = node->AddComponent<RecordingPanel>();
    p->journal = &journal;
    p->statusBar = statusBar;
    p->M_Index = setup.level;
    p->Hidelast = setup.hidelast;
    p->IsFullScreen = setup.fullScreen;
    p->AutoDestory = setup.autoDestroy;
    p->LockReturn = setup.lockReturn;
    return p;
  }

  // Pushes the panels in order, then forgets what the journal recorded so far.
  void Push(std::initializer_list<UI_BasePanel*> panels) {
    for (UI_BasePanel* p : panels) manager->ShowPanel(p);
    journal.clear();
  }

  std::vector<std::string> StackNames() {
    std::vector<std::string> names;
    for (auto& p : manager->panelStack())
      if (p) names.push_back(p->PanelName());
    return names;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
  }
  // Steps whole frames until `seconds` have passed (rounded to the nearest frame).
  void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  Engine engine;
  NamedPictures pictures{{MIREL_ASSETS_DIR}};
  PageLoader loader{PortalPages(), MIREL_ASSETS_DIR "/layouts",
                    [this](const std::string& name) { return pictures.Find(name); }};
  RecordingHost host;
  std::vector<std::string> journal;
  MirelRaycaster* raycaster = nullptr;
  UIManager* manager = nullptr;
  UI_ReturnPanel* menu = nullptr;
  UI_BasePanel* prompt = nullptr;
  UI_TouchPad* pad = nullptr;
  Node* pages = nullptr;
  Node* statusBar = nullptr;
};

}  // namespace mirel::testing
