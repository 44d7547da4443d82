/*
 * Makes four content areas, enters them in the portal context and gives the stack their routes and
 * operations; the destructor withdraws those entries. Stack operations are changed by copying the
 * current set, editing this object's four fields and writing it back, so fields owned by others
 * survive.
 */
#include "app/PortalAreas.h"

#include "apps/AppsArea.h"
#include "core/PortalContext.h"
#include "ktv/KtvArea.h"
#include "reading/ReadingArea.h"
#include "search/SearchArea.h"
#include "shell/UIManager.h"
#include "user/UserArea.h"

namespace mirel {

PortalAreas::PortalAreas(PortalContext& portal, UIManager& stack)
    : portal_(portal),
      stack_(&stack),
      reading_(std::make_unique<ReadingArea>(portal, stack)),
      apps_(std::make_unique<AppsArea>(portal, stack)),
      search_(std::make_unique<SearchArea>(portal)),
      user_(std::make_unique<UserArea>(portal)) {
  portal.SetArea(reading_.get());
  portal.SetArea(apps_.get());
  portal.SetArea(search_.get());
  portal.SetArea(user_.get());
  stack.SetContentRoute(AssetType::READ, reading_.get());
  stack.SetContentRoute(AssetType::APP, apps_.get());
  // A singer chosen on the karaoke filter page opens that singer's page (the karaoke area's).
  search_->openSinger = [&portal](const TaskOwnerPtr& owner, const JsonDataDecode::Search_SingerPtr& singer) {
    // Looked up when a singer is chosen, not at construction, because the karaoke area is made
    // elsewhere; with no area, no singer or an empty code the choice does nothing.
    KtvArea* ktv = portal.Area<KtvArea>();
    if (ktv && singer && !singer->code.empty()) ktv->ShowSinger(owner, singer->code);
  };

  AreaOperations operations = stack.Areas();  // the other areas' operations stay
  operations.read = reading_.get();
  operations.app = apps_.get();
  operations.search = search_.get();
  operations.user = user_.get();
  stack.SetAreaOperations(operations);
}

PortalAreas::~PortalAreas() {
  if (UIManager* stack = stack_.Get(); stack && !stack->IsDestroyed()) {
    AreaOperations operations = stack->Areas();
    // A field is cleared only while it still points at this object's area, so a replacement set
    // later is kept.
    if (operations.read == reading_.get()) operations.read = nullptr;
    if (operations.app == apps_.get()) operations.app = nullptr;
    if (operations.search == search_.get()) operations.search = nullptr;
    if (operations.user == user_.get()) operations.user = nullptr;
    stack->SetAreaOperations(operations);
    stack->SetContentRoute(AssetType::READ, nullptr);
    stack->SetContentRoute(AssetType::APP, nullptr);
  }
  // The areas are still alive here, since members are destroyed after this body; the context lets
  // go of them first.
  portal_.SetArea<ReadingArea>(nullptr);
  portal_.SetArea<AppsArea>(nullptr);
  portal_.SetArea<SearchArea>(nullptr);
  portal_.SetArea<UserArea>(nullptr);
}

}  // namespace mirel
