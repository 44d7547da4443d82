/*
 * Steps through a ring of players, stopping the old one on a flick and starting the new one when
 * the slide ends. currentIndex links the two halves: OnTouchDelta changes it and Play reads it.
 * The flick listener exists only while the panel is enabled.
 */
#include "playback/UI_MinVideoPanel.h"

#include <cmath>

#include "input/MirelRaycaster.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenService.h"
#include "playback/UI_VideoCtrlPanel.h"

namespace mirel {

void UI_MinVideoPanel::OnEnable() {
  MirelRaycaster::IsMinVideo = true;
  MirelRaycaster::OnTouchDeltaEvent.Add(this, [this](float delta) { OnTouchDelta(delta); });
  currentIndex = 0;
  Play();
}

void UI_MinVideoPanel::OnDisable() {
  MirelRaycaster::OnTouchDeltaEvent.Remove(static_cast<const void*>(this));
  MirelRaycaster::IsMinVideo = false;
  slide_.Kill();
}

void UI_MinVideoPanel::OnTouchDelta(float delta) {
  if (std::abs(delta) <= kFlickDistance || M_Players.empty()) return;
  if (UI_VideoCtrlPanel* p = M_Players[static_cast<size_t>(currentIndex)].Get()) p->MediaStop();
  const int count = static_cast<int>(M_Players.size());
  // The second remainder keeps the index from going negative: with 3 players, back from 0 gives
  // (-1 + 3) % 3 = 2.
  currentIndex = ((currentIndex + (delta > 0 ? 1 : -1)) % count + count) % count;
  Play();
}

void UI_MinVideoPanel::Play() {
  Node* root = rootRect.Get();
  auto start = [this] {
    if (currentIndex < static_cast<int>(M_Players.size()))
      if (UI_VideoCtrlPanel* p = M_Players[static_cast<size_t>(currentIndex)].Get()) p->MediaPlay();
  };
  TweenService* tweens = Services().tweens;
  if (!root || !tweens) {
    start();
    return;
  }
  // A quick second flick drops the unfinished slide, so its completion does not start a player
  // already passed.
  slide_.Kill();
  slide_ = tweens->DOAnchorPosY(root, static_cast<float>(currentIndex) * kStep, kSlideSeconds).SetOwner(Owner()).OnComplete(start);
}

}  // namespace mirel
