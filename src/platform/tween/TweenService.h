#pragma once
// Tweens, advanced once per frame in the engine's tween phase (`Tick`).
//
//   tweens.DOScale(tile, 1.2f, 0.3f);
//   tweens.DOAnchorPosY(content, 120, 0.1f).SetRelative();
//   tweens.DOFade(group, 0, 0.3f).SetEase(Ease::Linear).OnComplete([=] { panel->SetActive(false); });
//   tweens.Kill(tile, KillMode::Complete);
//
// Timing. A tween created before the tween phase of its frame joins that phase at its start value
// (no time has passed for it yet) and advances from the next frame on; one created during the
// tween phase (by a completion or update action) or after it starts in the next frame's phase,
// advancing by that frame's time. Either way, a 0.3 s tween created in frame F has its end value
// in the first frame whose time is 0.3 s after F's.
//
// Targets. Node tweens end silently when their node is destroyed, component tweens (fades, fill
// amounts) when their component or its node is. Kill(node) ends the tweens of a node and of its
// components. A tween of a null target is refused (logged) and gives an empty handle.

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace mirel {

class Clock;
class Node;
class Graphic;
class Image;
class OpacityGroup;

class TweenService {
 public:
  // With a clock, a tween knows the frame it was created in, wherever in the frame that was
  // (before, during or after the tween phase). Without one, a tween created outside the phase
  // counts as created in the frame of the next phase.
  explicit TweenService(const Clock* clock = nullptr);
  ~TweenService();
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  // Generic tween of a value read by `get` and written by `set`. `life` is the liveness token:
  // the tween ends silently once it has expired. `target` groups tweens for KillTarget.
  template <typename T>
  Tween To(std::weak_ptr<const void> life, const void* target, std::function<T()> get, std::function<void(T)> set,
           T end, float duration) {
    auto core = MakeCore<T>(std::move(get), std::move(set), end);
    core->hasLife = true;
    core->life = std::move(life);
    core->target = target;
    return Add(std::move(core), duration);
  }
  // A tween without a liveness token: it lives until it ends or is killed.
  template <typename T>
  Tween To(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return Add(MakeCore<T>(std::move(get), std::move(set), end), duration);
  }

  // ---- nodes --------------------------------------------------------------------------------
  Tween DOScale(Node* node, Vec3 end, float duration);
  Tween DOScale(Node* node, float end, float duration);
  // World position of the pivot, in display pixels.
  Tween DOMove(Node* node, Vec2 end, float duration);
  Tween DOMoveX(Node* node, float end, float duration);
  Tween DOMoveY(Node* node, float end, float duration);
  Tween DOAnchorPos(Node* node, Vec2 end, float duration);
  Tween DOAnchorPosX(Node* node, float end, float duration);
  Tween DOAnchorPosY(Node* node, float end, float duration);
  // Local rotation, Euler degrees (z turns in the display plane).
  Tween DORotate(Node* node, Vec3 end, float duration);
  Tween DOSizeDelta(Node* node, Vec2 end, float duration);

  // ---- components ---------------------------------------------------------------------------
  Tween DOFade(OpacityGroup* group, float end, float duration);
  // The alpha of the colour of an Image or a Text.
  Tween DOFade(Graphic* graphic, float end, float duration);
  Tween DOColor(Graphic* graphic, Color end, float duration);
  Tween DOFillAmount(Image* image, float end, float duration);

  // Ends every tween of the node (and of its components); returns how many.
  int Kill(const Node* node, KillMode mode = KillMode::Stop);
  // Ends every tween with this target.
  int KillTarget(const void* target, KillMode mode = KillMode::Stop);
  // Tweens of the node still running.
  int CountOf(const Node* node) const;

  // The tween phase of a frame that lasted `dt` seconds.
  void Tick(float dt);
  // Ends every tween silently.
  void Clear();
  size_t ActiveCount() const;

 private:
  template <typename T>
  static std::shared_ptr<tween_detail::ValueTween<T>> MakeCore(std::function<T()> get, std::function<void(T)> set,
                                                               T end) {
    auto core = std::make_shared<tween_detail::ValueTween<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->value = end;
    return core;
  }
  Tween Add(std::shared_ptr<tween_detail::TweenCore> core, float duration);
  void Advance(tween_detail::TweenCore& t, float dt);
  void Finish(tween_detail::TweenCore& t);

  std::vector<std::shared_ptr<tween_detail::TweenCore>> active_;
  std::vector<std::shared_ptr<tween_detail::TweenCore>> pending_;
  const Clock* clock_ = nullptr;
  bool inTick_ = false;
};

}  // namespace mirel
