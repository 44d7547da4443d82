#pragma once
// Test helper of the karaoke tests: the lyric wheel as the pages build it, without a layout. A
// node "Wheel" on the glasses with the wheel (GeciRotate) and its two bubbles "Cur" and "Nex",
// each a QipaoItem with its text and fill mask. Nothing is stepped yet: the test sets the wheel's
// player first.

#include "ktv/GeciRotate.h"
#include "ktv/QipaoItem.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace mirel {

// A bubble under `parent`: its text and its fill mask.
inline QipaoItem* LyricBubble(Node* parent, const char* name) {
  Node* node = Node::Create(name, parent);
  auto* bubble = node->AddComponent<QipaoItem>();
  bubble->m_tex = Node::Create("Text", node)->AddComponent<Text>();
  bubble->mask = Node::Create("Mask", node)->AddComponent<Image>();
  return bubble;
}

struct LyricWheelParts {
  GeciRotate* wheel = nullptr;
  QipaoItem* cur = nullptr;
  QipaoItem* nex = nullptr;
};

inline LyricWheelParts MakeLyricWheel(Engine& engine) {
  Node* node = engine.GetScene().CreateNode("Wheel", &engine.GetScene().Root(Canvas::Glasses));
  LyricWheelParts parts;
  parts.cur = LyricBubble(node, "Cur");
  parts.nex = LyricBubble(node, "Nex");
  parts.wheel = node->AddComponent<GeciRotate>();
  parts.wheel->curText = parts.cur;
  parts.wheel->nexText = parts.nex;
  return parts;
}

}  // namespace mirel
