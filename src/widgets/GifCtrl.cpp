/*
 * Plays a list of frames by copying pictures from holder nodes onto its own image. Play arms a
 * timer; Step advances the index, shows that frame and arms the next one. The pending step is kept
 * in one handle, which hiding cancels.
 */
#include "widgets/GifCtrl.h"

#include "platform/scene/Node.h"

namespace mirel {

void GifCtrl::Awake() { sprite = GetNode().GetComponent<Image>(); }

void GifCtrl::OnEnable() {
  count = static_cast<int>(spriteName.size());
  if (PlayOnAwake) Play();
}

void GifCtrl::OnDisable() {
  next_.Cancel();
  index = 0;
  Show(0);
}

void GifCtrl::Show(int frame) {
  // count stays 0 until OnEnable fills it, so no frame passes this check before then.
  if (!sprite || frame < 0 || frame >= count) return;
  const Node* holder = spriteName[static_cast<size_t>(frame)].Get();
  const Image* source = holder ? holder->GetComponent<Image>() : nullptr;
  if (source) sprite->SetSprite(source->sprite, source->spriteName);
}

void GifCtrl::Play() {
  next_.Cancel();
  if (count == 0 || !HasScene() || !Services().timers) return;
  next_ = Services().timers->After(Owner(), interval, [this] { Step(); });
}

void GifCtrl::Step() {
  ++index;
  if (index < count) {
    Show(index);
    next_ = Services().timers->After(Owner(), interval, [this] { Step(); });
    return;
  }
  if (playOnlyOnce) {
    index = count - 1;
    return;
  }
  // With interval 0.04 and rateTime 1, the last frame stays for 1.04 s, then frame 0 shows for
  // 0.04 s before frame 1.
  next_ = Services().timers->After(Owner(), rateTime + interval, [this] {
    index = 0;
    Show(0);
    next_ = Services().timers->After(Owner(), interval, [this] { Step(); });
  });
}

}  // namespace mirel
