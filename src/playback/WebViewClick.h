#pragma once
// Forwards cursor clicks on the web view's surface to the page: a pointer down and at once a
// pointer up at the normalised point of the glasses cursor (x = PointPos.x / 1920,
// y = 1 - PointPos.y / 1080, each clamped to 0..1).

#include <functional>

#include "input/BasePointerHandler.h"

namespace mirel {

class WebView;

class WebViewClick : public BasePointerHandler {
  MIREL_BEHAVIOUR(WebViewClick)
 public:
  // Where the clicks go (the shared web view when unset).
  std::function<void(float x, float y)> pointerDown;
  std::function<void(float x, float y)> pointerUp;

  void OnPointerClick(Vec2 v2) override;
};

}  // namespace mirel
