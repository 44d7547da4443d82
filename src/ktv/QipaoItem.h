#pragma once
// The lyric bubble: a line of text on a bubble whose mask shows the part of the line still to be
// sung. It is created at scale 0.
//
// Two ways to drive it:
//   SetString(str, duration, leadTime)  on its own timers: shows `str`, grows to full size in
//        0.5 s with the mask full, after `leadTime` s empties the mask linearly over `duration`
//        s, and `duration` + `leadTime` s after the call shrinks away (Hide). An empty `str`
//        does nothing. With a `gif` the bubble's animation shows its first frame at once and
//        plays from the wipe's start at `duration` / 58 s a frame.
//   ShowLine(str) + SetRemaining(part) + Hide()  with the timing left to the caller (the lyric
//        wheel times its lines from the player's position, so a pause holds the wipe).
//   SetSung(bytes)  for a line with word times: its first `bytes` bytes (a character boundary)
//        show in `sungColor`, the rest in the text's own colour. The text is rewritten only
//        when the sung part changes.
// A line's own text is shown as it is: characters that would read as the text's style tags
// ("<color=…>", "<size=…>") are kept apart so they show literally.
// When the bubble is hidden (the behaviour disabled) its pending steps are cancelled and its
// scale is set to 0.
// A text too small to read is not drawn: while the bubble grows or shrinks, its text shows only
// once its scale makes the letters at least kMinTextPx high (the backing zooms on its own).

#include <string>
#include <string_view>

#include "core/GlobalParameter.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "platform/tween/Tween.h"
#include "widgets/GifHelper.h"

namespace mirel {

class QipaoItem : public Behaviour {
  MIREL_BEHAVIOUR(QipaoItem)

 public:
  Ref<Text> m_tex;  // the lyric text
  Ref<Image> mask;  // its fill shows the part still to be sung
  Ref<GifHelper> gif;  // the bubble's animation (optional): first frame on show, played over the line
  Color sungColor = GlobalParameter::TITLE_ENTER_COLOR;  // the words already sung

  static constexpr float kGrowSeconds = 0.5f;
  static constexpr float kShrinkSeconds = 1.0f;
  static constexpr float kGifFrames = 58.0f;  // the line's duration is spread over this many frames
  static constexpr float kMinTextPx = 28.0f;
  // Scale the text waits for beyond the exact one: the zoom moves on after this frame's check.
  static constexpr float kScaleMargin = 0.1f;

  static void DeclareFields(Fields<QipaoItem> f) {
    f.Field("m_tex", &QipaoItem::m_tex)
        .Field("mask", &QipaoItem::mask)
        .Field("gif", &QipaoItem::gif)
        .Field("sungColor", &QipaoItem::sungColor);
  }

  void SetString(const std::string& str, float duration, float leadTime);
  void ShowLine(const std::string& str);
  // `part` (0..1) of the line still to be sung: the mask's fill.
  void SetRemaining(float part);
  void SetSung(size_t bytes);
  size_t Sung() const { return sung_; }
  // `text` with every "<" that would open or close a style tag kept from doing so.
  static std::string Literal(std::string_view text);
  // Shrinks the bubble to scale 0 in 1 s; pending steps are cancelled.
  void Hide();

  // The line shown, "" when the bubble is hidden or shrinking.
  const std::string& Line() const { return line_; }
  bool Showing() const { return !line_.empty(); }

  void Awake() override;
  void OnDisable() override;
  void Update(float dt) override;
  // Whether the text is drawn at the bubble's present scale.
  bool TextReadable() const;

 private:
  void CancelPending();

  std::string line_;
  size_t sung_ = 0;
  TimerHandle wipeTimer_, hideTimer_;
  Tween scaleTween_, wipeTween_;
};

}  // namespace mirel
