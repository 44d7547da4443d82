#pragma once
// What the stack's routing names forward to. The page stack keeps the operation names the rest
// of the portal calls (UIManager::OnFilmItemClick, OnKtvIconClick, StartReadPanel, ...), but it
// decides nothing about films, songs, books or apps: each name forwards to the operations of the
// area that owns those pages, set by src/app/ (UIManager::SetAreaOperations). An area implements
// its interface in its own folder; a name whose area is not set is logged and opens nothing.

#include <memory>
#include <string>

namespace mirel {

class Data_APP;
class Data_Film;
class Data_Ktv;
class Data_Read;
class Data_Special;

// The film area (src/film) with the movie screen (src/playback).
class FilmOperations {
 public:
  virtual ~FilmOperations() = default;
  virtual void CallBack_FilmContent(const std::shared_ptr<Data_Film>& film) = 0;
  virtual void ShowSpecialPanel(const std::shared_ptr<Data_Special>& topic) = 0;
  virtual void OnFilmItemClick(const std::shared_ptr<Data_Film>& film, int index) = 0;
  virtual void OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index) = 0;
  virtual void OnWebView(const std::shared_ptr<Data_Film>& film) = 0;
  virtual void PlayUrl(const std::string& url) = 0;
  virtual void RecordFilm(const std::shared_ptr<Data_Film>& film, int index, const std::string& process) = 0;
};

// The karaoke area (src/ktv).
class KtvOperations {
 public:
  virtual ~KtvOperations() = default;
  virtual void OnKtvIconClick(const std::shared_ptr<Data_Ktv>& song) = 0;
  virtual void RecodeKTVHistory(const std::shared_ptr<Data_Ktv>& song) = 0;
  virtual void ShowSearchKTV() = 0;
  virtual void Show_UIShipindg() = 0;
};

// The reading area (src/reading).
class ReadOperations {
 public:
  virtual ~ReadOperations() = default;
  virtual void StartReadPanel(const std::shared_ptr<Data_Read>& fiction, int chapter) = 0;
  virtual void RecodeReadHistory(const std::shared_ptr<Data_Read>& fiction, int chapter) = 0;
};

// The app area (src/apps).
class AppOperations {
 public:
  virtual ~AppOperations() = default;
  virtual void StartApp(const std::shared_ptr<Data_APP>& app) = 0;
};

// The search area (src/search): the filter pages and the search page.
class SearchOperations {
 public:
  virtual ~SearchOperations() = default;
  virtual void ShowSelectPanel(int kind, const std::string& levelType, const std::string& TypeTow) = 0;
  virtual void ShowSearchPanel() = 0;
};

// The user area (src/user): the user centre's pages behind the login.
class UserOperations {
 public:
  virtual ~UserOperations() = default;
  virtual void ShowUserPanel() = 0;
  virtual void ShowUserRecordPanel() = 0;
  virtual void ShowUserCollectPanel() = 0;
  virtual void ShowSettingPanel() = 0;
  virtual void ShowTeachPanel() = 0;
};

// Every area's operations, as src/app/ sets them on the stack (null: not set).
struct AreaOperations {
  FilmOperations* film = nullptr;
  KtvOperations* ktv = nullptr;
  ReadOperations* read = nullptr;
  AppOperations* app = nullptr;
  SearchOperations* search = nullptr;
  UserOperations* user = nullptr;
};

}  // namespace mirel
