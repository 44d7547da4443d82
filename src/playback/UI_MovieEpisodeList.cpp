/*
 * Builds one button per episode and shows them a page at a time, with one episode marked.
 * SetFilmContents stores the list and the click action, rebuilds the items and opens the page of
 * the marked episode. Paging only switches items on and off: ShowPage derives everything from the
 * item's index, the page size and the mark, so the other methods set the mark first and then call
 * it.
 */
#include "playback/UI_MovieEpisodeList.h"

#include <fmt/format.h>

#include <algorithm>

#include "controls/Mirel_Button.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace mirel {

void UI_MovieEpisodeList::Start() {
  if (bound_) return;
  bound_ = true;
  auto bind = [this](const NodeRef& ref, int step) {
    Node* n = ref.Get();
    auto* button = n ? n->GetComponent<BasePointerHandler>() : nullptr;
    // The page is read at the click, not at binding; stepping past either end is left to ShowPage
    // to clamp.
    if (button) button->OnClickEvent.Add(this, [this, step](Vec2) { ShowPage(page_ + step); });
  };
  bind(prevPage, -1);
  bind(nextPage, +1);
}

void UI_MovieEpisodeList::SetFilmContents(const std::vector<Data_FilmContentPtr>& contents, ItemClick onClick,
                                          const std::shared_ptr<Data_Film>&, int history) {
  contents_ = contents;
  onClick_ = std::move(onClick);
  // The history counts from 1 and the mark from 0: 13 marks index 12, which with a page size of 10
  // opens page 1. A history of 0 gives -1, which marks nothing and opens page 0.
  marked_ = history - 1;
  Build();
  ShowPage(std::max(0, marked_) / std::max(1, pageSize));
}

void UI_MovieEpisodeList::Build() {
  for (NodeHandle& h : items_)
    if (Node* n = h.Get()) n->Destroy();
  // Cleared before the early returns below, so a failed build leaves an empty list and no handles
  // to destroyed items.
  items_.clear();
  Node* root = itemsRoot.Get();
  if (!root || !HasScene()) return;
  const Node* tmpl = GetScene().FindTemplate(itemTemplate);
  if (!tmpl) {
    Log::Error("UI_MovieEpisodeList: no template \"{}\"; the episode list stays empty", itemTemplate);
    return;
  }
  for (size_t i = 0; i < contents_.size(); ++i) {
    Node* item = Node::Instantiate(*tmpl, root);
    item->SetName(fmt::format("Episode{}", i));
    // Items start hidden; ShowPage turns on those of the current page.
    item->SetActive(false);
    if (Text* text = item->GetComponentInChildren<Text>(Inactive::Include)) {
      const Data_FilmContent& c = *contents_[i];
      text->text = byName && !c.Name.empty() ? c.Name : fmt::format("第{}集", i + 1);
    }
    if (auto* button = item->GetComponent<BasePointerHandler>()) {
      // The click holds its own content pointer, so it does not depend on the list being
      // unchanged.
      button->OnClickEvent.Add(this, [this, content = contents_[i]](Vec2) {
        if (onClick_) onClick_(content);
      });
    }
    items_.push_back(item->Handle());
  }
}

void UI_MovieEpisodeList::ShowPage(int page) {
  const int size = std::max(1, pageSize);
  // Rounds up: 25 items at 10 a page give 34 / 10 = 3 pages. An empty list still counts as one
  // page, which keeps the clamp range valid and hides both arrows.
  const int pages = std::max(1, (static_cast<int>(items_.size()) + size - 1) / size);
  page_ = std::clamp(page, 0, pages - 1);
  for (size_t i = 0; i < items_.size(); ++i) {
    Node* n = items_[i].Get();
    if (!n) continue;
    n->SetActive(static_cast<int>(i) / size == page_);
    if (auto* button = n->GetComponent<Mirel_Button>()) {
      const bool mark = static_cast<int>(i) == marked_;
      // OnFocus is called only when the state differs, so turning pages does not repeat it on
      // unchanged buttons.
      if (button->onFocus != mark) button->OnFocus(mark);
    }
  }
  if (Node* p = prevPage.Get()) p->SetActive(page_ > 0);
  if (Node* n = nextPage.Get()) n->SetActive(page_ < pages - 1);
}

void UI_MovieEpisodeList::SetPage(int index) {
  // Counts from 0, unlike the history given to SetFilmContents.
  marked_ = index;
  ShowPage(index / std::max(1, pageSize));
}

void UI_MovieEpisodeList::OnEnter() {
  // The shade is switched separately from the list's own node, so both methods must handle it.
  if (Node* shade = dim.Get()) shade->SetActive(true);
  GetNode().SetActive(true);
}
void UI_MovieEpisodeList::OnExit() {
  GetNode().SetActive(false);
  if (Node* shade = dim.Get()) shade->SetActive(false);
}
bool UI_MovieEpisodeList::Shown() const { return GetNode().ActiveInHierarchy(); }

bool UI_MovieEpisodeList::ClickEpisode(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  Node* n = items_[static_cast<size_t>(index)].Get();
  // Items off the current page are inactive, so an episode can be clicked only after its page is
  // shown.
  if (!n || !n->ActiveSelf()) return false;
  auto* button = n->GetComponent<BasePointerHandler>();
  if (!button) return false;
  button->OnClickEvent.Raise(Vec2{0, 0});
  return true;
}

}  // namespace mirel
