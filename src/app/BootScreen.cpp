/*
 * Builds two separate node trees, one for each canvas, out of small helpers that create a node,
 * set its anchors and size, and fill in its text. The caller gets only the glasses' tree back; the
 * phone's has to be found by its node name.
 */
#include "app/BootScreen.h"

#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {
// A node that fills its parent, inset by `inset` pixels.
Node* Fill(Node* parent, const char* name, float inset = 0) {
  Node* n = Node::Create(name, parent);
  n->anchorMin = {0, 0};
  n->anchorMax = {1, 1};
  // With the anchors on the parent's corners, sizeDelta is a difference from the parent's size, so
  // the inset counts twice: 48 gives -96 on each axis.
  n->sizeDelta = {-2 * inset, -2 * inset};
  return n;
}

// Both anchors sit on the parent's centre, so `size` is absolute and `position` is an offset from
// that centre.
Node* Centered(Node* parent, const char* name, Vec2 position, Vec2 size) {
  Node* n = Node::Create(name, parent);
  n->anchorMin = n->anchorMax = {0.5f, 0.5f};
  n->anchoredPosition = position;
  n->sizeDelta = size;
  return n;
}

Text* Label(Node* n, const char* text, float size, Color color) {
  auto* t = n->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}
}  // namespace

Node* BootScreen::Build(Scene& scene) {
  const Color bright = Color::FromBytes(236, 244, 255);
  const Color accent = Color::FromBytes(64, 196, 255);
  const Color muted = Color::FromBytes(150, 170, 196);

  Node* boot = Fill(&scene.Root(Canvas::Glasses), "Boot");
  Label(Centered(boot, "Title", {0, 70}, {1400, 160}), "Mirel Portal", 120, bright)->fontStyle = FontStyle::Bold;
  Centered(boot, "Accent", {0, -30}, {360, 8})->AddComponent<Image>()->color = accent;
  Label(Centered(boot, "Subtitle", {0, -110}, {1400, 80}), "影视 · 卡拉OK · 阅读 · 应用", 44, muted);

  // PortalApp looks this node up by the name "TouchPad" to keep it for the main stage, so a rename
  // must be made there too.
  Node* pad = Fill(&scene.Root(Canvas::Phone), "TouchPad");
  pad->AddComponent<Image>()->color = Color::FromBytes(16, 22, 32);
  Node* frame = Fill(pad, "Frame", 48);
  frame->AddComponent<Image>()->color = Color::FromBytes(24, 34, 50);
  Label(Centered(pad, "Title", {0, 200}, {900, 120}), "触控板", 84, bright);
  Label(Centered(pad, "Hint", {0, 0}, {900, 260}), "滑动移动焦点\n轻点确认 · 长按返回", 48, muted);
  return boot;
}

}  // namespace mirel
