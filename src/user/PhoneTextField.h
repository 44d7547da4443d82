#pragma once
// A text field on the phone's own screen (the login form's phone number and SMS code): a tap
// on it gives it the typing; what the keyboard types goes in (the phone's keyboard; on the
// desktop, the keyboard of the phone window), Backspace takes the last character away. One
// field has the typing at a time; while one has it, Backspace does not count as the back key.
//
// It shows its text, or the placeholder (dimmed) when empty, with a caret while it has the
// typing; `frame` lights up then. `digitsOnly` keeps only 0-9; `maxLength` bounds the characters.
//
// Kept small on purpose: the editing (append, delete the last character, limits) lives in
// Append/Backspace, so a shared text-input handler can take it over later.

#include <string>

#include "input/IMirelPointerHandler.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

class PhoneTextField : public Behaviour, public IMirelPointerHandler {
  MIREL_BEHAVIOUR(PhoneTextField)
 public:
  static constexpr Color kTextColor{0.93f, 0.96f, 1.0f, 1};
  static constexpr Color kPlaceholderColor{0.55f, 0.64f, 0.74f, 1};

  Ref<Text> label;
  NodeRef frame;  // the highlight while the field has the typing
  std::string placeholder;
  int maxLength = 32;
  bool digitsOnly = false;

  static void DeclareFields(Fields<PhoneTextField> f) {
    f.Field("label", &PhoneTextField::label)
        .Field("frame", &PhoneTextField::frame)
        .Field("placeholder", &PhoneTextField::placeholder)
        .Field("maxLength", &PhoneTextField::maxLength)
        .Field("digitsOnly", &PhoneTextField::digitsOnly);
  }

  // The field that has the typing, or null.
  static PhoneTextField* Focused();

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  void Clear() { SetText(""); }
  void Focus();
  void Blur();
  bool HasFocus() const { return Focused() == this; }

  // The editing steps (also what the keyboard does).
  void Append(const std::string& typed);
  void Backspace();

  void OnPointerEnter(Vec2) override {}
  void OnPointerExit(Vec2) override {}
  void OnPointerClick(Vec2) override { Focus(); }

  void OnEnable() override { Redraw(); }
  void Update(float dt) override;
  void OnDisable() override;

 private:
  void Redraw();
  std::string text_;
};

}  // namespace mirel
