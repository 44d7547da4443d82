/*
 * Shows one lyric line in both texts under a mask that a tween fills to 1; SetInfo goes first,
 * since StartDoStr reads the duration and callback it stored.
 */
#include "ktv/UI_SingTex.h"

#include <utility>

#include "platform/tween/TweenService.h"

namespace mirel {

void UI_SingTex::SetInfo(const std::string& str, float duration, std::function<void()> callback) {
  // A fill still running for the previous line would go on moving the mask after this reset.
  fill_.Kill();
  if (Image* image = mask.Get()) image->fillAmount = 0.0f;
  if (Text* t = tex1.Get()) t->text = str;
  if (Text* t = tex2.Get()) t->text = str;
  mcallback = std::move(callback);
  mDuration = duration;
}

void UI_SingTex::SetNull() {
  if (Text* t = tex1.Get()) t->text.clear();
  if (Text* t = tex2.Get()) t->text.clear();
}

void UI_SingTex::StartDoStr() {
  fill_.Kill();
  Image* image = mask.Get();
  TweenService* tweens = Services().tweens;
  auto done = [this] {
    if (mcallback) mcallback();
  };
  // With no mask or tween service the line ends at once, so whatever the callback drives still
  // moves on.
  if (!image || !tweens) {
    if (image) image->fillAmount = 1.0f;
    done();
    return;
  }
  fill_ = tweens->DOFillAmount(image, 1.0f, mDuration).SetEase(Ease::Linear).OnComplete(done);
}

}  // namespace mirel
