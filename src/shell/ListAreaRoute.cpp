#include "shell/ListAreaRoute.h"

#include "platform/log/Log.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"

namespace mirel {

namespace {
// The list page behind `weak` while it lives, with its interface.
CategoryListTarget* Live(const Weak<UI_BasePanel>& weak) {
  UI_BasePanel* page = weak.Get();
  return page && !page->IsDestroyed() ? dynamic_cast<CategoryListTarget*>(page) : nullptr;
}
}  // namespace

ListAreaRoute::ListAreaRoute(UIManager& manager, AssetType kind, const char* pageId, std::string what,
                             ListAreaRequests requests)
    : manager_(manager), kind_(kind), pageId_(pageId), what_(std::move(what)), requests_(std::move(requests)) {}

CategoryListTarget* ListAreaRoute::Registered(UI_BasePanel** page) const {
  UI_BasePanel* registered = manager_.ListPanel(kind_);
  auto* target = dynamic_cast<CategoryListTarget*>(registered);
  // `page` is set only when the interface is there too, so both results are null together.
  if (page) *page = target ? registered : nullptr;
  return target;
}

void ListAreaRoute::OpenArea() {
  UI_BasePanel* page = manager_.ListPanel(kind_);
  CategoryListTarget* list = page ? dynamic_cast<CategoryListTarget*>(page) : nullptr;
  if (!list) list = manager_.PageTarget<CategoryListTarget>(pageId_, what_, &page);
  if (!list) return;
  list->SetKind(kind_);
  manager_.RegisterListPanel(kind_, page);
  if (kind_ == AssetType::MOVIE) Log::Info("MovieClick");
  Weak<UI_BasePanel> weak(page);
  auto answered = std::make_shared<bool>(false);
  ReplyHandle reply = requests_.categories(manager_.RouteOwner(), [weak, answered](const AssetKindList& kinds) {
    *answered = true;
    if (auto* target = Live(weak)) target->CreatTypeBtn(kinds);
  });
  // The page shows once its first category's content came; until then the wait and a failure
  // are told on the glasses.
  manager_.TrackOpening(reply);
  UIManager* manager = &manager_;
  const std::string what = what_;
  manager_.WatchReply(std::move(reply), answered, [manager, what] { manager->ShowNotice("正在加载" + what + "…"); },
                      [manager, what] { manager->ShowNotice(what + "加载失败，请稍后再试"); });
}

void ListAreaRoute::OpenCategory(const std::string& targetId) {
  UI_BasePanel* page = nullptr;
  if (!Registered(&page)) {
    Log::Error("routing: the list page of {} cannot take category {}", AssetTypeName(kind_), targetId);
    return;
  }
  const std::string id = requests_.withoutTargetId ? std::string() : targetId;
  Weak<UI_BasePanel> weak(page);
  requests_.areas(manager_.RouteOwner(), id, [weak](const MaybeKinds& kinds) {
    if (auto* target = Live(weak)) target->CreatAreaItem(kinds);
  });
  auto answered = std::make_shared<bool>(false);
  ReplyHandle reply = requests_.recommend(manager_.RouteOwner(), id, [this, weak, answered](const MaybeAssets& assets) {
    *answered = true;
    auto* target = Live(weak);
    if (!target) return;
    UI_BasePanel* shown = weak.Get();
    target->Init(assets);
    if (kind_ == AssetType::KTV) Log::Info("KTV推荐加载完成");
    manager_.MarkListShown(kind_);
    manager_.HideNotice("正在加载" + what_ + "…");  // the wait is over
    manager_.ShowPanel(shown);
  });
  // Its first category: the page shows with this answer, which is still part of the opening.
  if (!manager_.InStack(page)) manager_.TrackOpening(reply);
  UIManager* manager = &manager_;
  const std::string what = what_;
  auto slow = [manager, weak, what] {
    // Its first category: the page is not shown yet, so the wait is told on the glasses.
    if (!manager->InStack(weak.Get())) manager->ShowNotice("正在加载" + what + "…");
  };
  manager_.WatchReply(std::move(reply), answered, slow, [manager, weak, what] {
    if (auto* target = Live(weak)) target->LoadFailed("内容加载失败");
    // Not shown yet (its first category): the failure is told on the glasses.
    if (!manager->InStack(weak.Get())) manager->ShowNotice(what + "加载失败，请稍后再试");
  });
}

}  // namespace mirel
