#pragma once
// What content routing hands to the pages it opens. Routing (the ContentRoute of each kind and
// the OrderingRoute) finds a page by its id in the page table, loads it, gives it its data through
// one of these small interfaces and pushes it. The page class implements the interface next to
// UI_BasePanel, so a route needs no header of another page folder:
//
//   class UI_MovieScreen : public UI_BasePanel, public MovieScreenTarget { ... };
//   if (auto* screen = dynamic_cast<MovieScreenTarget*>(loader.Load(kPageMovieScreen))) ...
//
// A route whose page is not on the table yet (or whose class lacks the interface) shows a short
// notice on the glasses instead of opening nothing in silence.

#include <functional>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "core/AssetType.h"

namespace mirel {

class BaseAsset;
class Data_AssetKind;
class Data_Film;
class Data_Read;
class Data_APP;
class Data_Ktv;
class Data_Special;

// Page ids of the table rows that routing opens across areas (an area's own pages are named in
// its folder: ReadingArea.h, AppsArea.h, SearchArea.h, UserArea.h).
inline constexpr const char* kPageFilmList = "film_list";        // film category list
inline constexpr const char* kPageReadList = "read_list";        // fiction category list
inline constexpr const char* kPageAppList = "app_list";          // app category list
inline constexpr const char* kPageKtvList = "ktv_list";          // karaoke home
inline constexpr const char* kPageHotList = "hot_list";          // hot / top-rated list (one per ordering)
inline constexpr const char* kPageFreeZone = "free_zone";        // newest / free zone (one per zone)
inline constexpr const char* kPageTopic = "topic";               // one topic, destroyed on pop
inline constexpr const char* kPageTopicEntry = "topic_entry";    // the topics entry page
inline constexpr const char* kPageFilmDetail = "film_detail";    // destroyed on pop
inline constexpr const char* kPageMovieScreen = "movie_screen";  // kept
inline constexpr const char* kPageKtvPlayer = "ktv_player";      // kept
inline constexpr const char* kPageKtvSearch = "ktv_search";      // kept
inline constexpr const char* kPageKtvDesk = "ktv_desk";          // a fresh request desk per opening
inline constexpr const char* kPageKtvSinger = "ktv_singer";      // a fresh singer page per singer
inline constexpr const char* kPageError = "error_page";          // kept

// Called by the movie screen after (and between) episodes: film, episode index, progress text.
using RecordFilmAction =
    std::function<void(const std::shared_ptr<Data_Film>&, int index, const std::string& process)>;

// The category list page of a kind (film, fiction, karaoke, apps): one page per kind, kept. Routing
// sets its kind, hands it the first-level categories once, then for each chosen category its
// zones and its recommendations (either may be null: nothing there), and pushes it after the
// recommendations.
class CategoryListTarget {
 public:
  virtual ~CategoryListTarget() = default;
  virtual void SetKind(AssetType kind) = 0;
  virtual void CreatTypeBtn(const std::vector<std::shared_ptr<Data_AssetKind>>& kinds) = 0;
  virtual void CreatAreaItem(const std::optional<std::vector<std::shared_ptr<Data_AssetKind>>>& kinds) = 0;
  virtual void Init(const std::optional<std::vector<std::shared_ptr<BaseAsset>>>& assets) = 0;
  // The chosen category's recommendations did not come (the request failed or the reply did not
  // decode): the page says so, with the way back.
  virtual void LoadFailed(const std::string& why) { (void)why; }
};

class FilmDetailTarget {
 public:
  virtual ~FilmDetailTarget() = default;
  virtual void Init(const std::shared_ptr<Data_Film>& film, int history) = 0;
  virtual void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) = 0;
};

class MovieScreenTarget {
 public:
  virtual ~MovieScreenTarget() = default;
  virtual void PlayFilm(const std::shared_ptr<Data_Film>& film, int index, RecordFilmAction record) = 0;
  // Takes over an episode the detail page's preview already plays on the shared player.
  virtual void OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index,
                                 const std::string& url, RecordFilmAction record) = 0;
  virtual void PlayUrl(const std::string& url) = 0;
  virtual void PlayKtv(const std::shared_ptr<Data_Ktv>& song) = 0;
  virtual void WebViewOpen(const std::string& url) = 0;
};

class ErrorPageTarget {
 public:
  virtual ~ErrorPageTarget() = default;
  // Shows `message`; the page's download button runs `download`.
  virtual void Init(const std::string& message, std::function<void()> download) = 0;
};

class TopicTarget {
 public:
  virtual ~TopicTarget() = default;
  virtual void Init(const std::shared_ptr<Data_Special>& topic) = 0;
};

// The hot and high-score lists (kPageHotList): one page per ordering (ActiveType HOT or PRAISE),
// loaded with PageLoader::Load(kPageHotList, manager, key) once per ordering and kept.
class HotListTarget {
 public:
  virtual ~HotListTarget() = default;
  // The ordering the page shows; its category buttons ask for their lists through the
  // OnHotMovieActiveTypeClick slot with it.
  virtual void SetOrdering(ActiveType ordering) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // The film categories (level "1"): builds the category bar and selects the first, which asks
  // for its list (OnHotMovieActiveTypeClick).
  virtual void SetTypes(const std::vector<std::shared_ptr<Data_AssetKind>>& kinds) = 0;
  // The films of the selected category.
  virtual void ResetContent(const std::vector<std::shared_ptr<BaseAsset>>& assets) = 0;
};

// The newest and free zones (kPageFreeZone): one page per zone (ActiveType NEWEST or FREE),
// loaded once per zone like the hot list. The page asks for its own lists.
class FreeZoneTarget {
 public:
  virtual ~FreeZoneTarget() = default;
  // Shows the default list of `kind` (MOVIE, READ or KTV) in `zone`.
  virtual void LoadDefault(AssetType kind, ActiveType zone) = 0;
  virtual void SetTitle(const std::string& title) = 0;
};

class TopicEntryTarget {
 public:
  virtual ~TopicEntryTarget() = default;
  virtual void Init() = 0;
};

}  // namespace mirel
