#include "input/InputField.h"

#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {
Weak<InputField> g_editing;
}  // namespace

void InputField::DeclareFields(Fields<InputField> f) {
  f.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("text", &InputField::text)
      .Field("characterLimit", &InputField::characterLimit)
      .Enum("contentType", &InputField::contentType,
            {{"Standard", InputContentType::Standard}, {"IntegerNumber", InputContentType::IntegerNumber}});
}

InputField* InputField::Editing() { return g_editing.Get(); }

size_t InputField::CharacterCount(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void InputField::ActivateInputField() {
  if (InputField* other = Editing(); other && other != this) other->DeactivateInputField();
  g_editing = Weak<InputField>(this);
  if (HasScene() && Services().input) Services().input->SetTextEntry(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (Editing() != this) return;
  g_editing = nullptr;
  if (HasScene() && Services().input) Services().input->SetTextEntry(false);
  Refresh();
  onEndEdit.Raise(text);
}

void InputField::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  Refresh();
  onValueChanged.Raise(text);
}

void InputField::OnPointerEnter() { isFocused = true; }
void InputField::OnPointerExit() { isFocused = false; }

void InputField::Type(const std::string& typed) {
  std::string next = text;
  size_t count = CharacterCount(next);
  for (size_t i = 0; i < typed.size();) {
    // One UTF-8 character at a time.
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    const std::string ch = typed.substr(i, len);
    i += len;
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x20) continue;  // control characters
    if (contentType == InputContentType::IntegerNumber && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
    next += ch;
    ++count;
  }
  SetText(next);
}

void InputField::Backspace() {
  if (text.empty()) return;
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  SetText(text.substr(0, end));
}

void InputField::Update(float) {
  if (!IsEditing()) return;
  Input* input = Services().input;
  if (!input) return;
  if (!input->TypedText().empty()) Type(input->TypedText());
  if (input->GetKeyDown("Backspace")) Backspace();
  if (input->GetKeyDown("Return")) DeactivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }
void InputField::OnDestroy() { DeactivateInputField(); }

void InputField::Refresh() {
  const bool editing = IsEditing();
  if (Text* t = textComponent.Get()) t->text = editing ? text + "|" : text;
  if (Node* p = placeholder ? &placeholder->GetNode() : nullptr) p->SetActive(text.empty() && !editing);
}

}  // namespace mirel
