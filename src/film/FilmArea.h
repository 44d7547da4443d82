#pragma once
// The film area, the front door of src/film: the routing of films (FilmRoute: the category list
// page, a category, one film's detail chain) and of the list orderings (FilmOrderingRoute: topics,
// the newest and free zones, the hot and top-rated lists, the topics entry page), and the film
// operations the stack's routing names forward to (FilmOperations): the detail page or, for a
// web-page film, the movie screen at once; a topic page; an episode, full screen, a film's web
// page or the host's address on the movie screen; the watch records of films.
//
// Made once in src/app/ with the context and the stack, set in the context
// (PortalContext::SetArea) and on the stack (UIManager::SetContentRoute, SetOrderingRoute,
// SetAreaOperations). The film pages reach it through their scene:
//
//   if (FilmArea* film = PortalOf(*this).Area<FilmArea>()) film->OnFullScreenClick(m_Film, 0);
//
// The pages it opens are found by their id in the page table; the movie screen (src/playback)
// through its MovieScreenTarget, as it belongs to the playback folder.

#include <memory>
#include <string>

#include "film/FilmDetailLinks.h"
#include "film/FilmOrderingRoute.h"
#include "film/FilmRoute.h"
#include "shell/AreaOperations.h"

namespace mirel {

class PortalContext;
class UIManager;

class FilmArea : public FilmOperations {
 public:
  FilmArea(PortalContext& portal, UIManager& manager);
  FilmArea(const FilmArea&) = delete;
  FilmArea& operator=(const FilmArea&) = delete;

  ContentRoute& Route() { return route_; }
  OrderingRoute& Orderings() { return orderings_; }
  PortalContext& Portal() const { return portal_; }

  // ---- FilmOperations -----------------------------------------------------------------------
  // The film detail answer: the detail page, or for a web-page film (channelType "4") the movie
  // screen at once.
  void CallBack_FilmContent(const std::shared_ptr<Data_Film>& film) override;
  // The topic answer: a topic page with it.
  void ShowSpecialPanel(const std::shared_ptr<Data_Special>& topic) override;
  // Episode `index` of the film on the movie screen.
  void OnFilmItemClick(const std::shared_ptr<Data_Film>& film, int index) override;
  // Episode `index` full screen (its short address), then the web view for web-page films.
  void OnFullScreenClick(const std::shared_ptr<Data_Film>& film, int index) override;
  // The web page of a film of channelType "3" (WebViewIp + the first episode's code) or "4" (the
  // code itself, an http or https address) in the movie screen's web view; others: nothing.
  void OnWebView(const std::shared_ptr<Data_Film>& film) override;
  // The host's "PlayVideo": the movie screen plays the address.
  void PlayUrl(const std::string& url) override;
  // The watch record of a film, only while a user is logged in.
  void RecordFilm(const std::shared_ptr<Data_Film>& film, int index, const std::string& process) override;

  // What the detail page reaches besides the context (tests replace members).
  FilmDetailLinks detail;

 private:
  PortalContext& portal_;
  UIManager& manager_;
  FilmRoute route_;
  FilmOrderingRoute orderings_;
};

}  // namespace mirel
