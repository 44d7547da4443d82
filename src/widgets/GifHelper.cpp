/*
 * Loads a folder's pictures in Awake and shows them in turn on its own image. Play shows the
 * current frame, and its timer advances the index and calls Play again until the frames run out.
 * Then it either loops by way of frame 0 or rests on the last frame.
 */
#include "widgets/GifHelper.h"

#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

void GifHelper::Awake() {
  m_Image = GetNode().GetComponent<Image>();
  if (FrameLoader && !spritePath.empty()) m_sprites = FrameLoader(spritePath);
  count = static_cast<int>(m_sprites.size());
  loaded = true;
  if (count == 0) Log::Error("frame player {}: no frames in \"{}\"", GetNode().Path(), spritePath);
}

void GifHelper::OnEnable() {
  if (AutoPlay) Play();
}

void GifHelper::OnDisable() {
  next_.Cancel();
  if (!loaded) return;
  Show(0);
  index = 0;
}

void GifHelper::Init() { Show(0); }

void GifHelper::DoPlay(float interval) {
  m_Interval = interval;
  // Play alone would go on from the current index.
  index = 0;
  Play();
}

void GifHelper::Show(int frame) {
  if (!m_Image || frame < 0 || frame >= count) return;
  m_Image->SetSprite(m_sprites[static_cast<size_t>(frame)], spritePath + "#" + std::to_string(frame));
}

void GifHelper::Play() {
  next_.Cancel();
  if (count == 0 || !HasScene() || !Services().timers) return;
  Show(index);
  next_ = Services().timers->After(Owner(), m_Interval, [this] {
    ++index;
    if (index < count) {
      Play();
    } else if (loop) {
      Show(0);
      // Play shows frame 0 again after this wait, so with rateTime 1 and m_Interval 0.04 it stays
      // for 1.04 s.
      next_ = Services().timers->After(Owner(), rateTime, [this] {
        index = 0;
        Play();
      });
    } else {
      index = count - 1;  // stays on the last frame
    }
  });
}

}  // namespace mirel
