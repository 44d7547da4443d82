// The node and component tweens of TweenService: each is a generic tween whose liveness token is
// the node (or component) it animates, so it ends silently once that is destroyed. It also ends
// as soon as its target is marked for destruction, before the end-of-frame flush removes it, so
// no completion action runs for a node the page has already thrown away.

#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/tween/TweenService.h"

namespace mirel {

namespace {

// Builds a node tween from a getter and a setter; T follows from the end value. Both lambdas hold
// the bare node pointer and do not extend its life. This works because TweenService::Tick and
// Tween::Kill check Alive, which tests the weak token, before they read or write the value; any
// new caller of Capture or Apply must do the same.
template <typename T, typename Get, typename Set>
Tween NodeTween(TweenService& service, Node* node, const char* what, T end, float duration, Get get, Set set) {
  // The empty handle returned here still takes chained setters such as SetEase; they find no tween
  // and do nothing.
  if (!node) {
    Log::Error("tween {}: no node given; nothing animated", what);
    return {};
  }
  Tween t = service.To<T>(
      std::weak_ptr<const void>(node->weak_from_this()), node, [node, get] { return get(*node); },
      [node, set](T v) { set(*node, v); }, end, duration);
  t.WatchDestroyed([](const void* n) { return static_cast<const Node*>(n)->IsDestroyed(); }, node);
  return t;
}

// Like NodeTween, except that the token watches the component while the target is its node. The
// tween therefore ends with the component alone, yet TweenService::Kill and CountOf, which compare
// targets, find it through the node.
template <typename C, typename T, typename Get, typename Set>
Tween ComponentTween(TweenService& service, C* component, const char* what, T end, float duration, Get get,
                     Set set) {
  if (!component) {
    Log::Error("tween {}: no component given; nothing animated", what);
    return {};
  }
  Tween t = service.To<T>(
      std::weak_ptr<const void>(component->weak_from_this()), component->NodePtr(),
      [component, get] { return get(*component); }, [component, set](T v) { set(*component, v); }, end, duration);
  // The cast to Behaviour must come before the pointer becomes const void*, since the lambda casts
  // it back to exactly that type. If the base part lies at another address than the component,
  // passing the component directly would call IsDestroyed on a wrong address.
  t.WatchDestroyed([](const void* c) { return static_cast<const Behaviour*>(c)->IsDestroyed(); },
                   static_cast<const Behaviour*>(component));
  return t;
}

}  // namespace

Tween TweenService::DOScale(Node* node, Vec3 end, float duration) {
  return NodeTween(
      *this, node, "DOScale", end, duration, [](Node& n) { return n.localScale; },
      [](Node& n, Vec3 v) { n.localScale = v; });
}

Tween TweenService::DOScale(Node* node, float end, float duration) {
  return DOScale(node, Vec3{end, end, end}, duration);
}

Tween TweenService::DOMove(Node* node, Vec2 end, float duration) {
  return NodeTween(
      *this, node, "DOMove", end, duration, [](Node& n) { return n.Position(); },
      [](Node& n, Vec2 v) { n.SetPosition(v); });
}

// The setter reads y again at every step instead of keeping the one from the start, so a DOMoveY
// running on the same node keeps its effect.
Tween TweenService::DOMoveX(Node* node, float end, float duration) {
  return NodeTween(
      *this, node, "DOMoveX", end, duration, [](Node& n) { return n.Position().x; },
      [](Node& n, float x) { n.SetPosition({x, n.Position().y}); });
}

Tween TweenService::DOMoveY(Node* node, float end, float duration) {
  return NodeTween(
      *this, node, "DOMoveY", end, duration, [](Node& n) { return n.Position().y; },
      [](Node& n, float y) { n.SetPosition({n.Position().x, y}); });
}

Tween TweenService::DOAnchorPos(Node* node, Vec2 end, float duration) {
  return NodeTween(
      *this, node, "DOAnchorPos", end, duration, [](Node& n) { return n.anchoredPosition; },
      [](Node& n, Vec2 v) { n.anchoredPosition = v; });
}

Tween TweenService::DOAnchorPosX(Node* node, float end, float duration) {
  return NodeTween(
      *this, node, "DOAnchorPosX", end, duration, [](Node& n) { return n.anchoredPosition.x; },
      [](Node& n, float x) { n.anchoredPosition.x = x; });
}

Tween TweenService::DOAnchorPosY(Node* node, float end, float duration) {
  return NodeTween(
      *this, node, "DOAnchorPosY", end, duration, [](Node& n) { return n.anchoredPosition.y; },
      [](Node& n, float y) { n.anchoredPosition.y = y; });
}

// Blends the three numbers one by one and does not look for a shorter way round: from 350 to 10
// the value falls by 340, passing 180 on the way.
Tween TweenService::DORotate(Node* node, Vec3 end, float duration) {
  return NodeTween(
      *this, node, "DORotate", end, duration, [](Node& n) { return n.localRotation; },
      [](Node& n, Vec3 v) { n.localRotation = v; });
}

Tween TweenService::DOSizeDelta(Node* node, Vec2 end, float duration) {
  return NodeTween(
      *this, node, "DOSizeDelta", end, duration, [](Node& n) { return n.sizeDelta; },
      [](Node& n, Vec2 v) { n.sizeDelta = v; });
}

Tween TweenService::DOFade(OpacityGroup* group, float end, float duration) {
  return ComponentTween(
      *this, group, "DOFade", end, duration, [](OpacityGroup& g) { return g.alpha; },
      [](OpacityGroup& g, float a) { g.alpha = a; });
}

Tween TweenService::DOFade(Graphic* graphic, float end, float duration) {
  return ComponentTween(
      *this, graphic, "DOFade", end, duration, [](Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; });
}

// Covers alpha as well as the colour channels. When an absolute DOFade runs on the same graphic,
// both set alpha and the one stepped later in the frame wins.
Tween TweenService::DOColor(Graphic* graphic, Color end, float duration) {
  return ComponentTween(
      *this, graphic, "DOColor", end, duration, [](Graphic& g) { return g.color; },
      [](Graphic& g, Color c) { g.color = c; });
}

// The start is read when the tween starts: from 0.25 to 1 the change is 0.75, so eased progress
// 0.5 shows 0.625.
Tween TweenService::DOFillAmount(Image* image, float end, float duration) {
  return ComponentTween(
      *this, image, "DOFillAmount", end, duration, [](Image& i) { return i.fillAmount; },
      [](Image& i, float f) { i.fillAmount = f; });
}

}  // namespace mirel
