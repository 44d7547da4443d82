/*
 * Builds a fixed-size band node with a text node stretched across it, and returns the band without
 * keeping any pointer to it.
 */
#include "shell/NoticeBand.h"

#include <utility>

#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"

namespace mirel {

Node* MakeNoticeBand(Node& parent, std::string name, const NoticeBandLook& look, const std::string& text) {
  Node* notice = Node::Create(std::move(name), &parent);
  notice->anchorMin = notice->anchorMax = {0.5f, 0.5f};
  notice->anchoredPosition = look.position;
  notice->sizeDelta = look.size;
  Image* band = notice->AddComponent<Image>();
  band->color = Color::FromBytes(22, 34, 50, 220);
  // The band takes no pointer hits, so it does not block the pages under it.
  band->raycastTarget = false;
  Node* line = Node::Create("Text", notice);
  line->anchorMin = {0, 0};
  line->anchorMax = {1, 1};
  // Added to the stretched anchors' size: a band 980 wide leaves 940 for the text.
  line->sizeDelta = {-40, 0};
  Text* label = line->AddComponent<Text>();
  label->text = text;
  label->fontSize = look.fontSize;
  label->color = Color::FromBytes(236, 242, 250);
  label->alignment = TextAnchor::MiddleCenter;
  return notice;
}

}  // namespace mirel
