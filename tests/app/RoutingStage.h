#pragma once
// A small portal for the content routing tests: the reference server on loopback, the portal's
// HTTP client pumped in the engine's completion phase, the panel stack with the portal's routes,
// areas and registry slots, and a test page table of small fake pages, one per interface routing hands
// data through. Every fake writes what routing gave it into one journal ("film_detail.Init 星河远航").
// A row can be left out of the table, to see what a selection does while its page is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/PortalPages.h"
#include "app/PortalAreas.h"
#include "app/PortalRoutes.h"
#include "apps/AppsArea.h"
#include "reading/ReadingArea.h"
#include "search/SearchArea.h"
#include "core/PortalContext.h"
#include "platform/image/NamedPictures.h"
#include "core/CallBackMgr.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "ktv/KtvArea.h"
#include "ktv/UI_KtvPanel.h"
#include "platform/engine/Engine.h"
#include "platform/http/CurlTransport.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/BehaviourRegistry.h"
#include "server/ServerFixture.h"
#include "services/Data_APP.h"
#include "services/Data_AssetKind.h"
#include "services/Data_Film.h"
#include "services/Data_Ktv.h"
#include "services/Data_Read.h"
#include "services/Data_Special.h"
#include "shell/PageLoader.h"
#include "shell/RouteTargets.h"
#include "shell/ShellHost.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"
#include "support/StepUntil.h"

namespace mirel::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
inline void Note(const UI_BasePanel& page, const std::string& what) { Journal().push_back(page.PanelName() + "." + what); }

#define MIREL_FAKE_PAGE(Class, Target)  \
  class Class : public UI_BasePanel, public Target { \
    MIREL_BEHAVIOUR(Class)              \
   public:                              \
    static void DeclareFields(Fields<Class>) {}

MIREL_FAKE_PAGE(FakeCategoryList, CategoryListTarget)
  AssetType kind = AssetType::Null;
  void SetKind(AssetType k) override { kind = k; Note(*this, "SetKind " + AssetTypeName(k)); }
  // Like the real page: the first category is chosen at once.
  void CreatTypeBtn(const std::vector<Data_AssetKindPtr>& kinds) override {
    Note(*this, "CreatTypeBtn " + std::to_string(kinds.size()));
    if (!kinds.empty()) CallBackMgr::Invoke(CallBackMgr::OnAssetTypeClick, "OnAssetTypeClick", kind, kinds[0]->M_TargetId);
  }
  void CreatAreaItem(const std::optional<std::vector<Data_AssetKindPtr>>& kinds) override {
    Note(*this, "CreatAreaItem " + (kinds ? std::to_string(kinds->size()) : std::string("null")));
  }
  void Init(const std::optional<BaseAssetList>& assets) override {
    Note(*this, "Init " + (assets ? std::to_string(assets->size()) : std::string("null")));
  }
};
MIREL_FAKE_PAGE(FakeHotList, HotListTarget)
  void SetOrdering(ActiveType o) override { Note(*this, "SetOrdering " + ActiveTypeName(o)); }
  void SetTitle(const std::string& t) override { Note(*this, "SetTitle " + t); }
  void SetTypes(const std::vector<Data_AssetKindPtr>& k) override { Note(*this, "SetTypes " + std::to_string(k.size())); }
  void ResetContent(const BaseAssetList& a) override { Note(*this, "ResetContent " + std::to_string(a.size())); }
};
MIREL_FAKE_PAGE(FakeFreeZone, FreeZoneTarget)
  void LoadDefault(AssetType k, ActiveType z) override { Note(*this, "LoadDefault " + AssetTypeName(k) + " " + ActiveTypeName(z)); }
  void SetTitle(const std::string& t) override { Note(*this, "SetTitle " + t); }
};
MIREL_FAKE_PAGE(FakeTopic, TopicTarget)
  void Init(const Data_SpecialPtr& t) override { Note(*this, "Init " + std::to_string(t->M_Contents.size())); }
};
MIREL_FAKE_PAGE(FakeTopicEntry, TopicEntryTarget)
  void Init() override { Note(*this, "Init"); }
};
MIREL_FAKE_PAGE(FakeFilmDetail, FilmDetailTarget)
  void Init(const Data_FilmPtr& f, int history) override { Note(*this, "Init " + f->Name + " " + std::to_string(history)); }
  void SetSimilarity(const BaseAssetList& a) override { Note(*this, "SetSimilarity " + std::to_string(a.size())); }
};
MIREL_FAKE_PAGE(FakeMovieScreen, MovieScreenTarget)
  RecordFilmAction record;
  void PlayFilm(const Data_FilmPtr& f, int i, RecordFilmAction r) override {
    record = std::move(r);
    Note(*this, "PlayFilm " + f->Name + " " + std::to_string(i));
  }
  void OnFullScreenClick(const Data_FilmPtr& f, int i, const std::string& url, RecordFilmAction r) override {
    record = std::move(r);
    Note(*this, "OnFullScreenClick " + f->Name + " " + std::to_string(i) + " " + url);
  }
  void PlayUrl(const std::string& url) override { Note(*this, "PlayUrl " + url); }
  void PlayKtv(const Data_KtvPtr& s) override { Note(*this, "PlayKtv " + s->Name); }
  void WebViewOpen(const std::string& url) override { Note(*this, "WebViewOpen " + url); }
};
MIREL_FAKE_PAGE(FakeError, ErrorPageTarget)
  std::function<void()> download;
  void Init(const std::string& m, std::function<void()> d) override {
    download = std::move(d);
    Note(*this, "Init " + m);
  }
};
MIREL_FAKE_PAGE(FakeReadDetail, ReadDetailTarget)
  void Init(const Data_ReadPtr& r, int history) override { Note(*this, "Init " + r->Name + " " + std::to_string(history)); }
  void SetSimilarity(const BaseAssetList& a) override { Note(*this, "SetSimilarity " + std::to_string(a.size())); }
};
MIREL_FAKE_PAGE(FakeReader, ReaderTarget)
  void Init(const Data_ReadPtr& r, int chapter) override { Note(*this, "Init " + r->Name + " " + std::to_string(chapter)); }
};
MIREL_FAKE_PAGE(FakeAppDetail, AppDetailTarget)
  std::function<void(const Data_APPPtr&)> start;
  void Init(const Data_APPPtr& a, std::function<void(const Data_APPPtr&)> s) override {
    start = std::move(s);
    Note(*this, "Init " + a->name);
  }
  void SetSimilarity(const BaseAssetList& a) override { Note(*this, "SetSimilarity " + std::to_string(a.size())); }
};
MIREL_FAKE_PAGE(FakeSelect, SelectTarget)
  void Init(int kind, const std::string& level, const std::string& two) override {
    Note(*this, "Init " + std::to_string(kind) + " " + level + " " + two);
  }
};
MIREL_FAKE_PAGE(FakeSearch, SearchTarget)
  void ShowDefault() override { Note(*this, "ShowDefault"); }
};
#undef MIREL_FAKE_PAGE

inline void RegisterFakePages() {
  BehaviourRegistry::Register<UI_BasePanel>();
  BehaviourRegistry::Register<FakeCategoryList>();
  BehaviourRegistry::Register<FakeHotList>();
  BehaviourRegistry::Register<FakeFreeZone>();
  BehaviourRegistry::Register<FakeTopic>();
  BehaviourRegistry::Register<FakeTopicEntry>();
  BehaviourRegistry::Register<FakeFilmDetail>();
  BehaviourRegistry::Register<FakeMovieScreen>();
  BehaviourRegistry::Register<FakeError>();
  BehaviourRegistry::Register<FakeReadDetail>();
  BehaviourRegistry::Register<FakeReader>();
  BehaviourRegistry::Register<FakeAppDetail>();
  BehaviourRegistry::Register<FakeSelect>();
  BehaviourRegistry::Register<FakeSearch>();
}

// The host: playable addresses are asked for and answered by the test; the browser and the end
// of the application are recorded.
struct RoutingHost : ShellHost {
  struct Ask {
    TaskOwnerWeak owner;
    std::string fileName, name;
    ShellVideoUrlCallback done;
  };
  std::vector<Ask> asks;
  std::vector<std::string> opened;
  int quits = 0;
  void OnReturnClick() override {}
  // As the host bridge: a pop drops the pending address.
  void ClearVideoUrlCallback() override {
    for (Ask& a : asks) a.done = nullptr;
  }
  void createVibration() override {}
  void SetPortraitOrientation() override {}
  void KeepScreenOn() override {}
  void GetVideoUrl(const TaskOwnerPtr& owner, const std::string& fileName, const std::string& name,
                   ShellVideoUrlCallback done) override {
    asks.push_back({owner, fileName, name, std::move(done)});
  }
  // Answers the last ask as the host would: only while its owner lives and it was not dropped.
  void Answer(const std::string& address) {
    ASSERT_FALSE(asks.empty());
    Ask& a = asks.back();
    if (a.owner.lock() && a.done) a.done(address);
  }
  bool OpenUrl(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  void Quit() override { ++quits; }
};

struct PageSpec {
  const char* id;
  const char* behaviour;
  PageLifetime lifetime;
};

inline const std::vector<PageSpec>& FakePageSpecs() {
  static const std::vector<PageSpec> specs = {
      {"home", "UI_BasePanel", PageLifetime::Kept},
      {kPageFilmList, "FakeCategoryList", PageLifetime::OnDemand},
      {kPageReadList, "FakeCategoryList", PageLifetime::Kept},
      {kPageAppList, "FakeCategoryList", PageLifetime::Kept},
      {kPageKtvList, "FakeCategoryList", PageLifetime::Kept},
      {kPageHotList, "FakeHotList", PageLifetime::OnDemand},
      {kPageFreeZone, "FakeFreeZone", PageLifetime::OnDemand},
      {kPageTopic, "FakeTopic", PageLifetime::DestroyedOnPop},
      {kPageTopicEntry, "FakeTopicEntry", PageLifetime::Kept},
      {kPageFilmDetail, "FakeFilmDetail", PageLifetime::DestroyedOnPop},
      {kPageMovieScreen, "FakeMovieScreen", PageLifetime::Kept},
      {kPageReadDetail, "FakeReadDetail", PageLifetime::DestroyedOnPop},
      {kPageReader, "FakeReader", PageLifetime::Kept},
      {kPageAppDetail, "FakeAppDetail", PageLifetime::DestroyedOnPop},
      {kPageError, "FakeError", PageLifetime::Kept},
      {kPageSearch, "FakeSearch", PageLifetime::Kept},
      {"select_1", "FakeSelect", PageLifetime::Kept},
      {"select_2", "FakeSelect", PageLifetime::Kept},
      {"select_3", "FakeSelect", PageLifetime::Kept},
      {"select_4", "FakeSelect", PageLifetime::Kept},
  };
  return specs;
}

class RoutingStage : public ServerFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // Rows left out of the page table (set before SetUp runs, in the test class's constructor).
  std::set<std::string> missing;

  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  // Rows of the portal's own table to use instead of the fakes of the same ids (their layouts are
  // copied into the test's folder). The karaoke player is always the real page: the karaoke area
  // opens it by its type.
  virtual std::vector<std::string> RealRows() const { return {}; }

  void SetUp() override {
    ServerFixture::SetUp();
    Journal().clear();
    CallBackMgr::ClearAll();
    ProjectConfig::RestoreDefaults();
    ProjectConfigOverrides overrides;
    overrides.server = "http://127.0.0.1:" + std::to_string(Port());
    ASSERT_TRUE(ProjectConfig::ApplyOverrides(overrides).Ok());
    prefs = PreferenceStore::Open(DataDir() / "portal-preferences.db").store;
    http = std::make_unique<HttpUtility>(transport, *prefs);
    pump = engine.AddHook(HookKind::Completion, [this](float) { transport.Pump(); });

    // The fake pages' layouts and the table, in this test's own folder.
    const auto layouts = DataDir() / "layouts";
    std::filesystem::create_directories(layouts / "fake");
    PageTable table;
    for (const PageSpec& spec : FakePageSpecs()) {
      if (missing.count(spec.id)) continue;
      std::ofstream(layouts / "fake" / (std::string(spec.id) + ".json"))
          << R"({"root":{"name":")" << spec.id
          << R"(","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0],"components":[{"type":")" << spec.behaviour
          << R"("}]}})";
      table.push_back({spec.id, std::string("fake/") + spec.id, "", spec.lifetime, spec.behaviour, RegisterFakePages});
    }
    std::vector<std::string> realRows = RealRows();
    realRows.push_back(kPageKtvPlayer);
    for (const std::string& id : realRows) {
      if (missing.count(id)) continue;
      auto real = std::find_if(PortalPages().begin(), PortalPages().end(), [&id](const PageRow& r) { return r.id == id; });
      ASSERT_NE(real, PortalPages().end()) << id;
      std::erase_if(table, [&id](const PageRow& r) { return r.id == id; });
      table.push_back(*real);
      const auto file = std::filesystem::path(real->layout + ".json");
      std::filesystem::create_directories(layouts / file.parent_path());
      std::filesystem::copy_file(std::filesystem::path(MIREL_ASSETS_DIR) / "layouts" / file, layouts / file,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    loader = std::make_unique<PageLoader>(std::move(table), layouts,
                                          [this](const std::string& name) { return pictures.Find(name); });

    Node& glasses = engine.GetScene().Root(Canvas::Glasses);
    // As in the portal: the stack's root and the pages fill the 1920 x 1080 glasses.
    Node* ui = Node::Create("UIRoot", &glasses);
    Node* pages = Node::Create("Pages", ui);
    for (Node* n : {ui, pages}) {
      n->anchorMin = {0, 0};
      n->anchorMax = {1, 1};
      n->sizeDelta = {0, 0};
    }
    manager = ui->AddComponent<UIManager>();
    manager->SetHost(&host);
    manager->Root_NormalPanel = NodeRef(pages);
    loader->SetParents(pages, ui);
    ASSERT_TRUE(loader->LoadKept(manager));
    manager->SetPages(loader.get());
    routes = std::make_unique<PortalRoutes>(*manager);
    areas = std::make_unique<PortalAreas>(PortalOf(engine.Services()), *manager);
    manager->ShowPanel(loader->Loaded("home"));
    engine.Step(kFrame);
    Journal().clear();
  }

  void TearDown() override {
    areas.reset();
    routes.reset();
    if (Node* root = manager ? &manager->GetNode() : nullptr) root->Destroy();
    engine.GetScene().FlushDestroyed();
    engine.RemoveHook(pump);
    http.reset();
    prefs.reset();
    CallBackMgr::ClearAll();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  // The name of the page on top: a fake's id, or the table id of the karaoke player.
  std::string TopName() {
    UI_BasePanel* top = manager->Top();
    if (top && top == loader->Loaded(kPageKtvPlayer)) return kPageKtvPlayer;
    return top ? top->PanelName() : std::string();
  }

  // Steps frames until `done` holds (bounded in real seconds).
  bool StepUntil(const std::function<bool()>& done, double limit = kRealIoLimitSeconds) {
    return StepEngineUntil(engine, done, limit);
  }
  // Steps until nothing is in flight, then a few frames more (timers of 0.1 s run).
  void Settle() {
    StepUntil([this] { return transport.Pending() == 0; });
    for (int i = 0; i < 12; ++i) engine.Step(kFrame);
  }

  // Makes `path` answer `fault` ("500", "malformed", "delay" by `delayMs`) for its next request.
  void Fault(const std::string& path, const std::string& fault, int delayMs = 0) {
    auto res = Client().Post("/test/faults",
                             R"({"path":")" + path + R"(","fault":")" + fault + R"(","delayMs":)" +
                                 std::to_string(delayMs) + R"(,"times":1})",
                             "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }

  // Steps frames of engine time (timers of the pages, not I/O).
  void Pass(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
  }

  // Whatever is on top of the home page, or the notice: what a selection led to.
  std::string Outcome() {
    if (std::string shown = manager->NoticeShown(); !shown.empty()) return "notice " + shown;
    return TopName();
  }

  // What the karaoke player (the real page) was given: "Init <song> <address>", or "" for nothing.
  std::string KtvPlayerShows() {
    auto* player = dynamic_cast<UI_KtvPanel*>(loader->Loaded(kPageKtvPlayer));
    return player && player->m_Ktv ? "Init " + player->m_Ktv->Name + " " + player->m_Ktv->ContentUrl : std::string();
  }
  // Forgets what the karaoke player was given (before a selection that must give it nothing).
  void ForgetKtvPlayer() {
    if (auto* player = dynamic_cast<UI_KtvPanel*>(loader->Loaded(kPageKtvPlayer))) player->m_Ktv = nullptr;
  }

  std::vector<std::string> JournalOf(const std::string& page) {
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
      if (line.rfind(page + ".", 0) == 0) lines.push_back(line.substr(page.size() + 1));
    return lines;
  }

  Engine engine;
  NamedPictures pictures{{MIREL_ASSETS_DIR}};
  CurlTransport transport;
  HookId pump = 0;
  std::unique_ptr<PreferenceStore> prefs;
  std::unique_ptr<HttpUtility> http;
  std::unique_ptr<PageLoader> loader;
  RoutingHost host;
  UIManager* manager = nullptr;
  std::unique_ptr<PortalRoutes> routes;
  std::unique_ptr<PortalAreas> areas;
};

}  // namespace mirel::testing
