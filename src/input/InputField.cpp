/*
 * Keeps one field at a time as the receiver of the keyboard and filters what goes into it. Update
 * reads the typed text and edit keys while the field is editing; Type and Backspace both build a
 * whole new string and hand it to SetText, which filters it through Accepted, redraws and raises
 * onValueChanged. The field being edited is shared by all instances through g_editing, which
 * IsEditing and Refresh consult.
 */
#include "input/InputField.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {
Weak<InputField> g_editing;

// The length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void InputField::DeclareFields(Fields<InputField> f) {
  f.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("frame", &InputField::frame)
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
  // The previous field is closed first, so its onEndEdit is raised and text entry goes off before
  // this field takes g_editing and turns text entry on again.
  if (InputField* other = Editing(); other && other != this) other->DeactivateInputField();
  g_editing = Weak<InputField>(this);
  if (HasScene() && Services().input) Services().input->SetTextEntry(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  // Makes repeated calls harmless: when OnDisable has already ended the editing, OnDestroy finds
  // another field or none in g_editing and raises no second onEndEdit.
  if (Editing() != this) return;
  g_editing = nullptr;
  if (HasScene() && Services().input) Services().input->SetTextEntry(false);
  Refresh();
  onEndEdit.Raise(text);
}

std::string InputField::Accepted(const std::string& value) const {
  std::string kept;
  size_t count = 0;
  for (size_t i = 0; i < value.size();) {
    // One UTF-8 character at a time.
    const size_t len = std::min(SequenceLength(static_cast<unsigned char>(value[i])), value.size() - i);
    const std::string ch = value.substr(i, len);
    i += len;
    if (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F) continue;  // control characters
    if (contentType == InputContentType::IntegerNumber && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    // Only kept characters count towards the limit: with IntegerNumber and a limit of 4, "12-345"
    // becomes "1234", because the hyphen is dropped without being counted.
    if (characterLimit > 0 && static_cast<int>(count) >= characterLimit) break;
    kept += ch;
    ++count;
  }
  return kept;
}

void InputField::SetText(const std::string& value) {
  std::string accepted = Accepted(value);
  // Input that is filtered out entirely, such as a key typed at the limit, ends here without a
  // redraw or an event.
  if (accepted == text) return;
  text = std::move(accepted);
  Refresh();
  onValueChanged.Raise(text);
}

void InputField::OnPointerEnter() { isFocused = true; }
void InputField::OnPointerExit() { isFocused = false; }

void InputField::Type(const std::string& typed) { SetText(text + typed); }

void InputField::Backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes so that a whole character goes: "a€" has four bytes, end
  // moves from 3 to 1, and "a" remains.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  SetText(text.substr(0, end));
}

void InputField::OnEnable() { Refresh(); }

void InputField::Update(float) {
  if (!IsEditing()) return;
  Input* input = Services().input;
  if (!input) return;
  input->SetTextEntry(true);  // kept on while editing, so Backspace is never the back key here
  if (!input->TypedText().empty()) Type(input->TypedText());
  if (input->GetKeyDown(kBackspaceKey)) Backspace();
  if (input->GetKeyDown("Return")) DeactivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }
void InputField::OnDestroy() { DeactivateInputField(); }

void InputField::Refresh() {
  const bool editing = IsEditing();
  if (Text* t = textComponent.Get()) t->text = editing ? text + "|" : text;
  if (Node* p = placeholder ? &placeholder->GetNode() : nullptr) p->SetActive(text.empty() && !editing);
  if (Node* f = frame.Get()) f->SetActive(editing);
}

}  // namespace mirel
