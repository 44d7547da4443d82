#pragma once
// The areas of the portal, each the front door of its page folder, made in one place: each is
// registered in the portal's context (pages reach it with PortalOf(*this).Area<X>()), a kind's
// area is set as that kind's route on the stack, and every area's operations are gathered into
// one AreaOperations that the stack's routing names forward to.
//
//   PortalAreas areas(PortalOf(engine.Services()), stack);   // made, registered and set
//   ...                                                      // unset again when it goes

#include <memory>

#include "platform/scene/Handle.h"

namespace mirel {

class AppsArea;
class PortalContext;
class ReadingArea;
class SearchArea;
class UIManager;
class UserArea;

class PortalAreas {
 public:
  PortalAreas(PortalContext& portal, UIManager& stack);
  ~PortalAreas();
  PortalAreas(const PortalAreas&) = delete;
  PortalAreas& operator=(const PortalAreas&) = delete;

  ReadingArea& Reading() { return *reading_; }
  AppsArea& Apps() { return *apps_; }
  SearchArea& Search() { return *search_; }
  UserArea& User() { return *user_; }

 private:
  PortalContext& portal_;
  Weak<UIManager> stack_;
  std::unique_ptr<ReadingArea> reading_;
  std::unique_ptr<AppsArea> apps_;
  std::unique_ptr<SearchArea> search_;
  std::unique_ptr<UserArea> user_;
};

}  // namespace mirel
