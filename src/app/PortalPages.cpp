#include "app/PortalPages.h"

#include "apps/AppsArea.h"
#include "apps/AppsBehaviours.h"
#include "film/FilmBehaviours.h"
#include "film/FilmDetailBehaviours.h"
#include "home/HomeBehaviours.h"
#include "ktv/KtvBehaviours.h"
#include "shell/RouteTargets.h"
#include "playback/PlaybackBehaviours.h"
#include "reading/ReadingArea.h"
#include "reading/ReadingBehaviours.h"
#include "search/SearchArea.h"
#include "search/SearchBehaviours.h"
#include "shell/RouteTargets.h"
#include "shell/ShellBehaviours.h"
#include "widgets/WidgetBehaviours.h"

namespace mirel {

const PageTable& PortalPages() {
  static const PageTable table = {
      // id             layout                 UIManager field   lifetime             behaviour class
      {"home",          "home/main_panel",     "mainPanel",      PageLifetime::Kept, "UI_MainPanel",   RegisterHomeBehaviours},
      {"return_menu",   "shell/return_menu",   "M_ReturnPanel",  PageLifetime::Kept, "UI_ReturnPanel", RegisterShellBehaviours, PageLayer::Overlay},
      {"login_prompt",  "shell/login_prompt",  "tipLoginPanel",  PageLifetime::Kept, "UI_BasePanel",   RegisterShellBehaviours, PageLayer::Overlay},
      // The category list pages of films, fiction and apps: one layout, one page per kind.
      {kPageFilmList,   "film/asset_list",     "",               PageLifetime::OnDemand, "UI_AssetListPanel", RegisterFilmBehaviours},
      {kPageReadList,   "film/read_list",      "",               PageLifetime::OnDemand, "UI_AssetListPanel", RegisterFilmBehaviours},
      {kPageAppList,    "film/asset_list",     "",               PageLifetime::OnDemand, "UI_AssetListPanel", RegisterFilmBehaviours},
      // The film area's activity pages: one hot list per ordering and one free zone per zone
      // (loaded on demand with the ordering as the key), a topic page per opening, one topics entry page.
      {kPageHotList,    "film/hot_panel",      "",               PageLifetime::OnDemand, "UI_HotMoviePanel", RegisterFilmBehaviours},
      {kPageFreeZone,   "film/free_panel",     "",               PageLifetime::OnDemand, "UI_FreePanel",     RegisterFilmBehaviours},
      {kPageTopic,      "film/topic_panel",    "",               PageLifetime::DestroyedOnPop, "UI_SpecialPanel", RegisterFilmBehaviours},
      {kPageTopicEntry, "film/topic_entry",     "",              PageLifetime::Kept, "UI_SpecialContentPanel", RegisterFilmBehaviours},
      {"movie_screen",  "playback/movie_screen", "M_MovieScreen", PageLifetime::Kept, "UI_MoviePanel",  RegisterPlaybackBehaviours},
      {"film_detail",   "film/film_detail",    "",               PageLifetime::DestroyedOnPop, "UI_FilmContentPanel", RegisterFilmDetailBehaviours},
      // Fiction: a detail page per opening, the reader kept for the whole run.
      {kPageReadDetail, "reading/read_detail", "",               PageLifetime::DestroyedOnPop, "UI_ReadContentPanel", RegisterReadingBehaviours},
      {kPageReader,     "reading/reader",      "",               PageLifetime::Kept, "UI_ReadPanel",   RegisterReadingBehaviours},
      {kPageAppDetail,  "apps/app_detail",     "",               PageLifetime::DestroyedOnPop, "UI_AppContentPanel", RegisterAppsBehaviours},
      {"error_page",    "widgets/error_page",  "",               PageLifetime::DestroyedOnPop, "UI_ErrorPanel", RegisterWidgetBehaviours},
      // Karaoke: its home page (the karaoke category page), the search page, a fresh request desk and singer page per opening, the player.
      {kPageKtvList,    "ktv/ktv_list",        "",               PageLifetime::Kept, "UI_AssetListPanelKtv",
       [] { RegisterFilmBehaviours(); RegisterKtvBehaviours(); }},
      {kPageKtvSearch,  "ktv/search_ktv",      "",               PageLifetime::Kept, "UI_SearchKTV",   RegisterKtvBehaviours},
      {kPageKtvDesk,    "ktv/request_desk",    "",               PageLifetime::DestroyedOnPop, "UI_Shipindg", RegisterKtvBehaviours},
      {kPageKtvSinger,  "ktv/singer_page",     "",               PageLifetime::DestroyedOnPop, "UI_SingerContents", RegisterKtvBehaviours},
      {kPageKtvPlayer,  "ktv/ktv_player",      "",               PageLifetime::Kept, "UI_KtvPanel",    RegisterKtvBehaviours},
      {kPageSearch,     "search/search_panel", "",               PageLifetime::Kept, "UI_SearchPanel", RegisterSearchBehaviours},
      // The filter page, one per content kind (kPageSelectPrefix + the kind's number).
      {"select_1",      "film/select_panel",   "",               PageLifetime::OnDemand, "UI_SelectPanel", RegisterSearchBehaviours},
      {"select_2",      "film/select_panel",   "",               PageLifetime::OnDemand, "UI_SelectPanel", RegisterSearchBehaviours},
      {"select_3",      "film/select_panel",   "",               PageLifetime::OnDemand, "UI_SelectPanel", RegisterSearchBehaviours},
      {"select_4",      "film/select_panel",   "",               PageLifetime::OnDemand, "UI_SelectPanel", RegisterSearchBehaviours},
  };
  return table;
}

}  // namespace mirel
