/*
 * Counts whole seconds down on a label, one timer per tick, until the number drops below zero and
 * the node hides itself.
 */
#include "widgets/UI_CountDownImage.h"

#include <string>

#include "platform/scene/Node.h"

namespace mirel {

bool UI_CountDownImage::Counting() const { return IsActiveAndEnabled() && GetNode().ActiveSelf(); }

void UI_CountDownImage::DoCount(int count) {
  next_.Cancel();
  tempTime = count;
  GetNode().SetActive(true);
  Tick();
}

void UI_CountDownImage::Tick() {
  // Zero still gets its second: DoCount(2) shows "2s", "1s", "0s" and hides after 3 s.
  if (tempTime < 0) {
    GetNode().SetActive(false);
    return;
  }
  if (Text* t = mTex.Get()) t->text = std::to_string(tempTime) + "s";
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    next_ = timers->After(Owner(), 1.0f, [this] {
      --tempTime;
      Tick();
    });
  }
}

void UI_CountDownImage::OnDisable() { next_.Cancel(); }

}  // namespace mirel
