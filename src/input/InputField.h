#pragma once
// A one-line text field on the phone's display: activated (ActivateInputField, a tap through
// InputTextHandler) it takes the keyboard — the text typed is appended, Backspace deletes the
// last character, Return ends the editing — until it is deactivated or another field is
// activated. Only one field edits at a time. While editing, the text shows a caret; an empty
// field shows its placeholder.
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
  void SetText(const std::string& value);
  // The pointer enters or leaves the field.
  void OnPointerEnter();
  void OnPointerExit();
  // Applies typed text (filtered by the content type and the limit) and the edit keys.
  void Type(const std::string& typed);
  void Backspace();

  void Update(float dt) override;
  void OnDisable() override;
  void OnDestroy() override;

  static size_t CharacterCount(const std::string& utf8);

 private:
  void Refresh();
};

}  // namespace mirel
