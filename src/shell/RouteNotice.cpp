/*
 * Builds a one-line notice strip from scene nodes and shows it for a limited time. Create
 * assembles the strip hidden and gives the component its text; Show fills that text, raises the
 * strip and arms a timer that hides it; Shown reads the same label and active state back.
 */
#include "shell/RouteNotice.h"

#include "platform/log/Log.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace mirel {

RouteNotice* RouteNotice::Create(Node* parent) {
  Node* strip = Node::Create("RouteNotice", parent);
  // Low in the central part of the display, where the optics are sharp and it hides no title.
  strip->anchorMin = strip->anchorMax = {0.5f, 0.18f};
  strip->sizeDelta = {1200, 110};
  strip->AddComponent<Image>()->color = Color::FromBytes(18, 26, 40, 252);
  Node* accent = Node::Create("Accent", strip);
  accent->anchorMin = {0, 1};
  accent->anchorMax = {1, 1};
  accent->pivot = {0.5f, 1};
  accent->sizeDelta = {0, 6};
  accent->AddComponent<Image>()->color = Color::FromBytes(64, 196, 255);
  Node* line = Node::Create("Text", strip);
  line->anchorMin = {0, 0};
  line->anchorMax = {1, 1};
  // The anchors stretch with the strip, so the negative width is an inset: 1200 - 60 = 1140 units
  // for the text.
  line->sizeDelta = {-60, 0};
  Text* text = line->AddComponent<Text>();
  text->fontSize = kFontSize;
  text->color = Color::FromBytes(236, 244, 255);
  text->alignment = TextAnchor::MiddleCenter;
  text->richText = false;
  auto* notice = strip->AddComponent<RouteNotice>();
  notice->label_ = text;
  strip->SetActive(false);
  return notice;
}

void RouteNotice::Show(const std::string& text) {
  Log::Info("notice: {}", text);
  if (!label_) return;
  label_->text = text;
  Node& strip = GetNode();
  strip.SetAsLastSibling();
  strip.SetActive(true);
  // Without this, a notice shown 2 s after another would vanish 1 s later, when the first
  // countdown ends.
  hide_.Cancel();
  if (TimerService* timers = HasScene() ? Services().timers : nullptr) {
    hide_ = timers->After(Owner(), kSeconds, [this] { GetNode().SetActive(false); });
  }
}

std::string RouteNotice::Shown() const {
  return label_ && GetNode().ActiveSelf() ? label_->text : std::string();
}

}  // namespace mirel
