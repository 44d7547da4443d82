#pragma once
// The home area, the front door of src/home: the home request after each login (its records fill
// the home page, which is then pushed) and the openings of the home page's module buttons (each
// kind's content area, the search page, the user page), on the stack of the context. Made once
// in src/app/ and set in the context; the home page reaches it through its scene:
//
//   if (HomeArea* home = PortalOf(*this).Area<HomeArea>()) home->OpenModule("Film");

#include <functional>
#include <string>

#include "core/SDKManager.h"

namespace mirel {

class PortalContext;

// What the home page reports to the host and the server. Empty members go to the context's host
// bridge (logged when there is none); the app sets homePageViewContent; tests replace any.
struct HomeReports {
  std::function<void(const std::string& moduleName)> homeItemClick;
  std::function<void(const std::string& moduleName, const std::string& startTime, const std::string& remark,
                     UsageAction action)>
      panelEvent;
  // The home-page view statistic of the karaoke service (the app points it at
  // DataHeader_NewKTV::HomePageViewContent with the device's identifier).
  std::function<void()> homePageViewContent;
};

class HomeArea {
 public:
  explicit HomeArea(PortalContext& portal) : portal_(portal) {}
  HomeArea(const HomeArea&) = delete;
  HomeArea& operator=(const HomeArea&) = delete;

  // The home request of a login: asked again with a back-off until the records arrive, then
  // the home page is filled and pushed. Nothing is asked while no home page is loaded.
  void RequestHome();
  // A home module button by its module name ("Film", "KTV", "Read", "APP", "Search", "User").
  void OpenModule(const std::string& moduleName);

  HomeReports reports;

 private:
  PortalContext& portal_;
};

}  // namespace mirel
