/*
 * Shows one topic's items through a row of tiles that turns through them in a ring. Init stores
 * the topic, resets the start and fills the tiles; clicks bound once in Awake move the start and
 * fill them again. Show works only from the stored topic and start index, so both must be set
 * before it runs.
 */
#include "film/UI_SpecialPanel.h"

#include "controls/Mirel_Button.h"
#include "platform/log/Log.h"

namespace mirel {

std::vector<int> UI_SpecialPanel::Window(int start, int count, int tiles) {
  std::vector<int> out;
  if (count <= 0 || tiles <= 0) return out;
  // When everything fits, `start` is ignored, so no item appears on two tiles.
  if (count <= tiles) {
    for (int i = 0; i < count; ++i) out.push_back(i);
    return out;
  }
  // C++ `%` keeps the sign of the dividend, hence the added `count`: start -1 of 7 gives -1 + 7 =
  // 6, and five tiles then show 6, 0, 1, 2, 3.
  start = ((start % count) + count) % count;
  for (int k = 0; k < tiles; ++k) out.push_back((start + k) % count);
  return out;
}

void UI_SpecialPanel::Awake() {
  if (bound_) return;
  bound_ = true;
  Weak<UI_SpecialPanel> self(this);
  for (size_t i = 0; i < btns.size() && i < 2; ++i) {
    Node* n = btns[i].Get();
    auto* button = n ? n->GetComponent<BasePointerHandler>() : nullptr;
    if (!button) continue;
    const int offset = i == 0 ? -1 : +1;
    button->OnClickEvent.Add(this, [self, offset](Vec2) {
      if (UI_SpecialPanel* page = self.Get()) page->OnIndexButtonClick(offset);
    });
  }
}

void UI_SpecialPanel::Init(const Data_SpecialPtr& data) {
  // Null data becomes an empty topic, so the lines below can read it without a check.
  M_Data = data ? data : std::make_shared<Data_Special>();
  if (Image* background = m_PostImage.Get()) background_.Ask(*this, background, M_Data->coverUrl);
  c_StartIndex = 0;
  const bool windowed = M_Data->M_Contents.size() > M_Btns.size();
  for (const NodeRef& control : btns)
    if (Node* n = control.Get()) n->SetActive(windowed);
  Show();
  if (Text* line = status.Get()) {
    line->text = M_Data->M_Contents.empty() ? "暂无内容" : "";
    line->GetNode().SetActive(M_Data->M_Contents.empty());
  }
  if (TimerService* timers = Services().timers) {
    // A second Init before the next frame replaces the pending focus request.
    focus_.Cancel();
    focus_ = timers->NextFrame(Owner(), [this] {
      ApplyPageFocus(touch_Full.Get());
    });
  }
}

void UI_SpecialPanel::Show() {
  const BaseAssetList& items = M_Data ? M_Data->M_Contents : BaseAssetList{};
  const std::vector<int> window = Window(c_StartIndex, static_cast<int>(items.size()), static_cast<int>(M_Btns.size()));
  for (size_t k = 0; k < M_Btns.size(); ++k) {
    SubItemButton* tile = M_Btns[k].Get();
    if (!tile) continue;
    // The window can be shorter than the tile list, so `k` is tested before it is used as an
    // index; a null item hides its tile.
    const bool shown = k < window.size() && items[static_cast<size_t>(window[k])];
    if (shown) {
      const BaseAssetPtr& item = items[static_cast<size_t>(window[k])];
      Log::Debug("{}", item->imgUrl);
      tile->Init(item, item->type);
    }
    tile->GetNode().SetActive(shown);
  }
}

void UI_SpecialPanel::OnIndexButtonClick(int offset) {
  const int n = M_Data ? static_cast<int>(M_Data->M_Contents.size()) : 0;
  if (n == 0) return;
  c_StartIndex += offset;
  // Stepping past an end lands on the other one: with 7 items, 0 - 1 becomes 6 and 6 + 1 becomes
  // 0.
  if (c_StartIndex < 0) c_StartIndex = n - 1;
  if (c_StartIndex >= n) c_StartIndex = 0;
  Show();
}

// The frame zooms in from 0 over half a second (the stack's opening zoom, on the frame).
void UI_SpecialPanel::OnEnter() {
  if (m_Panel) mRect = m_Panel;
  EnterTime = 0.5f;
  UI_BasePanel::OnEnter();
}

}  // namespace mirel
