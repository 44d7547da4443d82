/*
 * Shows a fiction's chapters one page at a time on a fixed set of buttons that are refilled on
 * each page change. SetReadContents stores the chapters and the click action and works out the
 * page count; SetPage and the pager buttons then move within it. Pages are counted from 1 in
 * currentIndex and the page text, but from 0 in ShowItems. Where the layout names focus rows and
 * the focus manager is active, the focus is rebuilt after the buttons change; otherwise SetPage
 * highlights a button directly.
 */
#include "reading/UI_ReadItemListPanel.h"

#include <algorithm>

#include "core/PortalContext.h"
#include "focus/FocusLayout.h"
#include "input/MirelRaycaster.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// Rounds up: 45 chapters at 20 per page give (45 + 19) / 20 = 3 pages. A divisor of zero or less
// gives 0 instead of dividing.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

void Show(const Ref<BasePointerHandler>& control, bool shown) {
  if (BasePointerHandler* c = control.Get()) c->GetNode().SetActive(shown);
}

}  // namespace

void UI_ReadItemListPanel::Awake() {
  if (bound_) return;
  bound_ = true;
  Weak<UI_ReadItemListPanel> self(this);
  if (BasePointerHandler* previous = last.Get()) {
    previous->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_ReadItemListPanel* list = self.Get()) list->OnButtonClick(-1);
    });
  }
  if (BasePointerHandler* following = next.Get()) {
    following->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_ReadItemListPanel* list = self.Get()) list->OnButtonClick(+1);
    });
  }
}

void UI_ReadItemListPanel::OnDestroy() {
  if (last) last->OnClickEvent.Remove(this);
  if (next) next->OnClickEvent.Remove(this);
}

// Buttons named by the layout win; otherwise they are collected once from the item root, or from
// this panel if there is none. Inactive ones are included because ShowItems hides unused buttons,
// which must still be found.
std::vector<Ref<UI_FilmItemBtn>>& UI_ReadItemListPanel::Buttons() {
  if (!collected_) {
    collected_ = true;
    if (mBtns.empty()) {
      Node* root = itemRoot ? itemRoot.Get() : &GetNode();
      for (UI_FilmItemBtn* button : root->GetComponentsInChildren<UI_FilmItemBtn>(Inactive::Include))
        mBtns.emplace_back(button);
    }
  }
  return mBtns;
}

Touch_Full* UI_ReadItemListPanel::TouchFull() {
  // Looked up on first use and kept; while none is found, the next call searches again.
  if (!touch_Full) touch_Full.Reset(GetNode().GetComponent<Touch_Full>());
  return touch_Full.Get();
}

void UI_ReadItemListPanel::ShowIndexText() {
  if (Text* text = indexTex.Get()) text->text = std::to_string(currentIndex) + "/" + std::to_string(maxCount);
}

std::string UI_ReadItemListPanel::PageText() const {
  const Text* text = indexTex.Get();
  return text ? text->text : std::string();
}

float UI_ReadItemListPanel::ItemRootHeight() const {
  const Node* root = itemRoot.Get();
  return root ? root->sizeDelta.y : 0;
}

void UI_ReadItemListPanel::SetReadContents(const std::vector<Data_ReadContentPtr>& contents,
                                           std::function<void(const Data_ReadContentPtr&)> clickEvent,
                                           const Data_ReadPtr& data_Read, int history) {
  M_FilmContents = contents;
  M_FilmClickEvent = std::move(clickEvent);
  Read = data_Read;
  Log::Debug("ReadContent");
  if (M_MaxItemCount <= 0) {
    Log::Error("UI_ReadItemListPanel {}: {} chapters per page; one page of everything instead", PanelName(),
               M_MaxItemCount);
    // Both the page count and the chapter offsets depend on this number, so it must stay positive;
    // at least 1 covers an empty fiction.
    M_MaxItemCount = std::max<int>(1, static_cast<int>(contents.size()));
  }
  // A fiction without chapters still has one (empty) page, so the page text never reads "1/0".
  maxCount = std::max(1, CeilDiv(static_cast<int>(contents.size()), M_MaxItemCount));
  Show(last, maxCount != 1);
  Show(next, maxCount != 1);
  // `history` counts from 1 here, unlike the argument of SetPage: at 20 per page, 20 is still page
  // 1 and 21 is page 2. The clamp turns 0 into page 1.
  currentIndex = std::clamp(CeilDiv(history, M_MaxItemCount), 1, maxCount);
  ShowIndexText();
  ShowItems(currentIndex - 1);
}

// `index` is the zero-based page. The pager is updated first, then every button is either filled
// or hidden, so nothing from the previous page stays visible.
void UI_ReadItemListPanel::ShowItems(int index) {
  Show(last, index != 0);
  Show(next, index + 1 < maxCount);
  auto& buttons = Buttons();
  Weak<UI_ReadItemListPanel> self(this);
  int shown = 0;
  for (size_t i = 0; i < buttons.size(); ++i) {
    UI_FilmItemBtn* button = buttons[i].Get();
    if (!button) continue;
    // Page 2 at 20 per page puts button 5 at chapter 45. A negative index is raised to 0 before
    // the unsigned cast and then rejected below.
    const size_t chapter = static_cast<size_t>(std::max(index, 0)) * static_cast<size_t>(M_MaxItemCount) + i;
    // Buttons beyond the page size stay hidden, otherwise they would repeat the first chapters of
    // the next page.
    const bool exists = index >= 0 && static_cast<int>(i) < M_MaxItemCount && chapter < M_FilmContents.size() &&
                        M_FilmContents[chapter];
    if (!exists) {
      // The highlight is dropped before hiding, so the button does not come back highlighted when
      // a later page uses it.
      if (button->GetNode().ActiveSelf()) button->OnPointerExit({0, 0});
      button->GetNode().SetActive(false);
      continue;
    }
    Data_ReadContentPtr item = M_FilmContents[chapter];
    button->GetNode().SetActive(true);
    // The click keeps the chapter itself rather than its position, so it does not depend on which
    // page is current.
    button->SetData(item->Name, [self, item] {
      if (UI_ReadItemListPanel* list = self.Get()) list->OnContentClick(item);
    });
    ++shown;
  }
  // The root is as tall as the rows in use: a partly filled last row counts as a full one, and no
  // chapters give height 0.
  if (Node* root = itemRoot.Get()) root->sizeDelta.y = static_cast<float>(CeilDiv(shown, kColumns)) * kRowHeight;
  if (MirelRaycaster* ray = PortalOf(*this).raycaster) ray->OnUiChanged();
}

void UI_ReadItemListPanel::BuildFocus(FocusPos at) {
  Touch_Full* touch = TouchFull();
  if (!touch || !GetNode().ActiveInHierarchy() || focusRows.empty()) return;
  FocusLayout layout = FocusLayoutFrom(focusRows, nullptr, "");
  if (layout.rows.empty()) return;
  // The wanted place is limited to the rows that exist now, the row first because the column limit
  // depends on it.
  at.row = std::clamp(at.row, 0, static_cast<int>(layout.rows.size()) - 1);
  at.column = std::clamp(at.column, 0, static_cast<int>(layout.rows[static_cast<size_t>(at.row)].size()) - 1);
  layout.start = at;
  touch->OnPointerExit();
  touch->SetLayout(layout);
}

void UI_ReadItemListPanel::SetPage(int n) {
  if (M_MaxItemCount <= 0) return;
  // `n` counts from 0, hence the + 1: at 20 per page, chapter 45 gives 46 / 20 rounded up, page 3,
  // and its place there is 45 - 40 = 5.
  int page = CeilDiv(n + 1, M_MaxItemCount);
  Log::Debug("page:{}", page);
  page = std::clamp(page, 1, maxCount);
  ShowItems(page - 1);
  currentIndex = page;
  ShowIndexText();
  // The chapter's place on its page; one before the first page or past the last lands on the
  // nearest chapter shown.
  int k = std::clamp(n - (page - 1) * M_MaxItemCount, 0, M_MaxItemCount - 1);
  // The last page may be short: with 43 chapters, page 3 holds 3, so a place of 5 is pulled back
  // to 2. An empty page has nothing to focus.
  const int onPage = std::clamp(static_cast<int>(M_FilmContents.size()) - (page - 1) * M_MaxItemCount, 0, M_MaxItemCount);
  if (onPage == 0) return;
  k = std::min(k, onPage - 1);
  Touch_Full* touch = TouchFull();
  if (touch && touch->IsActiveAndEnabled() && !focusRows.empty()) {
    const int columns = touch->columnCount > 0 ? touch->columnCount : kColumns;
    // The place becomes a row and a column: with 4 columns, place 5 is row 1, column 1.
    BuildFocus({k / columns, k % columns});
    return;
  }
  auto& buttons = Buttons();
  // Without a focus manager the highlight is moved by hand: the other buttons are left first, then
  // the chosen one is entered.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (UI_FilmItemBtn* button = buttons[i].Get(); button && static_cast<int>(i) != k) button->OnPointerExit({0, 0});
  if (k < static_cast<int>(buttons.size()))
    if (UI_FilmItemBtn* button = buttons[static_cast<size_t>(k)].Get()) button->OnPointerEnter({0, 0});
}

void UI_ReadItemListPanel::OnButtonClick(int offset) {
  // Limited to the existing pages, so a step past either end shows the same page again.
  currentIndex = std::clamp(currentIndex + offset, 1, maxCount);
  ShowIndexText();
  ShowItems(currentIndex - 1);
  Touch_Full* touch = TouchFull();
  if (!touch || !touch->IsActiveAndEnabled() || focusRows.empty()) return;
  // The focus stays on the pager (the row after the chapters); on the first or the last page the
  // control it was on may have gone, so it moves to the one left.
  FocusLayout layout = FocusLayoutFrom(focusRows, nullptr, "");
  if (layout.rows.empty()) return;
  const int pagerRow = static_cast<int>(layout.rows.size()) - 1;
  const bool hasLast = last && last->GetNode().ActiveSelf();
  const bool hasNext = next && next->GetNode().ActiveSelf();
  // With both pager buttons visible, the focus stays on the one just used: column 1 for next,
  // column 0 for previous. With only one left, it is column 0.
  const int column = hasLast && hasNext ? (offset > 0 ? 1 : 0) : 0;
  BuildFocus({pagerRow, column});
}

void UI_ReadItemListPanel::OnContentClick(const Data_ReadContentPtr& item) {
  // Without a click action, which is the case until SetReadContents sets one, the click is
  // ignored.
  if (M_FilmClickEvent) M_FilmClickEvent(item);
}

void UI_ReadItemListPanel::OnEnter() {
  GetNode().SetActive(true);
  IsEnter = true;
}

std::vector<std::string> UI_ReadItemListPanel::ShownLabels() {
  std::vector<std::string> labels;
  for (auto& ref : Buttons())
    if (UI_FilmItemBtn* button = ref.Get(); button && button->GetNode().ActiveSelf()) labels.push_back(button->data.name);
  return labels;
}

}  // namespace mirel
