#pragma once
// An area object set in an engine's context while it lives, for pages built without the whole
// portal. `A` is made with the context first, then `args`; it is registered as `As` (a test's
// subclass may stand in for the area it derives from):
//
//   AreaIn<HomeArea> home(s.engine.Services());
//   home->reports.homeItemClick = [&](const std::string& m) { clicks.push_back(m); };
//   AreaIn<RecordingFilmArea, FilmArea> film(s.engine.Services(), *s.manager);

#include <utility>

#include "core/PortalContext.h"

namespace mirel::testing {

template <class A, class As = A>
class AreaIn {
 public:
  template <class... Args>
  explicit AreaIn(EngineServices& services, Args&&... args)
      : portal_(PortalOf(services)), area_(portal_, std::forward<Args>(args)...) {
    portal_.SetArea<As>(&area_);
  }
  ~AreaIn() {
    if (portal_.Area<As>() == &area_) portal_.SetArea<As>(nullptr);
  }
  AreaIn(const AreaIn&) = delete;
  AreaIn& operator=(const AreaIn&) = delete;

  A& operator*() { return area_; }
  A* operator->() { return &area_; }

 private:
  PortalContext& portal_;
  A area_;
};

}  // namespace mirel::testing
