/*
 * Applies the band to one frame: it picks up or down, finishes the running tween, measures again
 * and starts a relative tween only for the distance still left.
 */
#include "focus/FocusScroll.h"

#include <algorithm>

#include "platform/tween/TweenService.h"

namespace mirel {

namespace {

void ScrollBy(TweenService& tweens, const TaskOwnerPtr& owner, Node& content, float dy, Tween& tweenerDown) {
  tweenerDown = tweens.DOAnchorPosY(&content, dy, kFocusScrollSeconds).SetRelative().SetOwner(owner);
}

}  // namespace

void KeepFocusedInView(TweenService& tweens, const TaskOwnerPtr& owner, Node& content, const Node& focused,
                       FocusScrollBand band, FocusPos pos, FocusPos& tweenerPos, Tween& tweenerDown) {
  if (pos.row == tweenerPos.row) return;
  float y = focused.Position().y;
  if (y < band.minY) {
    tweenerDown.Complete();
    tweenerPos = pos;
    y = focused.Position().y;
    if (y < band.minY) ScrollBy(tweens, owner, content, band.minY - y, tweenerDown);
    return;
  }
  if (content.anchoredPosition.y > 0 && y > band.maxY) {
    tweenerDown.Complete();
    tweenerPos = pos;
    y = focused.Position().y;
    // The scrolled height caps the move: y 350, maxY 300 and a height of 30 give 30, not 50, so
    // the content stops at its top.
    const float down = std::min(y - band.maxY, content.anchoredPosition.y);
    if (down > 0) ScrollBy(tweens, owner, content, -down, tweenerDown);
  }
}

}  // namespace mirel
