#pragma once
// Easing curves: maps the linear progress t (0..1) of a tween to the eased progress. Every curve
// gives 0 at t = 0 and 1 at t = 1; the Back curves overshoot in between.

#include <optional>
#include <string_view>

namespace mirel {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};

// Tweens ease with OutQuad unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside 0..1 is clamped.
float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);
// The ease of a name as EaseName gives it ("OutQuad"); empty for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace mirel
