/*
 * Drives a category button that sizes itself to its name and passes its id to a click action. Init
 * has to come first, as it takes the resting colour that OnFocus and OnExitobj go back to. inFocus
 * holds the lasting selection, while entering and leaving only change colours on top of it.
 */
#include "film/UI_ItemTypeBtn.h"

#include "controls/Mirel_Button.h"
#include "controls/Mirel_TypeButton.h"
#include "core/GlobalParameter.h"

namespace mirel {

// Four characters give 50 × 4 + 30 = 230; five would give 280, the width at which longer names
// stay.
float UI_ItemTypeBtn::WidthFor(int characters) { return characters < 5 ? 50.0f * characters + 30.0f : 280.0f; }

BasePointerHandler* UI_ItemTypeBtn::Btn() {
  if (!mBtn) mBtn = Ref<BasePointerHandler>(GetNode().GetComponent<BasePointerHandler>());
  return mBtn.Get();
}

Image* UI_ItemTypeBtn::ImgFocues() {
  Node* mark = focusImage.Get();
  return mark ? mark->GetComponent<Image>() : nullptr;
}

void UI_ItemTypeBtn::Init(const std::string& mName, const std::string& mTargetId,
                          std::function<void(const std::string&)> clickEvent) {
  M_TargetName = mName;
  M_TargetId = mTargetId;
  if (Text* label = m_NameTex.Get()) {
    label->text = mName;
    oriColor = label->color;
  }
  // The length is counted in UTF-16 units, not bytes: "热门大片" is 4 units and 230 wide, while its 12
  // UTF-8 bytes would give 280.
  GetNode().sizeDelta = {WidthFor(Mirel_TypeButton::Utf16Length(mName)), kHeight};
  if (BasePointerHandler* btn = Btn()) {
    // Calling Init again replaces the click action instead of adding a second one.
    btn->OnClickEvent.Clear();
    Weak<UI_ItemTypeBtn> self(this);
    btn->OnClickEvent.Add(this, [self, clickEvent = std::move(clickEvent)](Vec2) {
      if (UI_ItemTypeBtn* me = self.Get(); me && clickEvent) clickEvent(me->M_TargetId);
    });
  }
}

void UI_ItemTypeBtn::OnFocus(bool focus) {
  inFocus = focus;
  if (Node* mark = focusImage.Get()) mark->SetActive(focus);
  if (Text* label = m_NameTex.Get()) label->color = focus ? m_FocuesColor : oriColor;
  if (Image* mark = ImgFocues()) mark->color = focus ? m_FocuesColor : oriColor;
  // A Mirel_Button takes the focus through its own OnFocus; other handlers only get the flag.
  if (auto* button = dynamic_cast<Mirel_Button*>(Btn())) {
    button->OnFocus(focus);
  } else if (BasePointerHandler* btn = Btn()) {
    btn->isOn = focus;
  }
}

void UI_ItemTypeBtn::OnEnterObj() {
  if (Text* label = m_NameTex.Get()) label->color = GlobalParameter::TITLE_ENTER_COLOR;
  if (Image* mark = ImgFocues()) mark->color = GlobalParameter::TITLE_ENTER_COLOR;
}

void UI_ItemTypeBtn::OnExitobj() {
  const Color color = inFocus ? m_FocuesColor : oriColor;
  if (Text* label = m_NameTex.Get()) label->color = color;
  if (Image* mark = ImgFocues()) mark->color = color;
}

void UI_ItemTypeBtn::Update(float) {
  if (!inFocus) return;
  // Puts the mark back if it was hidden while the button is selected.
  if (Node* mark = focusImage.Get(); mark && !mark->ActiveSelf()) mark->SetActive(true);
}

}  // namespace mirel
