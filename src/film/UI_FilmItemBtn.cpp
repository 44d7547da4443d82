/*
 * Fills an episode button with a label and a click action, and scrolls a label that is too tall
 * while the pointer is on it. SetData stores both; Apply puts them in use at once on an active
 * button, or on the frame after OnEnable for a hidden one. Apply also picks the label's layout,
 * and only the tall one sets neetMove, which the pointer handlers check before they start or undo
 * the scroll.
 */
#include "film/UI_FilmItemBtn.h"

#include "platform/tween/TweenService.h"

namespace mirel {

namespace {

// Characters (code points) of a UTF-8 text.
int CharacterCount(const std::string& utf8) {
  int count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "第1集" is 7 bytes but
  // counts as 3.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

Text* UI_FilmItemBtn::Label() {
  if (!mRect)
    if (Node* label = GetNode().FindChild("Label")) mRect.Reset(label->GetComponent<Text>());
  return mRect.Get();
}

Vec2 UI_FilmItemBtn::LabelPosition() {
  Text* label = Label();
  return label ? label->GetNode().anchoredPosition : Vec2{0, 0};
}

void UI_FilmItemBtn::SetData(const std::string& name, std::function<void()> click) {
  data = {name, std::move(click)};
  if (!GetNode().ActiveInHierarchy()) return;
  Apply();
}

void UI_FilmItemBtn::Apply() {
  M_Index = data.name;
  mClickEvent = data.click;
  // Ends the old label's scroll first, or its tween would go on moving the new text.
  StopLabel();
  neetMove = false;
  Text* label = Label();
  if (!label) return;
  label->text = M_Index;
  Node& node = label->GetNode();
  if (CharacterCount(M_Index) <= kShortName) {
    node.anchoredPosition = {0, kShortY};
    return;
  }
  const float h = label->PreferredSize(Services().text, node.LocalRect().width).y;
  if (h <= kMaxStillHeight) {
    // The offset is half the wrapped height: a height of 40 gives y = 20.
    node.anchoredPosition = {0, h * 0.5f};
    return;
  }
  oriPos = {0, kScrollStartY};
  // The end position grows with the text: a height of 120 gives y = 90.
  targetPos = {0, h - 30};
  neetMove = true;
  node.anchoredPosition = oriPos;
}

void UI_FilmItemBtn::OnEnable() {
  // A button shown again (a page of the list turned) takes the label it was given while hidden.
  if (TimerService* timers = Services().timers) {
    // Drops a pending call, so showing the button twice within a frame applies the data once.
    applyLater_.Cancel();
    Weak<UI_FilmItemBtn> self(this);
    applyLater_ = timers->NextFrame(Owner(), [self] {
      if (UI_FilmItemBtn* button = self.Get()) button->Apply();
    });
  }
}

void UI_FilmItemBtn::OnDisable() {
  applyLater_.Cancel();
  StopLabel();
  Mirel_Button::OnDisable();
}

void UI_FilmItemBtn::StopLabel() {
  // Killing the tween can leave the label midway, so a scrolling label is put back at its start.
  labelTween_.Kill();
  if (neetMove)
    if (Text* label = Label()) label->GetNode().anchoredPosition = oriPos;
}

void UI_FilmItemBtn::OnPointerEnter(Vec2 v2) {
  Mirel_Button::OnPointerEnter(v2);
  if (!neetMove) return;
  StopLabel();
  Text* label = Label();
  TweenService* tweens = Services().tweens;
  if (!label || !tweens) return;
  // Loops of -1 with Yoyo run up and down without end, until StopLabel kills the tween on exit,
  // disable or new data.
  labelTween_ = tweens->DOAnchorPos(&label->GetNode(), targetPos, kScrollSeconds)
                    .SetEase(Ease::Linear)
                    .SetDelay(kScrollDelay)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetOwner(Owner());
}

void UI_FilmItemBtn::OnPointerExit(Vec2 v2) {
  Mirel_Button::OnPointerExit(v2);
  if (neetMove) StopLabel();
}

void UI_FilmItemBtn::OnPointerClick(Vec2 v2) {
  if (mClickEvent) {
    auto click = mClickEvent;  // the action may refill this button
    click();
  }
  Mirel_Button::OnPointerClick(v2);
}

}  // namespace mirel
