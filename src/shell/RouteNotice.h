#pragma once
// A short notice on the glasses: one line of bright text on a dark slate strip, over the pages,
// shown for a few seconds and then hidden again. Content routing shows it when a selection
// cannot open its page (the page is not built yet, a record lacks what playing it needs), so a
// selection is never answered with silence.
//
//   RouteNotice* notice = RouteNotice::Create(uiRoot);
//   notice->Show("影片详情暂未开放");   // hidden again after kSeconds
//
// A second notice replaces the first and starts the time again.

#include <string>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/TimerService.h"

namespace mirel {

class Text;

class RouteNotice : public Behaviour {
  MIREL_BEHAVIOUR(RouteNotice)
 public:
  static constexpr float kSeconds = 3.0f;
  static constexpr float kFontSize = 40.0f;

  // The notice as the last child of `parent` (drawn over its other children), hidden.
  static RouteNotice* Create(Node* parent);

  void Show(const std::string& text);
  // The text shown, or "" while hidden.
  std::string Shown() const;

  static void DeclareFields(Fields<RouteNotice>) {}

 private:
  Text* label_ = nullptr;
  TimerHandle hide_;
};

}  // namespace mirel
