/*
 * Drives one bubble's text, mask and scale by tweens, or in single jumps when there is no tween
 * service. SetString builds on ShowLine and queues the wipe and Hide on timers, while an outside
 * clock can call ShowLine, SetRemaining and Hide itself. Each new step first calls off the pending
 * ones through the stored handles.
 */
#include "ktv/QipaoItem.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/tween/TweenService.h"

namespace mirel {

void QipaoItem::Awake() { GetNode().localScale = {0, 0, 0}; }

void QipaoItem::OnDisable() {
  CancelPending();
  line_.clear();
  GetNode().localScale = {0, 0, 0};
}

void QipaoItem::CancelPending() {
  wipeTimer_.Cancel();
  hideTimer_.Cancel();
  scaleTween_.Kill();
  wipeTween_.Kill();
}

void QipaoItem::ShowLine(const std::string& str) {
  CancelPending();
  line_ = str;
  Node* node = &GetNode();
  if (Text* text = m_tex.Get()) text->text = str;
  if (Image* image = mask.Get()) image->fillAmount = 1.0f;
  node->SetActive(true);
  if (TweenService* tweens = Services().tweens) {
    scaleTween_ = tweens->DOScale(node, 1.0f, kGrowSeconds);
  } else {
    node->localScale = {1, 1, 1};
  }
}

void QipaoItem::SetRemaining(float part) {
  if (Image* image = mask.Get()) image->fillAmount = std::clamp(part, 0.0f, 1.0f);
}

void QipaoItem::SetString(const std::string& str, float duration, float leadTime) {
  if (str.empty()) return;
  // This must come before the timers are set, since ShowLine cancels pending ones.
  ShowLine(str);
  if (GifHelper* g = gif.Get()) g->Init();
  TimerService* timers = Services().timers;
  // Without timers the line stays up, mask full, until another call changes it.
  if (!timers) return;
  wipeTimer_ = timers->After(Owner(), std::max(0.0f, leadTime), [this, duration] {
    if (GifHelper* g = gif.Get()) g->DoPlay(duration / kGifFrames);
    Image* image = mask.Get();
    TweenService* tweens = Services().tweens;
    if (!image) return;
    if (tweens) {
      wipeTween_ = tweens->DOFillAmount(image, 0.0f, duration).SetEase(Ease::Linear);
    } else {
      image->fillAmount = 0.0f;
    }
  });
  // With a duration of 4 and a lead of 1, the wipe runs from second 1 to 5 and the shrinking
  // starts at 5.
  hideTimer_ = timers->After(Owner(), std::max(0.0f, duration + leadTime), [this] { Hide(); });
}

void QipaoItem::Hide() {
  CancelPending();
  line_.clear();
  Node* node = &GetNode();
  if (TweenService* tweens = Services().tweens) {
    scaleTween_ = tweens->DOScale(node, 0.0f, kShrinkSeconds);
  } else {
    node->localScale = {0, 0, 0};
  }
}

}  // namespace mirel
