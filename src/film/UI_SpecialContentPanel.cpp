/*
 * Asks for the two topic rows, passes each reply to its line of tiles, and sets the focus shortly
 * after the page is shown. The request handles and reply callbacks go through one watch, which
 * Init clears before asking again and Update drives each frame.
 */
#include "film/UI_SpecialContentPanel.h"

#include "services/DataHandler_Special.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

void UI_SpecialContentPanel::Init() {
  watch_.Clear();
  const std::pair<const char*, Ref<UI_SpecialAreaLine>*> rows[] = {{"1", &Line1}, {"2", &Line2}};
  for (auto [order, line] : rows) {
    // A reply that arrives after its row is gone finds no target and does nothing.
    Weak<UI_SpecialAreaLine> target(line->Get());
    watch_.Watch(DataHandler_Special::GetSpecialContentInfo(
        Owner(), order, watch_.Wrap<const BaseAssetList&>([target](const BaseAssetList& topics) {
          if (UI_SpecialAreaLine* row = target.Get()) row->Init(topics);
        })));
  }
}

void UI_SpecialContentPanel::OnEnter() {
  DataHeader_NewKTV::ViewStatistics("home", "specialInfo");
  UI_BasePanel::OnEnter();
}

void UI_SpecialContentPanel::OnEnable() {
  TimerService* timers = Services().timers;
  if (!timers) return;
  focus_.Cancel();
  focus_ = timers->After(Owner(), 0.1f, [this] {
    // The rows are taken on the first showing only; later showings give the highlight back.
    Touch_Full* touch = touch_Full.Get();
    if (!touch || !IsFocusMode()) return;
    if (!focusBuilt_) {
      // A false result leaves the flag unset, so the next showing tries again.
      focusBuilt_ = ApplyPageFocus(touch);
    } else {
      touch->OnPointerEnter();
      touch->isInitSucceed = true;
    }
  });
}

void UI_SpecialContentPanel::Update(float dt) {
  watch_.Update(dt, *this, [this] { Init(); });
}

}  // namespace mirel
