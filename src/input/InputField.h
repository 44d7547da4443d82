#pragma once
// A one-line text field on the phone's display (the login form's phone number and SMS code, the
// keyboard input): activated (ActivateInputField, a tap through InputTextHandler) it takes the
// keyboard — the text typed is appended, Backspace deletes the last character, Return ends the
// editing — until it is deactivated or another field is activated. Only one field edits at a
// time; while one does, Backspace does not count as the back key.
//
// While editing, the text shows a caret and `frame` (when set) lights up; an empty field that is
// not editing shows its placeholder. What the field holds always obeys its content type
// (IntegerNumber keeps only 0-9) and `characterLimit`, whether typed or set (SetText); control
// characters never go in.
//
// On the phone the platform's keyboard opens; on the desktop the phone window's own keyboard
// types into it (the engine's Input reports that a field is editing).

#include <functional>
#include <string>

#include "input/MulticastEvent.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Text.h"

namespace mirel {

enum class InputContentType { Standard, IntegerNumber };

class InputField : public Behaviour {
  MIREL_BEHAVIOUR(InputField)
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  NodeRef frame;  // the highlight while the field edits; optional
  std::string text;
  int characterLimit = 0;  // characters (not bytes); 0: no limit
  InputContentType contentType = InputContentType::Standard;
  bool isFocused = false;  // the pointer is over it
  MulticastEvent<const std::string&> onValueChanged;
  MulticastEvent<const std::string&> onEndEdit;

  static void DeclareFields(Fields<InputField> f);

  // The field being edited now (null when none).
  static InputField* Editing();

  void ActivateInputField();
  void DeactivateInputField();
  bool IsEditing() const { return Editing() == this; }
  // Takes `value` as far as the content type and the limit allow.
  void SetText(const std::string& value);
  // The pointer enters or leaves the field.
  void OnPointerEnter();
  void OnPointerExit();
  // Applies typed text (filtered by the content type and the limit) and the edit keys.
  void Type(const std::string& typed);
  void Backspace();

  void OnEnable() override;
  void Update(float dt) override;
  void OnDisable() override;
  void OnDestroy() override;

  static size_t CharacterCount(const std::string& utf8);

 private:
  // `value` with what the field does not take left out.
  std::string Accepted(const std::string& value) const;
  void Refresh();
};

}  // namespace mirel
