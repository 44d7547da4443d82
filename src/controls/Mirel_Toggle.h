#pragma once
// A toggle. Focused while off it shows its active element, grows to `targetScale` over 0.2 s and
// plays the focus sound; left while off it hides the element and shrinks back over 0.1 s. While
// on it keeps its active element and size; under the pointer it swaps the shared selection
// picture for the "selected and focused" one or tints the KTV type highlight. A click switches an
// off toggle on; only its group switches it off again.
//
// A toggle with a `selectedMark` shows that mark while on instead, and its active element comes
// and goes with the focus alone, so a chosen tab never looks like the focused control.

#include <optional>

#include "controls/FocusSound.h"
#include "controls/Mirel_ToggleGroup.h"
#include "controls/ScaleTweenSlot.h"
#include "input/BasePointerHandler.h"
#include "platform/scene/Image.h"

namespace mirel {

class Mirel_Toggle : public BasePointerHandler {
  MIREL_BEHAVIOUR(Mirel_Toggle)
 public:
  static constexpr float kEnterDuration = 0.2f;
  static constexpr float kExitDuration = 0.1f;
  static constexpr float kSwitchDuration = 0.2f;

  bool m_IsOn = false;
  std::optional<FocusSound> mSound;  // made on first use: "bo" at 0.5
  bool AutoScale = true;
  float targetScale = 1.1f;
  bool hasSound = true;
  NodeRef M_ActiveObj;               // shown while the toggle is on or focused
  NodeRef selectedMark;              // with one: shown while on, and M_ActiveObj only while focused
  Ref<Mirel_ToggleGroup> M_Group;    // the group it belongs to, if any
  Ref<Image> image;                  // the image on M_ActiveObj (looked up on first use)
  bool isCollectActive = false;      // the highlight was tinted on enter

  static void DeclareFields(Fields<Mirel_Toggle> f) {
    f.Field("m_IsOn", &Mirel_Toggle::m_IsOn)
        .Field("AutoScale", &Mirel_Toggle::AutoScale)
        .Field("targetScale", &Mirel_Toggle::targetScale)
        .Field("hasSound", &Mirel_Toggle::hasSound)
        .Field("M_ActiveObj", &Mirel_Toggle::M_ActiveObj)
        .Field("selectedMark", &Mirel_Toggle::selectedMark)
        .Field("M_Group", &Mirel_Toggle::M_Group)
        .Field("image", &Mirel_Toggle::image);
  }

  bool Ison() const { return m_IsOn; }
  // Switches the toggle; the same value again does nothing. Switching on tells the group.
  void Ison(bool value);

  // Both show the active element exactly when on, once it is known (see Mirel_Button).
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnPointerEnter(Vec2 v2) override;
  void OnPointerExit(Vec2 v2) override;
  void OnPointerClick(Vec2 v2) override;

  Image* GetImage();
  FocusSound& M_Sound();
  bool HighlightShown() const override;

 private:
  void ApplyCreatedState();

  ScaleTweenSlot scale_;
  Node* imageFrom_ = nullptr;
  bool createdApplied_ = false;
  bool focused_ = false;  // between enter and exit
};

}  // namespace mirel
