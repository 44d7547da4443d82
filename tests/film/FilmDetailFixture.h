#pragma once
// The film detail page loaded through the page table on a small portal (the panel-stack fixture
// of the shell tests), with the page's outside links replaced by recorders on the film area and
// the playback area of the context: the favourites service, the local resume points, the
// full-screen hand-over and the play-address lookup.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellStack.h"
#include "TempPreferences.h"
#include "support/TouchpadSteps.h"
#include "core/CallBackMgr.h"
#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "core/MsgKey.h"
#include "film/FilmArea.h"
#include "film/UI_FilmContentPanel.h"
#include "support/AreaIn.h"
#include "support/FakePlayHost.h"
#include "focus/TouchMove.h"

namespace mirel::testing {

// Positions count from 0 but names and codes from 1: i = 4 gives M_Index 4, Id "9004", name "第5集"
// and contentCode "code_5". With episodes = 0 the content list stays empty.
inline Data_FilmPtr MakeFilm(int episodes, bool byName = false, const std::string& channel = "1") {
  auto film = std::make_shared<Data_Film>();
  film->recordId = "501";
  film->Id = "film_501";
  film->Name = "山海之间";
  film->Synopsis = "一段 跨越 山海的旅程";
  film->Grade = 8.46f;
  film->lableNames = "剧情,冒险,家庭";
  film->showEpoch = "2024";
  film->region = "内地";
  film->director = "李安然";
  film->protagonist = "王一,赵二,孙三";
  film->showTwoName = byName;
  film->channelType = channel;
  for (int i = 0; i < episodes; ++i) {
    auto e = std::make_shared<Data_FilmContent>();
    e->M_Index = i;
    e->Id = std::to_string(9000 + i);
    e->Name = "第" + std::to_string(i + 1) + "集";
    e->contentCode = "code_" + std::to_string(i + 1);
    film->M_Contents.push_back(e);
  }
  return film;
}

// Loads a fresh page as routing does (Init, similar titles, push), then lets it wake.
inline UI_FilmContentPanel* OpenFilmDetail(ShellStack& s, const Data_FilmPtr& film, int history = 1, int similar = 0) {
  UI_BasePanel* base = s.loader.Load(kPageFilmDetail, s.manager);
  // A page that didn't load and a panel without the component both end as nullptr, so callers
  // assert on the result before using it.
  auto* page = base ? base->GetNode().GetComponent<UI_FilmContentPanel>() : nullptr;
  if (!page) return nullptr;
  page->Init(film, history);
  std::vector<std::shared_ptr<BaseAsset>> assets;
  for (int i = 0; i < similar; ++i) {
    auto a = std::make_shared<BaseAsset>();
    a->id = 700 + i;
    a->name = "相似" + std::to_string(i);
    a->type = AssetType::MOVIE;
    assets.push_back(a);
  }
  // Also called with an empty list when similar is 0; similar = 2 gives the ids 700 and 701.
  page->SetSimilarity(assets);
  s.manager->ShowPanel(page);
  s.Frames(2);
  return page;
}

// As the reply gate: `f` runs only while `owner` lives and was not disabled since.
template <class... Args>
std::function<void(Args...)> Gated(const TaskOwnerPtr& owner, std::function<void(Args...)> f) {
  TaskOwnerWeak weak = owner;
  const uint64_t epoch = owner ? owner->epoch : 0;
  return [weak, epoch, f = std::move(f)](Args... args) {
    TaskOwnerPtr alive = weak.lock();
    if (alive && alive->epoch == epoch && f) f(args...);
  };
}

// The film area with its full-screen hand-over recorded instead of opening the movie screen.
struct RecordingFilmArea : FilmArea {
  using FilmArea::FilmArea;
  std::vector<int> fullScreens;
  void OnFullScreenClick(const Data_FilmPtr& f, int index) override { fullScreens.push_back(f ? index : -1); }
};

class FilmDetailTest : public ::testing::Test {
 protected:
  // One favourite request as the page made it. The answer callback is kept uncalled, so the test
  // chooses when and with what result it completes.
  struct CollectCall {
    bool add;
    std::string recordId;
    CollectResultEvent done;
  };

  void SetUp() override {
    game_ = std::make_unique<GameManager>(*prefs_.store, std::make_unique<GameManagerHooks>());
    PortalOf(s.engine.Services()).game = game_.get();  // the login check reaches the user through it
    FilmDetailLinks& links = film_->detail;
    links.localRecord = [this](const std::string& id) -> std::optional<FilmResumePoint> {
      auto it = records.find(id);
      if (it == records.end()) return std::nullopt;
      return it->second;
    };
    links.addCollect = [this](const TaskOwnerPtr& owner, const std::string& id, CollectResultEvent done) {
      collects.push_back({true, id, Gated(owner, std::move(done))});
      return ReplyHandle();
    };
    links.delCollect = [this](const TaskOwnerPtr& owner, const std::string& id, CollectResultEvent done) {
      collects.push_back({false, id, Gated(owner, std::move(done))});
      return ReplyHandle();
    };
    host_.getVideoUrl = [this](const TaskOwnerPtr& owner, const std::string& fileName, int index, const std::string&,
                               VideoKind kind, VideoUrlCallback done) {
      urlAsks.push_back(fileName + "#" + std::to_string(index) + (kind == VideoKind::Single ? " single" : ""));
      pendingUrl = Gated(owner, std::move(done));
      return std::string("2026-01-01 00:00:00");
    };
    host_.panelEvent = [this](const std::string& module, const std::string&, const std::string& remark,
                              UsageAction a) { panelEvents.push_back(module + "|" + remark + (a == UsageAction::In ? "|in" : "|out")); };
    CallBackMgr::OnFilmItemClick = [this](std::shared_ptr<Data_Film>, int index) { episodeClicks.push_back(index); };
  }
  void TearDown() override {
    CallBackMgr::ClearAll();
    PortalOf(s.engine.Services()).game = nullptr;
    game_.reset();
  }

  void LogIn() { game_->M_User = UserInfo{}; }

  UI_FilmContentPanel* Open(const Data_FilmPtr& film, int history = 1, int similar = 0) {
    return page = OpenFilmDetail(s, film, history, similar);
  }
  // What routing asks 0.1 s after the push: the page hands its TouchMove the detail rows.
  void BuildFocus() {
    page->BuildFocus(AssetType::MOVIE);
    s.Frames(1);
  }
  TouchMove& Touch() { return *page->touchMove.Get(); }
  // The focus of whichever manager has it: the open list's or dialog's, else the page's.
  FocusPos Pos() {
    if (Touch_Full* overlay = page->OverlayFocus()) return overlay->pos;
    return Touch().pos;
  }
  BasePointerHandler* Focused() {
    if (Touch_Full* overlay = page->OverlayFocus()) return ControlAt(overlay->mirel_Button, overlay->pos);
    return Touch().IsActiveAndEnabled() ? ControlAt(Touch().mirel_Button, Touch().pos) : nullptr;
  }
  std::string FocusedName() {
    BasePointerHandler* c = Focused();
    return c ? c->GetNode().Name() : "(none)";
  }
  void Swipe(int dx, int dy) { SwipeStep(s, dx, dy); }
  void Tap() { TapStep(s); }

  ShellStack s;
  AreaIn<RecordingFilmArea, FilmArea> film_{s.engine.Services(), *s.manager};
  FakePlayHost host_;
  PlaybackAreaIn playback_{s.engine.Services(), host_};
  std::vector<int>& fullScreens = film_->fullScreens;
  TempPreferences prefs_;
  std::unique_ptr<GameManager> game_;
  UI_FilmContentPanel* page = nullptr;
  std::map<std::string, FilmResumePoint> records;
  std::vector<CollectCall> collects;
  std::vector<int> episodeClicks;
  std::vector<std::string> urlAsks, panelEvents;
  VideoUrlCallback pendingUrl;
};

}  // namespace mirel::testing
