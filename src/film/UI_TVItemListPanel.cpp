/*
 * Pages a film's episodes over a fixed set of reused buttons and reports the clicked episode to
 * the callback given with the list. SetFilmContents must come first: it stores the list and works
 * out the page count that the other methods rely on. SetPage then records where the current
 * episode sits, and OnButtonClick turns pages and compares against that record to move the
 * highlight. Page numbers count from 1 in the fields but from 0 in ShowItems, so callers subtract
 * one.
 */
#include "film/UI_TVItemListPanel.h"

#include "core/PortalContext.h"
#include <algorithm>

#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// Rounds up: 41 episodes at 20 per page give (41 + 19) / 20 = 3 pages. A divisor below 1 gives 0
// instead of dividing by zero.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

void Show(const Ref<BasePointerHandler>& control, bool shown) {
  if (BasePointerHandler* c = control.Get()) c->GetNode().SetActive(shown);
}

}  // namespace

void UI_TVItemListPanel::Awake() {
  if (bound_) return;
  bound_ = true;
  Weak<UI_TVItemListPanel> self(this);
  if (BasePointerHandler* previous = last.Get()) {
    previous->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_TVItemListPanel* list = self.Get()) list->OnButtonClick(-1);
    });
  }
  if (BasePointerHandler* following = next.Get()) {
    following->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_TVItemListPanel* list = self.Get()) list->OnButtonClick(+1);
    });
  }
}

void UI_TVItemListPanel::OnDestroy() {
  // The handlers were added with this object as their key, so the same key takes them off.
  if (last) last->OnClickEvent.Remove(this);
  if (next) next->OnClickEvent.Remove(this);
}

std::vector<Ref<UI_FilmItemBtn>>& UI_TVItemListPanel::Buttons() {
  if (!collected_) {
    // Set before the search, so the tree is walked once at most, even when it holds no buttons.
    // Buttons created later are not picked up.
    collected_ = true;
    if (mBtns.empty()) {
      Node* root = itemsRoot ? itemsRoot.Get() : &GetNode();
      for (UI_FilmItemBtn* button : root->GetComponentsInChildren<UI_FilmItemBtn>(Inactive::Include))
        mBtns.emplace_back(button);
    }
  }
  return mBtns;
}

Touch_Full* UI_TVItemListPanel::TouchFull() {
  if (!touch_Full) touch_Full.Reset(GetNode().GetComponent<Touch_Full>());
  return touch_Full.Get();
}

std::string UI_TVItemListPanel::LabelOf(const Data_FilmContent& content) const {
  return ShowContentName ? content.Name : std::to_string(content.M_Index + 1);
}

void UI_TVItemListPanel::ShowIndexText() {
  if (Text* text = indexTex.Get()) text->text = std::to_string(currentIndex) + "/" + std::to_string(maxCount);
}

void UI_TVItemListPanel::SetFilmContents(const std::vector<Data_FilmContentPtr>& contents,
                                         std::function<void(const Data_FilmContentPtr&)> clickEvent,
                                         const Data_FilmPtr& data_Film, int history) {
  M_FilmContents = contents;
  M_FilmClickEvent = std::move(clickEvent);
  Film = data_Film;
  // The page size is a divisor here and a multiplier in ShowItems, so it is made at least 1 before
  // either use.
  if (M_MaxItemCount <= 0) {
    Log::Error("UI_TVItemListPanel {}: {} episodes per page; one page of everything instead", PanelName(),
               M_MaxItemCount);
    M_MaxItemCount = std::max<int>(1, static_cast<int>(contents.size()));
  }
  // An empty list still has one (empty) page, so the page text never reads "1/0".
  maxCount = std::max(1, CeilDiv(static_cast<int>(contents.size()), M_MaxItemCount));
  Show(last, maxCount != 1);
  Show(next, maxCount != 1);
  // `history` counts episodes from 1: at 20 per page, 20 gives page 1 and 21 gives page 2. Zero
  // gives page 0, which is raised to 1, and a value past the end of the list is clamped to the
  // last page.
  currentIndex = CeilDiv(history, M_MaxItemCount);
  if (currentIndex == 0) currentIndex = 1;
  currentIndex = std::clamp(currentIndex, 1, maxCount);
  ShowIndexText();
  ShowItems(currentIndex - 1);
}

void UI_TVItemListPanel::ShowItems(int index) {
  Show(last, index != 0);
  Show(next, index + 1 != maxCount);
  if (MirelRaycaster* ray = PortalOf(*this).raycaster; ray && (index == 0 || index + 1 == maxCount)) ray->OnUiChanged();
  auto& buttons = Buttons();
  Weak<UI_TVItemListPanel> self(this);
  for (size_t i = 0; i < buttons.size(); ++i) {
    UI_FilmItemBtn* button = buttons[i].Get();
    if (!button) continue;
    // Position in the whole list: button 3 of page index 2 at 20 per page is episode 43. Buttons
    // that fall past the end, or on a null entry, are hidden.
    const size_t episode = static_cast<size_t>(index) * static_cast<size_t>(M_MaxItemCount) + i;
    if (index >= 0 && episode < M_FilmContents.size() && M_FilmContents[episode]) {
      Data_FilmContentPtr content = M_FilmContents[episode];
      const std::string label = LabelOf(*content);
      button->GetNode().SetActive(true);
      // Content and label are captured by value, so the click does not depend on the list or page
      // fields still being the same.
      button->SetData(label, [self, content, label] {
        Log::Debug("Show index{}", label);
        if (UI_TVItemListPanel* list = self.Get()) list->OnContentClick(content);
      });
    } else {
      button->GetNode().SetActive(false);
    }
  }
}

void UI_TVItemListPanel::SetPage(int n) {
  if (M_MaxItemCount <= 0) return;
  // An empty list makes the upper bound 0, not -1, which keeps the clamp range valid.
  n = std::clamp(n, 0, std::max(0, static_cast<int>(M_FilmContents.size()) - 1));
  const int page = n / M_MaxItemCount;
  // For n = 43 at 20 per page, the page index is 2 and the place is 3, so the page text shows 3.
  childPos = n % M_MaxItemCount;
  currentChildIndex = page + 1;
  ShowItems(page);
  currentIndex = currentChildIndex;
  ShowIndexText();
  auto& buttons = Buttons();
  if (childPos < static_cast<int>(buttons.size()))
    if (UI_FilmItemBtn* button = buttons[static_cast<size_t>(childPos)].Get()) button->OnPointerEnter({0, 0});
}

void UI_TVItemListPanel::OnButtonClick(int offset) {
  currentIndex = std::clamp(currentIndex + offset, 1, maxCount);
  auto& buttons = Buttons();
  // The buttons are shared by all pages, so the highlight at `childPos` is right only on the
  // current episode's page. It is taken off on other pages and put back on return.
  if (childPos < static_cast<int>(buttons.size())) {
    if (UI_FilmItemBtn* button = buttons[static_cast<size_t>(childPos)].Get()) {
      if (currentIndex == currentChildIndex)
        button->OnPointerEnter({0, 0});
      else
        button->OnPointerExit({0, 0});
    }
  }
  ShowIndexText();
  ShowItems(currentIndex - 1);
  if (currentIndex == 1 || currentIndex == maxCount)
    if (Touch_Full* touch = TouchFull()) touch->SetLastAndNextBtn(currentIndex != 1, currentIndex != maxCount);
}

void UI_TVItemListPanel::OnContentClick(const Data_FilmContentPtr& content) {
  if (M_FilmClickEvent) M_FilmClickEvent(content);
}

}  // namespace mirel
