// The panel stack's content routing: playing films and web pages, the karaoke player, the error
// page, the watch records of films and songs, the kept list pages and the text width of song
// labels; the reader, apps, the filter and search pages forward to their areas. Each page is
// found by its id in the page table and filled through its interface of RouteTargets.h.

#include <cctype>
#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/time/Clock.h"

#include "core/CallBackMgr.h"
#include "core/GameManager.h"
#include "core/MsgKey.h"
#include "core/ProjectConfig.h"
#include "focus/TouchMove.h"
#include "platform/log/Log.h"
#include "platform/time/TimerService.h"
#include "services/BaseAsset.h"
#include "services/Data_APP.h"
#include "services/Data_Film.h"
#include "services/Data_Ktv.h"
#include "services/Data_Read.h"
#include "services/Data_Special.h"
#include "shell/ContentRoute.h"
#include "shell/PageLoader.h"
#include "shell/RouteNotice.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"
#include "shell/WatchRecordCall.h"

namespace mirel {

namespace {

constexpr float kDetailsDelay = 0.1f;  // seconds from pushing a detail page to "AssetDetails"

// One UTF-16 unit's weight in a song label.
int UnitPlaces(uint32_t unit) {
  // The bounds are U+4E00 and U+9FA5 in decimal. So "A" weighs 1, "中" (U+4E2D) weighs 2, and a
  // full-width comma (U+FF0C) lies outside both ranges and weighs 0.
  if (unit >= 19968 && unit <= 40869) return 2;
  return unit < 256 ? 1 : 0;
}

// Walks `text` code point by code point: `visit(bytes, weight)` for each, where the weight sums
// its UTF-16 units (a character beyond the basic plane is two surrogate units of weight 0); a
// byte that is not valid UTF-8 counts as one unit of weight 0. Stops when `visit` returns false.
template <class Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length: 110 is 6, 1110 is 14 and 11110 is 30. A
    // continuation byte (10xxxxxx) or another invalid lead gives 0.
    size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // The replacement character stands for whatever does not decode; UnitPlaces gives it weight 0.
    uint32_t cp = 0xFFFD;
    // A sequence cut off by the end of the text is handled like a bad lead byte. Falling back to
    // length 1 keeps the loop moving forward and the substr below inside the text.
    if (length == 0 || i + length > text.size()) {
      length = 1;
    } else {
      // The mask strips the length bits from the lead byte. For "中" (E4 B8 AD) the length is 3,
      // the mask 0x0F and the start value 4; the loop then makes 0x138 and finally 0x4E2D.
      cp = length == 1 ? b : b & (0x7F >> length);
      for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        // A byte that is no continuation breaks the sequence. Only the lead byte is then consumed,
        // so a valid character right after a stray lead byte is still decoded by the next round.
        if ((c >> 6) != 2) {
          cp = 0xFFFD;
          length = 1;
          break;
        }
        cp = (cp << 6) | (c & 0x3F);
      }
    }
    const int weight = cp >= 0x10000 ? 0 : UnitPlaces(cp);
    if (!visit(text.substr(i, length), weight)) return;
    i += length;
  }
}

}  // namespace

// ---- pages, notices and owners -----------------------------------------------------------------

UI_BasePanel* UIManager::PreparePage(std::string_view id, std::string_view key) {
  if (!pages_) {
    Log::Error("UIManager: no page table to open \"{}\" from", id);
    return nullptr;
  }
  const PageRow* row = pages_->Find(id);
  if (!row) {
    Log::Error("UIManager: no page \"{}\" in the page table", id);
    return nullptr;
  }
  // Detail and topic pages are made anew for every opening; a kept page is reused.
  UI_BasePanel* page = row->lifetime == PageLifetime::DestroyedOnPop ? nullptr : pages_->Loaded(id, key);
  // A row destroyed on pop always gets here with null and is loaded; the others are loaded only
  // when the table has no copy for this id and key. A null from Load is passed on, and PageTarget
  // turns it into a notice.
  if (!page) page = pages_->Load(id, this, key);
  return page;
}

void UIManager::MissingPage(std::string_view id, const std::string& what, UI_BasePanel* loaded) {
  if (loaded) {
    Log::Error("UIManager: the page \"{}\" ({}) cannot take what routing hands it", id, loaded->ClassName());
    // A page loaded for this call was never pushed, so no pop would ever destroy it; that has to
    // happen here. The InStack test spares a copy that is still open.
    if (loaded->AutoDestory && !InStack(loaded)) loaded->GetNode().Destroy();
  }
  ShowNotice(what + "暂未开放");
}

void UIManager::ShowNotice(const std::string& text) {
  // One notice is created on first need under the stack's own node and then reused. It is held
  // weakly, so it is made again if it was destroyed in the meantime.
  RouteNotice* notice = notice_.Get();
  if (!notice || notice->IsDestroyed()) {
    notice = RouteNotice::Create(&GetNode());
    notice_ = Weak<RouteNotice>(notice);
  }
  notice->Show(text);
}

void UIManager::HideNotice(const std::string& text) {
  if (RouteNotice* notice = notice_.Get(); notice && !notice->IsDestroyed()) notice->HideIf(text);
}

std::string UIManager::NoticeShown() const {
  RouteNotice* notice = notice_.Get();
  return notice && !notice->IsDestroyed() ? notice->Shown() : std::string();
}

void UIManager::LeaveRoutes() {
  routeOwner_ = std::make_shared<TaskOwner>();
  opening_ = {};
}

void UIManager::TrackOpening(const ReplyHandle& reply) { opening_.reply = reply.Observe(); }

bool UIManager::BeginOpening(std::string what, std::optional<AssetType> area) {
  // An opening lasts until a page is pushed or the user leaves; between the steps of a request
  // of several steps nothing may be in flight for a frame, so only the repeat of the same thing
  // looks at the request itself.
  if (!opening_.what.empty()) {
    if (opening_.what == what && opening_.reply.Pending()) {
      Log::Info("UIManager: {} is already opening; the repeated selection is ignored", what);
      return false;
    }
    if (opening_.what != what) {
      Log::Info("UIManager: {} replaces {}, which was still opening", what, opening_.what);
      // A kind's list page loads its parts itself while hidden, counting them on M_MsgRecord:
      // its loads stop (as when a page is hidden again) and the count starts afresh for the next.
      if (opening_.area)
        if (UI_BasePanel* page = ListPanel(*opening_.area); page && !InStack(page)) page->Owner()->Disable();
      M_MsgRecord = MsgRecord();
      LeaveRoutes();
    }
  }
  opening_ = {std::move(what), {}, area};
  return true;
}

void UIManager::WatchReply(ReplyHandle handle, std::shared_ptr<bool> answered, std::function<void()> slow,
                           std::function<void()> failed) {
  if (!HasScene() || !Services().timers || !Services().clock) return;
  struct Watch {
    ReplyHandle handle;
    std::shared_ptr<bool> answered;
    std::function<void()> slow, failed;
    double since = 0;
    TimerHandle timer;
  };
  auto watch = std::make_shared<Watch>(Watch{std::move(handle), std::move(answered), std::move(slow), std::move(failed),
                                             Services().clock->Time(), {}});
  const Clock* clock = Services().clock;
  watch->timer = Services().timers->Every(routeOwner_, 0.1f, [watch, clock] {
    if (*watch->answered) {
      watch->timer.Cancel();
    } else if (!watch->handle.Pending()) {
      watch->timer.Cancel();
      if (watch->failed) watch->failed();
    } else if (watch->slow && clock->Time() - watch->since >= 0.5) {
      auto tell = std::exchange(watch->slow, nullptr);
      tell();
    }
  });
}

void UIManager::SendAssetDetailsLater(AssetType kind, UI_BasePanel* page) {
  if (!page || !HasScene() || !Services().timers) return;
  Weak<UI_BasePanel> weak(page);
  // The page's own owner: a page popped (and destroyed) or hidden before then drops the build.
  Services().timers->After(page->Owner(), kDetailsDelay, [this, weak, kind] {
    UI_BasePanel* shown = weak.Get();
    if (!shown || shown->IsDestroyed() || Top() != shown || !IsFocusMode()) return;
    if (kind == AssetType::MOVIE) Log::Info("=>电影资源详情>");
    shown->BuildFocus(kind);
  });
}

// ---- the kept list pages ---------------------------------------------------------------------

void UIManager::RegisterListPanel(AssetType kind, UI_BasePanel* page) {
  ListArea& area = dic_ListPanels[kind];
  // A different page starts as not yet shown, while registering the same page again keeps its
  // flag. The comparison must come before the assignment below, or it would never see a change.
  if (area.page.Get() != page) area.shown = false;
  area.page = Weak<UI_BasePanel>(page);
}

UI_BasePanel* UIManager::ListPanel(AssetType kind) const {
  auto it = dic_ListPanels.find(kind);
  UI_BasePanel* page = it == dic_ListPanels.end() ? nullptr : it->second.page.Get();
  // A page that reports itself destroyed counts as none, even if the weak reference still resolves
  // to it.
  return page && !page->IsDestroyed() ? page : nullptr;
}

void UIManager::MarkListShown(AssetType kind) {
  // Uses find, not operator[], so marking a kind that was never registered does not create an
  // empty entry.
  if (auto it = dic_ListPanels.find(kind); it != dic_ListPanels.end()) it->second.shown = true;
}

void UIManager::RegisterActiveListPanel(ActiveType ordering, UI_BasePanel* page) {
  dic_ActiveListPanels[ordering] = Weak<UI_BasePanel>(page);
}

UI_BasePanel* UIManager::ActiveListPanel(ActiveType ordering) const {
  auto it = dic_ActiveListPanels.find(ordering);
  UI_BasePanel* page = it == dic_ActiveListPanels.end() ? nullptr : it->second.Get();
  return page && !page->IsDestroyed() ? page : nullptr;
}

// ---- one record by id -------------------------------------------------------------------------

namespace {
// The record carries just its kind and id, so the route has to obtain the rest itself. The
// contentType "1" marks it as plain, which is what makes ShowAssetContentPanel choose the route of
// the kind.
std::shared_ptr<BaseAsset> PlainRecord(AssetType type, const std::string& id) {
  auto asset = std::make_shared<BaseAsset>();
  asset->type = type;
  asset->contentId = id;
  asset->contentType = "1";
  return asset;
}
}  // namespace

void UIManager::ShowFilmContentPanel(const std::string& id) { ShowAssetContentPanel(PlainRecord(AssetType::MOVIE, id)); }
void UIManager::ShowReadContent(const std::string& id) { ShowAssetContentPanel(PlainRecord(AssetType::READ, id)); }
void UIManager::ShowAppContent(const std::string& id) { ShowAssetContentPanel(PlainRecord(AssetType::APP, id)); }

// ---- films: forwarded to the film area ---------------------------------------------------------

namespace {
FilmOperations* FilmArea(const UIManager& manager, const char* name) {
  FilmOperations* film = manager.Areas().film;
  if (!film) Log::Error("UIManager: no film area is set; {} opens nothing", name);
  return film;
}
}  // namespace

void UIManager::CallBack_FilmContent(const std::shared_ptr<Data_Film>& film) {
  if (FilmOperations* area = FilmArea(*this, "CallBack_FilmContent")) area->CallBack_FilmContent(film);
}

void UIManager::ShowSpecialPanel(const std::shared_ptr<Data_Special>& topic) {
  if (FilmOperations* area = FilmArea(*this, "ShowSpecialPanel")) area->ShowSpecialPanel(topic);
}

void UIManager::OnFilmItemClick(const std::shared_ptr<Data_Film>& film, int index) {
  if (FilmOperations* area = FilmArea(*this, "OnFilmItemClick")) area->OnFilmItemClick(film, index);
}

void UIManager::OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index) {
  if (FilmOperations* area = FilmArea(*this, "OnFullScreenClick")) area->OnFullScreenClick(film, index);
}

void UIManager::OnWebView(const std::shared_ptr<Data_Film>& film) {
  if (FilmOperations* area = FilmArea(*this, "OnWebView")) area->OnWebView(film);
}

void UIManager::PlayUrl(const std::string& url) {
  if (FilmOperations* area = FilmArea(*this, "PlayUrl")) area->PlayUrl(url);
}

// ---- watch records -------------------------------------------------------------------------------

void UIManager::RecordFilm(const std::shared_ptr<Data_Film>& film, int index, const std::string& process) {
  if (FilmOperations* area = FilmArea(*this, "RecordFilm")) area->RecordFilm(film, index, process);
}

void UIManager::RecodeReadHistory(const std::shared_ptr<Data_Read>& fiction, int chapter) {
  if (areas_.read) {
    areas_.read->RecodeReadHistory(fiction, chapter);
  } else {
    Log::Error("UIManager: no reading area is set; the reading record is dropped");
  }
}

void UIManager::RecodeKTVHistory(const std::shared_ptr<Data_Ktv>& song) {
  if (KtvOperations* ktv = Ktv("RecodeKTVHistory")) ktv->RecodeKTVHistory(song);
}

// ---- reading, karaoke, apps ------------------------------------------------------------------------

void UIManager::StartReadPanel(const std::shared_ptr<Data_Read>& fiction, int chapter) {
  if (areas_.read) {
    areas_.read->StartReadPanel(fiction, chapter);
  } else {
    Log::Error("UIManager: no reading area is set; the reader does not open");
  }
}

void UIManager::OnKtvIconClick(const std::shared_ptr<Data_Ktv>& song) {
  if (KtvOperations* ktv = Ktv("OnKtvIconClick")) ktv->OnKtvIconClick(song);
}

void UIManager::StartApp(const std::shared_ptr<Data_APP>& app) {
  if (areas_.app) {
    areas_.app->StartApp(app);
  } else {
    Log::Error("UIManager: no app area is set; {} does not start", app ? app->name : std::string("the app"));
  }
}

void UIManager::ShowError(const std::string& message, const std::string& url) {
  UI_BasePanel* page = nullptr;
  auto* error = PageTarget<ErrorPageTarget>(kPageError, "提示页", &page);
  if (!error) return;
  error->Init(message, [this, url] {
    // The application ends only if the browser really opened; otherwise the error page stays
    // usable. The address is captured by copy because the button is pressed long after ShowError
    // has returned.
    if (host_->OpenUrl(url)) host_->Quit();
  });
  ShowPanel(page);
}

// ---- filters and search ------------------------------------------------------------------------------

void UIManager::ShowSelectPanel(int kind, const std::string& levelType, const std::string& TypeTow) {
  if (areas_.search) {
    areas_.search->ShowSelectPanel(kind, levelType, TypeTow);
  } else {
    Log::Error("UIManager: no search area is set; the filter page of kind {} does not open", kind);
  }
}

void UIManager::ShowSearchPanel() {
  if (areas_.search) {
    areas_.search->ShowSearchPanel();
  } else {
    Log::Error("UIManager: no search area is set; the search page does not open");
  }
}

// ---- text width --------------------------------------------------------------------------------------

int UIManager::CalculatePlaces(std::string_view mString) {
  int sum = 0;
  // Returning true each time makes the walk cover the whole text: "K歌A" adds up to 1 + 2 + 1 = 4.
  ForEachCodePoint(mString, [&sum](std::string_view, int weight) {
    sum += weight;
    return true;
  });
  return sum;
}

std::string UIManager::InterceptPlaces(std::string_view mString, int n) {
  std::string out;
  int sum = 0;
  ForEachCodePoint(mString, [&](std::string_view bytes, int weight) {
    // The width is tested before a character is added, so the last one may pass n. With n = 3,
    // "中文字" runs 0, 2, 4 and yields "中文". An n of 0 or less yields an empty text.
    if (sum >= n) return false;
    // Whole code points are appended, so the cut never splits a UTF-8 character.
    out += bytes;
    sum += weight;
    return true;
  });
  return out;
}

// ---- the registry ----------------------------------------------------------------------------------

void UIManager::RegisterRoutingSlots() {
  // The slots outlive no stack: a slot called after this stack went is logged and does nothing.
  Weak<UIManager> self(this);
  auto stack = [self](const char* slot) {
    UIManager* m = self.Get();
    if (!m || m->IsDestroyed()) {
      Log::Error("{}: no panel stack; the selection is dropped", slot);
      return static_cast<UIManager*>(nullptr);
    }
    return m;
  };
  CallBackMgr::ShowAssetContentPanel = [stack](std::shared_ptr<BaseAsset> asset) {
    if (UIManager* m = stack("ShowAssetContentPanel")) m->ShowAssetContentPanel(asset);
  };
  CallBackMgr::OnAssetTypeClick = [stack](AssetType kind, const std::string& targetId) {
    if (UIManager* m = stack("OnAssetTypeClick")) m->OnAssetTypeClick(kind, targetId);
  };
  CallBackMgr::OnHotMovieActiveTypeClick = [stack](ActiveType ordering, const std::string& targetId) {
    if (UIManager* m = stack("OnHotMovieActiveTypeClick")) m->OnActiveTypeClick(ordering, targetId);
  };
  CallBackMgr::OnFilmItemClick = [stack](std::shared_ptr<Data_Film> film, int index) {
    if (UIManager* m = stack("OnFilmItemClick")) m->OnFilmItemClick(film, index);
  };
  CallBackMgr::OnWebView = [stack](std::shared_ptr<Data_Film> film) {
    if (UIManager* m = stack("OnWebView")) m->OnWebView(film);
  };
  CallBackMgr::RecodeReadHistory = [stack](std::shared_ptr<Data_Read> fiction, int chapter) {
    if (UIManager* m = stack("RecodeReadHistory")) m->RecodeReadHistory(fiction, chapter);
  };
  CallBackMgr::StartReadPanel = [stack](std::shared_ptr<Data_Read> fiction, int chapter) {
    if (UIManager* m = stack("StartReadPanel")) m->StartReadPanel(fiction, chapter);
  };
}

}  // namespace mirel
