#pragma once
// The scroll rule of the focus managers: keep the focused control's display height between
// `minY` and `maxY` by moving the scrolling content, once per focused row.
//
// The content rests at anchored height 0 when it shows its top; its anchored height above 0 is
// how far it is scrolled. Each frame, with y the focused control's display height:
//   y < minY, and the focused row is not the row of the last scroll
//       -> the content moves up by minY - y over 0.1 s;
//   the content is scrolled, y > maxY, and the focused row is not the row of the last scroll
//       -> the content moves down by y - maxY, but never past its top, over 0.1 s.
// A scroll still running when a new one starts is completed first, and y is read again after it,
// so two quick moves do not scroll twice for the same distance. The moves are relative: they add
// to other moves of the content.

#include "focus/FocusPos.h"
#include "platform/scene/Node.h"
#include "platform/time/TaskOwner.h"
#include "platform/tween/Tween.h"

namespace mirel {

class TweenService;

struct FocusScrollBand {
  float minY = 90;
  float maxY = 300;
};

inline constexpr float kFocusScrollSeconds = 0.1f;

// One frame of the rule. `tweenerPos` (the focused position for which the last scroll started)
// and `tweenerDown` (the running scroll) belong to the manager and are updated here.
void KeepFocusedInView(TweenService& tweens, const TaskOwnerPtr& owner, Node& content, const Node& focused,
                       FocusScrollBand band, FocusPos pos, FocusPos& tweenerPos, Tween& tweenerDown);

}  // namespace mirel
