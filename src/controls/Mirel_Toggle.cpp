/*
 * Runs a toggle whose on state and pointer focus share one highlight element, unless a
 * selectedMark takes over the on state. Ison is the single switch: it updates the looks, tells the
 * group and starts the scale change. Enter and exit keep focused_ current, which Ison and OnEnable
 * read to decide whether the highlight may show.
 */
#include "controls/Mirel_Toggle.h"

#include "controls/HighlightSprites.h"
#include "core/GlobalParameter.h"
#include "platform/log/Log.h"

namespace mirel {

Image* Mirel_Toggle::GetImage() {
  Node* active = M_ActiveObj.Get();
  if (active && (!image || imageFrom_ != active)) {
    imageFrom_ = active;
    image.Reset(active->GetComponent<Image>());
  }
  return image.Get();
}

FocusSound& Mirel_Toggle::M_Sound() {
  if (!mSound) mSound.emplace();
  return *mSound;
}

void Mirel_Toggle::Ison(bool value) {
  // Setting the same value again does nothing, so the group is not told twice; m_IsOn changes
  // before the group call, so a nested Ison(true) from there ends here.
  if (value == m_IsOn) return;
  m_IsOn = value;
  isOn = value;
  if (Node* mark = selectedMark.Get()) {
    mark->SetActive(value);
    if (Node* active = M_ActiveObj.Get()) active->SetActive(focused_);
  } else if (Node* active = M_ActiveObj.Get()) {
    active->SetActive(value);
  }
  // Only switching on is reported; switching off leaves the group uninformed.
  if (Mirel_ToggleGroup* group = M_Group.Get(); group && value) group->OnSubItemChanged(this);
  scale_.To(*this, value ? targetScale : 1.0f, kSwitchDuration);
}

void Mirel_Toggle::ApplyCreatedState() {
  // Copied ahead of the guard, so isOn follows m_IsOn even without a highlight element.
  isOn = m_IsOn;
  Node* active = M_ActiveObj.Get();
  if (createdApplied_ || !active) return;
  createdApplied_ = true;
  Node* mark = selectedMark.Get();
  active->SetActive(m_IsOn && !mark);
  if (mark) mark->SetActive(m_IsOn);
}

bool Mirel_Toggle::HighlightShown() const {
  const Node* active = M_ActiveObj.Get();
  return active && GetNode().ActiveInHierarchy() && active->ActiveInHierarchy();
}

void Mirel_Toggle::Awake() { ApplyCreatedState(); }

void Mirel_Toggle::Start() { ApplyCreatedState(); }

void Mirel_Toggle::OnEnable() {
  Node* active = M_ActiveObj.Get();
  // Hides a highlight left active while the toggle was disabled, unless it has focus or is the
  // selected look.
  if ((!m_IsOn || selectedMark) && !focused_ && active && active->ActiveSelf()) active->SetActive(false);
}

void Mirel_Toggle::OnDisable() { OnPointerExit({0, 0}); }

void Mirel_Toggle::OnPointerEnter(Vec2) {
  focused_ = true;
  // A toggle that is on without a mark already shows its highlight at full size, so it skips to
  // the picture swap or tint below.
  if (!m_IsOn || selectedMark) {
    if (Node* active = M_ActiveObj.Get()) active->SetActive(true);
    if (AutoScale) scale_.To(*this, targetScale, kEnterDuration);
    if (hasSound) M_Sound().Play();
    return;
  }
  Image* img = GetImage();
  if (HighlightSprites::Shows(img, HighlightSprite::Select)) {
    HighlightSprites::Show(img, HighlightSprite::AgainSelect);
  } else if (HighlightSprites::Shows(img, HighlightSprite::NewKTVType)) {
    img->color = GlobalParameter::TITLE_ENTER_COLOR;
    isCollectActive = true;
  }
}

void Mirel_Toggle::OnPointerExit(Vec2) {
  focused_ = false;
  if (selectedMark) {
    if (Node* active = M_ActiveObj.Get()) active->SetActive(false);
    // With a mark the highlight goes on every exit, but a selected toggle stays at targetScale.
    if (AutoScale) scale_.To(*this, m_IsOn ? targetScale : 1.0f, kExitDuration);
    return;
  }
  Image* img = GetImage();
  if (HighlightSprites::Shows(img, HighlightSprite::AgainSelect)) HighlightSprites::Show(img, HighlightSprite::Select);
  if (isCollectActive && HighlightSprites::Shows(img, HighlightSprite::NewKTVType)) {
    img->color = GlobalParameter::TITLE_EXIT_COLOR;
    isCollectActive = false;
  }
  // Without a mark the highlight and size are the selected look, so they stay.
  if (m_IsOn) return;
  if (Node* active = M_ActiveObj.Get()) active->SetActive(false);
  if (AutoScale) scale_.To(*this, 1.0f, kExitDuration);
}

void Mirel_Toggle::OnPointerClick(Vec2) {
  Log::Debug("ison");
  // A click never switches the toggle off.
  if (!m_IsOn) Ison(true);
}

}  // namespace mirel
