/*
 * Runs the bubble by moving two values, its node's scale and the mask's fill, with tweens when the
 * tween service is there and by setting the end value at once when it is not. Starting or hiding a
 * line first cancels the timers and tweens of the line before, so a late step cannot act on the
 * new one. The raw line and its sung byte count are kept here, and the text component gets a
 * marked-up copy built from them.
 */
#include "ktv/QipaoItem.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/Node.h"
#include "platform/tween/TweenService.h"

namespace mirel {

void QipaoItem::Awake() {
  GetNode().localScale = {0, 0, 0};
  if (Text* text = m_tex.Get()) text->SetEnabled(false);
}

bool QipaoItem::TextReadable() const {
  const Text* text = m_tex.Get();
  if (!text || text->fontSize <= 0) return false;
  // A 40 px font needs scale 28 / 40 + 0.1 = 0.8. Below about 31 px the sum passes 1, and the cap
  // lets such text show at full size instead of never.
  const float needed = std::min(1.0f, kMinTextPx / text->fontSize + kScaleMargin);
  return GetNode().localScale.x >= needed - 1e-4f;
}

void QipaoItem::Update(float) {
  if (Text* text = m_tex.Get()) {
    const bool readable = TextReadable();
    if (text->Enabled() != readable) text->SetEnabled(readable);
  }
}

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
  // ShowLine writes the text without colour below, which matches a sung count of 0, so a following
  // SetSung(0) has nothing to rewrite.
  sung_ = 0;
  Node* node = &GetNode();
  if (Text* text = m_tex.Get()) text->text = Literal(str);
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

std::string QipaoItem::Literal(std::string_view text) {
  if (text.find('<') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '<') continue;
    const std::string_view rest = text.substr(i + 1);
    for (std::string_view tag : {"color=", "size=", "/color>", "/size>"}) {
      if (rest.starts_with(tag)) {
        out += "\xE2\x80\x8B";  // a zero-width space: the tag is no longer one
        break;
      }
    }
  }
  return out;
}

void QipaoItem::SetSung(size_t bytes) {
  bytes = std::min(bytes, line_.size());
  if (bytes == sung_) return;
  sung_ = bytes;
  Text* text = m_tex.Get();
  if (!text) return;
  if (bytes == 0) {
    text->text = Literal(line_);
    return;
  }
  // Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, written as 80.
  auto channel = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  char colour[24];
  std::snprintf(colour, sizeof colour, "<color=#%02X%02X%02X%02X>", channel(sungColor.r), channel(sungColor.g),
                channel(sungColor.b), channel(sungColor.a));
  const std::string_view line = line_;
  text->text = colour + Literal(line.substr(0, bytes)) + "</color>" + Literal(line.substr(bytes));
}

void QipaoItem::SetString(const std::string& str, float duration, float leadTime) {
  if (str.empty()) return;
  // Must come before the timers are set, because it cancels both handles.
  ShowLine(str);
  if (GifHelper* g = gif.Get()) g->Init();
  TimerService* timers = Services().timers;
  if (!timers) return;
  // With a lead of 2 s and a duration of 5 s the wipe starts at 2 s and Hide runs at 7 s, both
  // counted from this call.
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
  hideTimer_ = timers->After(Owner(), std::max(0.0f, duration + leadTime), [this] { Hide(); });
}

void QipaoItem::Hide() {
  CancelPending();
  // Cleared before the shrink has run, so Showing() is already false while the bubble is still
  // visible.
  line_.clear();
  Node* node = &GetNode();
  if (TweenService* tweens = Services().tweens) {
    scaleTween_ = tweens->DOScale(node, 0.0f, kShrinkSeconds);
  } else {
    node->localScale = {0, 0, 0};
  }
}

}  // namespace mirel
