/*
 * Puts films and topics on screen. The opening operations check what they were given, get the
 * target page from the stack by its id, fill it and only then show it. A film answer leads to the
 * detail page, or for channelType "4" straight to full screen playback, which also raises the
 * OnWebView event. For films the movie screen is handed a callback that ends in RecordFilm, so
 * playback reports come back here.
 */
#include "film/FilmArea.h"

#include <cctype>

#include "core/CallBackMgr.h"
#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "core/ProjectConfig.h"
#include "platform/log/Log.h"
#include "services/Data_Film.h"
#include "services/Data_Special.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"
#include "shell/WatchRecordCall.h"

namespace mirel {

namespace {

// True for an address the web view may open: http or https (a server-given address never
// reaches local files or scripts).
bool IsWebAddress(std::string_view url) {
  auto starts = [url](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

// `code` for a query value: letters, digits and "-._~" as they are, every other byte %XX, so a
// content code cannot add parameters or a fragment to the page address.
std::string QueryValue(std::string_view code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned: a negative char would be undefined for isalnum and would give a
  // wrong index into kHex. Multi-byte characters come out as one %XX per byte.
  for (unsigned char c : code) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: '/' is 0x2F, so 2 and 15 give "%2F", and "a b" becomes "a%20b".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Both routes keep a reference to this object as their FilmOperations, so it has to stay at one
// address for as long as they are in use.
FilmArea::FilmArea(PortalContext& portal, UIManager& manager)
    : portal_(portal), manager_(manager), route_(manager, *this), orderings_(manager, *this) {}

void FilmArea::CallBack_FilmContent(const std::shared_ptr<Data_Film>& film) {
  if (!film) return;
  // Cleared for each film answer, so the flag of an earlier web film does not carry over to an
  // ordinary one.
  manager_.isWebView = false;
  if (film->channelType == "4") {
    // A film that exists only as a web page plays full screen at once.
    manager_.isWebView = true;
    OnFullScreenClick(film, 0);
    return;
  }
  UI_BasePanel* page = nullptr;
  auto* detailPage = manager_.PageTarget<FilmDetailTarget>(kPageFilmDetail, "影片详情", &page);
  if (!detailPage) return;
  detailPage->Init(film, 1);
  detailPage->SetSimilarity(film->M_Tjw);
  Log::Info("ShowPanel");
  manager_.ShowPanel(page);
  manager_.SendAssetDetailsLater(AssetType::MOVIE, page);
}

void FilmArea::ShowSpecialPanel(const std::shared_ptr<Data_Special>& topic) {
  if (!topic) return;
  UI_BasePanel* page = nullptr;
  auto* target = manager_.PageTarget<TopicTarget>(kPageTopic, "专题", &page);
  if (!target) return;
  target->Init(topic);
  manager_.ShowPanel(page);
}

void FilmArea::OnFilmItemClick(const std::shared_ptr<Data_Film>& film, int index) {
  if (!film) return;
  // The negative test comes first because the cast would turn -1 into a huge number. With 12
  // episodes the indexes 0 to 11 pass and 12 gets the notice.
  if (index < 0 || static_cast<size_t>(index) >= film->M_Contents.size()) {
    Log::Error("film: {} has no episode {} ({} episodes)", film->Name, index, film->M_Contents.size());
    manager_.ShowNotice("该剧集暂无可播放内容");
    return;
  }
  UI_BasePanel* page = nullptr;
  auto* screen = manager_.PageTarget<MovieScreenTarget>(kPageMovieScreen, "播放器", &page);
  if (!screen) return;
  // The callback holds a plain `this`, so the area must outlive the screen's use of it.
  screen->PlayFilm(film, index, [this](const std::shared_ptr<Data_Film>& f, int i, const std::string& process) {
    RecordFilm(f, i, process);
  });
  manager_.ShowPanel(page);
}

void FilmArea::OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index) {
  if (!film) return;
  // An empty slot is refused as well, since the episode's ShortUrl is read below.
  if (index < 0 || static_cast<size_t>(index) >= film->M_Contents.size() || !film->M_Contents[index]) {
    Log::Error("film: {} has no episode {} to play full screen", film->Name, index);
    manager_.ShowNotice("该影片暂无可播放内容");
    return;
  }
  UI_BasePanel* page = nullptr;
  auto* screen = manager_.PageTarget<MovieScreenTarget>(kPageMovieScreen, "播放器", &page);
  if (!screen) return;
  const std::string url = film->M_Contents[index]->ShortUrl;
  screen->OnFullScreenClick(film, index, url,
                            [this](const std::shared_ptr<Data_Film>& f, int i, const std::string& process) {
                              RecordFilm(f, i, process);
                            });
  // Raised for a film of any channelType; OnWebView below passes over all but "3" and "4".
  CallBackMgr::Invoke(CallBackMgr::OnWebView, "OnWebView", film);
  manager_.ShowPanel(page);
}

// Hands the address to the movie screen without showing the page; in OnFullScreenClick the
// ShowPanel follows right after the event.
void FilmArea::OnWebView(const std::shared_ptr<Data_Film>& film) {
  if (!film || (film->channelType != "3" && film->channelType != "4")) return;
  if (film->M_Contents.empty() || !film->M_Contents.front()) {
    Log::Error("film: the web film {} has no episode", film->Name);
    return;
  }
  const std::string& code = film->M_Contents.front()->contentCode;
  // For type "3" the code "a/b" is appended to WebViewIp as "a%2Fb". For type "4" the code is the
  // whole address, and encoding it would break its "://".
  const std::string address = film->channelType == "3" ? ProjectConfig::WebViewIp + QueryValue(code) : code;
  if (!IsWebAddress(address)) {
    Log::Error("film: the web film {} has the address \"{}\", not http or https; not opened", film->Name, address);
    manager_.ShowNotice("该影片的网页地址无效");
    return;
  }
  UI_BasePanel* page = nullptr;
  if (auto* screen = manager_.PageTarget<MovieScreenTarget>(kPageMovieScreen, "播放器", &page))
    screen->WebViewOpen(address);
}

// No film belongs to this address, so no record callback is passed along.
void FilmArea::PlayUrl(const std::string& url) {
  UI_BasePanel* page = nullptr;
  auto* screen = manager_.PageTarget<MovieScreenTarget>(kPageMovieScreen, "播放器", &page);
  if (!screen) return;
  screen->PlayUrl(url);
  manager_.ShowPanel(page);
}

void FilmArea::RecordFilm(const std::shared_ptr<Data_Film>& film, int index, const std::string& process) {
  if (!film || !portal_.game || !portal_.game->IsLogined()) return;
  // Indexes here count from 0 and the record counts from 1: the first episode, index 0, is stored
  // as 1.
  AddWatchRecordCall(film->recordId, index + 1, process, AssetType::MOVIE);
}

}  // namespace mirel
