/*
 * Runs a button's highlight, scale and sound from pointer enter, exit and click, and its selected
 * look from OnFocus. Enter either shows the highlight or, on a selected button whose frame already
 * shows, changes that frame's picture or colour and records this in isOnSprite or isCollectActive.
 * Exit reads those flags to undo the change before it decides whether to hide anything. Component
 * lookups are made on first use and kept.
 */
#include "controls/Mirel_Button.h"

#include "controls/HighlightSprites.h"
#include "core/GlobalParameter.h"

namespace mirel {

RectMask* Mirel_Button::M_Mask() {
  if (!mMask)
    if (auto* mask = GetNode().GetComponent<RectMask>()) mMask.Reset(mask);
  return mMask.Get();
}

Image* Mirel_Button::GetImage() {
  Node* frame = m_Image.Get();
  // Looks again when m_Image points to another element. imageFrom_ starts null, so the first call
  // with a highlight element also replaces an image set by the layout.
  if (frame && (!image || imageFrom_ != frame)) {
    imageFrom_ = frame;
    image.Reset(frame->GetComponent<Image>());
  }
  return image.Get();
}

SubItemButton* Mirel_Button::SubItem() {
  if (!isFind) {
    // Set before the lookup so that a miss is remembered too; a tile added to the element later is
    // not found.
    isFind = true;
    if (!subItem) subItem.Reset(GetNode().GetComponent<SubItemButton>());
  }
  return subItem.Get();
}

IItemTypeButton* Mirel_Button::UI_ItemTypeBtn() {
  if (!typeBtnFound_) {
    typeBtnFound_ = true;
    // Walks the components because the interface is not itself a Behaviour. The match is kept as a
    // Behaviour and cast again on return, which gives null when there is none.
    for (int i = 0; i < GetNode().ComponentCount(); ++i)
      if (Behaviour* b = GetNode().Component(i); dynamic_cast<IItemTypeButton*>(b)) {
        uI_ItemTypeBtn.Reset(b);
        break;
      }
  }
  return dynamic_cast<IItemTypeButton*>(uI_ItemTypeBtn.Get());
}

FocusSound& Mirel_Button::M_Sound() {
  if (!mSound) mSound.emplace();
  return *mSound;
}

Graphic* Mirel_Button::MaskGraphic() {
  if (!M_Mask()) return nullptr;
  Graphic* graphic = GetNode().GetComponent<Graphic>();
  // The opacity is read once, before the first hide sets it to 0. A layout value of 0.6 goes 0.6,
  // 0, 0.6; a layout value of 0 comes back as 1.
  if (graphic && !maskAlphaTaken_) {
    maskAlphaTaken_ = true;
    // The mask graphic keeps hitting (it is what the cursor finds), so it is shown and hidden by
    // its opacity: the layout's own opacity when it has one, else fully opaque.
    maskAlpha_ = graphic->color.a > 0 ? graphic->color.a : 1.0f;
  }
  return graphic;
}

void Mirel_Button::ShowMaskGraphic(bool show) {
  if (Graphic* graphic = MaskGraphic()) graphic->color.a = show ? maskAlpha_ : 0.0f;
}

bool Mirel_Button::MaskGraphicShown() {
  Graphic* graphic = MaskGraphic();
  return graphic && graphic->color.a > 0;
}

bool Mirel_Button::HighlightShown() const {
  auto* self = const_cast<Mirel_Button*>(this);  // the lookups below only cache
  if (!GetNode().ActiveInHierarchy()) return false;
  if (IItemTypeButton* companion = self->UI_ItemTypeBtn(); companion && companion->OwnsFocusLook())
    return companion->FocusLookShown();
  if (const Node* frame = m_Image.Get(); !ShowMask && frame) return frame->ActiveInHierarchy();
  return self->M_Mask() && self->MaskGraphicShown();
}

void Mirel_Button::ApplyCreatedState() {
  Node* frame = m_Image.Get();
  // Without a highlight element the flag stays unset, so Start can still apply the state after
  // Awake found nothing.
  if (createdApplied_ || !frame) return;
  createdApplied_ = true;
  ShowMask = false;
  // A button created selected keeps its frame only when it has no mark; with one, the mark shows
  // the selection and the frame waits for focus.
  if (!onFocus || selectedMark) frame->SetActive(false);
  if (Node* mark = selectedMark.Get()) mark->SetActive(onFocus);
}

void Mirel_Button::Awake() { ApplyCreatedState(); }

void Mirel_Button::Start() { ApplyCreatedState(); }

void Mirel_Button::OnDisable() {
  // Hidden, it never holds the highlight; a selected AutoFocus button without a mark of its own
  // keeps its frame, which is its selected look.
  if (!AutoFocus || selectedMark) OnPointerExit({0, 0});
}

void Mirel_Button::OnFocus(bool isFocus) {
  // With neither a mark nor a frame only the two flags change.
  if (Node* mark = selectedMark.Get()) {
    mark->SetActive(isFocus);
  } else if (Node* frame = m_Image.Get()) {
    frame->SetActive(isFocus);
  }
  onFocus = isFocus;
  isOn = isFocus;
}

void Mirel_Button::OnPointerEnter(Vec2) {
  Node* frame = m_Image.Get();
  if (!ShowMask && frame) {
    Image* img = GetImage();
    // The frame of a selected button is already visible, so showing it again would not reveal the
    // focus; its picture or tint changes instead. With a selectedMark the frame is normally hidden
    // here, and the else branch shows it.
    if (onFocus && frame->ActiveSelf() && img) {
      if (HighlightSprites::Shows(img, HighlightSprite::Select)) {
        HighlightSprites::Show(img, HighlightSprite::AgainSelect);
        isOnSprite = true;
      } else if (HighlightSprites::Shows(img, HighlightSprite::CollectActive)) {
        img->color = kCollectEnterColor;
        isCollectActive = true;
      } else if (HighlightSprites::Shows(img, HighlightSprite::NewKTVType)) {
        img->color = GlobalParameter::TITLE_ENTER_COLOR;
        isCollectActive = true;
      }
    } else {
      frame->SetActive(true);
    }
  } else if (M_Mask()) {
    ShowMaskGraphic(true);
  }
  if (IItemTypeButton* typeBtn = UI_ItemTypeBtn()) typeBtn->OnEnterObj();
  if (AutoScale) ScaleTo(targetScale, kEnterDuration);
  if (AutoOnTop) GetNode().SetAsLastSibling();
  if (hasSound) M_Sound().Play();
}

void Mirel_Button::OnPointerExit(Vec2) {
  if (IItemTypeButton* typeBtn = UI_ItemTypeBtn()) typeBtn->OnExitobj();
  Image* img = GetImage();
  // Undone before the AutoFocus return below; otherwise a selected button that keeps its frame
  // would also keep its focused picture or tint.
  if (isOnSprite) {
    HighlightSprites::Show(img, HighlightSprite::Select);
    isOnSprite = false;
  }
  if (isCollectActive) {
    // Both tints share one flag, so the picture now on the image decides which colour comes back.
    if (img)
      img->color = HighlightSprites::Shows(img, HighlightSprite::NewKTVType) ? GlobalParameter::TITLE_EXIT_COLOR
                                                                            : Color::White();
    isCollectActive = false;
  }
  if (AutoFocus && onFocus && !selectedMark) return;
  Node* frame = m_Image.Get();
  if (!ShowMask && frame) frame->SetActive(false);
  else ShowMaskGraphic(false);
  if (AutoScale) ScaleTo(1.0f, kExitDuration);
}

void Mirel_Button::PressFeedback() {
  if (AutoScale) {
    // The callback runs after the dip ends, when the button may be gone, hence the weak reference.
    // By default the scale goes 1.1, 0.95, 1.1.
    Weak<Mirel_Button> self(this);
    scale_.To(*this, kPressScale, kPressDuration, [self] {
      if (Mirel_Button* button = self.Get()) button->ScaleTo(button->targetScale, kEnterDuration);
    });
  }
  if (hasSound) M_Sound().Play();
}

void Mirel_Button::OnPointerClick(Vec2 v2) {
  PressFeedback();
  BasePointerHandler::OnPointerClick(v2);
}

}  // namespace mirel
