#pragma once
// The focusable button. Focused (pointer enter) it grows to `targetScale` over 0.2 s, moves to
// the end of its siblings so that it draws above them, shows its highlight and plays the focus
// sound; left (pointer exit) it shrinks back to 1 over 0.1 s and hides the highlight; clicked it
// dips to 0.95 for 0.1 s, returns to `targetScale` over 0.2 s, plays the sound and raises
// OnClickEvent. The same in both input modes: it only sees the three pointer operations.
//
// Highlight: with a highlight element (`m_Image`) the element is shown and hidden; without one
// (`ShowMask`) the graphic of the element's own mask is. A selected button (OnFocus(true)) keeps
// its highlight showing and, under the pointer, swaps the shared selection picture for the
// "selected and focused" one, turns the favourite mark red, or tints the KTV type highlight;
// the exit restores them. With `AutoFocus` a selected button keeps highlight and size on exit.
// A button with a `selectedMark` shows that mark while selected instead, and its highlight
// comes and goes with the focus only.
//
// A hidden button runs its exit, so it never stays highlighted (except an AutoFocus button without
// a selectedMark, whose frame is also its selected look).
//
// The cursor sends its notifications to the front-most element it hits, so in a layout the
// button's own element carries the graphic that is hit, and its highlight, poster and texts are
// not raycast targets (else the highlight shown on enter would take the next hit from the button).

#include <optional>

#include "controls/FocusSound.h"
#include "controls/IItemTypeButton.h"
#include "controls/ScaleTweenSlot.h"
#include "controls/SubItemButton.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectMask.h"

namespace mirel {

class Mirel_Button : public BasePointerHandler {
  MIREL_BEHAVIOUR(Mirel_Button)
 public:
  static constexpr float kEnterDuration = 0.2f;
  static constexpr float kExitDuration = 0.1f;
  static constexpr float kPressScale = 0.95f;
  static constexpr float kPressDuration = 0.1f;
  static constexpr Color kCollectEnterColor{1, 0, 0, 1};

  Ref<RectMask> mMask;               // the mask on the button's own element (looked up on first use)
  bool ShowMask = true;              // highlight by the mask graphic rather than by `m_Image`
  NodeRef m_Image;                   // the highlight element (frame or selection image)
  // A mark of its own for the selected state (a chosen tab), so that a selected button does not
  // look focused: with one, OnFocus shows the mark and the highlight stays the focus's alone.
  NodeRef selectedMark;
  std::optional<FocusSound> mSound;  // made on first use: "bo" at 0.5
  bool AutoFocus = false;            // a selected button keeps its highlight and size on exit
  bool onFocus = false;              // the button is selected
  bool AutoScale = true;             // grow on focus, dip on click
  bool AutoOnTop = true;             // draw above the siblings when focused
  float targetScale = 1.1f;
  bool hasSound = true;
  Color originColor;                 // kept for layouts; nothing reads it
  Ref<Image> image;                  // the image on `m_Image` (looked up on first use)
  Ref<SubItemButton> subItem;        // the content tile on the same element
  bool isFind = false;               // the tile lookup has been done
  Weak<Behaviour> uI_ItemTypeBtn;    // the category button on the same element (an IItemTypeButton)
  bool isOnSprite = false;           // the selection picture was swapped on enter
  bool isCollectActive = false;      // the highlight was tinted on enter

  static void DeclareFields(Fields<Mirel_Button> f) {
    f.Field("mMask", &Mirel_Button::mMask)
        .Field("ShowMask", &Mirel_Button::ShowMask)
        .Field("m_Image", &Mirel_Button::m_Image)
        .Field("selectedMark", &Mirel_Button::selectedMark)
        .Field("AutoFocus", &Mirel_Button::AutoFocus)
        .Field("onFocus", &Mirel_Button::onFocus)
        .Field("AutoScale", &Mirel_Button::AutoScale)
        .Field("AutoOnTop", &Mirel_Button::AutoOnTop)
        .Field("targetScale", &Mirel_Button::targetScale)
        .Field("hasSound", &Mirel_Button::hasSound)
        .Field("originColor", &Mirel_Button::originColor)
        .Field("image", &Mirel_Button::image)
        .Field("subItem", &Mirel_Button::subItem);
  }

  // Both apply the state of a new button once its highlight element is known: a layout sets it
  // before Awake, code that adds the button sets it before the first frame's Start.
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;

  // Marks the button selected (shows the highlight) or not (hides it); sets onFocus and isOn.
  void OnFocus(bool isFocus);

  // Lookups on first use.
  RectMask* M_Mask();
  Image* GetImage();
  SubItemButton* SubItem();
  IItemTypeButton* UI_ItemTypeBtn();
  FocusSound& M_Sound();

  // Whether the mask graphic is showing (the ShowMask highlight).
  bool MaskGraphicShown();
  // The highlight element (or the mask graphic) active in the scene; with a companion that draws
  // the focus look itself, that look instead.
  bool HighlightShown() const override;

 protected:
  // The dip of a click and its sound (click steps 1 and 2).
  void PressFeedback();
  void ScaleTo(float scale, float duration) { scale_.To(*this, scale, duration); }

 private:
  void ApplyCreatedState();
  Graphic* MaskGraphic();
  void ShowMaskGraphic(bool show);

  ScaleTweenSlot scale_;
  Node* imageFrom_ = nullptr;  // the highlight element `image` was looked up on
  bool typeBtnFound_ = false;
  bool createdApplied_ = false;
  bool maskAlphaTaken_ = false;
  float maskAlpha_ = 1;
};

}  // namespace mirel
