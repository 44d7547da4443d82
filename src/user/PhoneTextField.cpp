/*
 * Edits a UTF-8 string one whole character at a time and mirrors it into a label. A single weak
 * reference shared by the fields says which one receives typing; Focus and Blur move it and switch
 * the platform's text entry with it. In Update the focused field pulls typed text from the input
 * service and passes it through Append's filters.
 */
#include "user/PhoneTextField.h"

#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace mirel {

namespace {

Weak<PhoneTextField>& FocusedField() {
  static Weak<PhoneTextField> field;
  return field;
}

// The length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é1" is 3 bytes but 2
// characters.
size_t CharacterCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

PhoneTextField* PhoneTextField::Focused() { return FocusedField().Get(); }

void PhoneTextField::SetText(const std::string& value) {
  text_.clear();
  // Goes through Append, so the digit and length rules hold for set text too.
  Append(value);
  Redraw();
}

void PhoneTextField::Focus() {
  PhoneTextField* before = Focused();
  if (before == this) return;
  // The reference moves before the old field redraws, because Redraw asks HasFocus; in the other
  // order the old field would keep its caret and lit frame.
  FocusedField() = Weak<PhoneTextField>(this);
  if (before) before->Redraw();
  if (HasScene() && Services().input) Services().input->SetTextEntry(true);
  Redraw();
}

void PhoneTextField::Blur() {
  if (!HasFocus()) return;
  FocusedField() = Weak<PhoneTextField>();
  if (HasScene() && Services().input) Services().input->SetTextEntry(false);
  Redraw();
}

void PhoneTextField::Append(const std::string& typed) {
  size_t i = 0;
  while (i < typed.size()) {
    const size_t len = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    std::string ch = typed.substr(i, len);
    i += len;
    if (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F) continue;  // control characters
    if (digitsOnly && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
    // A negative maxLength means no limit. At the limit the rest of the input is dropped: with
    // maxLength 11 and 10 characters held, "123" adds only "1".
    if (maxLength >= 0 && CharacterCount(text_) >= static_cast<size_t>(maxLength)) break;
    text_ += ch;
  }
  Redraw();
}

void PhoneTextField::Backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a three-byte character goes in one
  // press.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Redraw();
}

void PhoneTextField::Update(float) {
  if (!HasFocus()) return;
  Input* input = Services().input;
  if (!input) return;
  input->SetTextEntry(true);
  if (!input->TypedText().empty()) Append(input->TypedText());
  if (input->GetKeyDown(kBackspaceKey)) Backspace();
}

// Blur returns at once unless this field has the typing, so hiding another field does not disturb
// the focused one.
void PhoneTextField::OnDisable() { Blur(); }

void PhoneTextField::Redraw() {
  if (Node* f = frame.Get()) f->SetActive(HasFocus());
  Text* t = label.Get();
  if (!t) return;
  if (text_.empty() && !HasFocus()) {
    t->text = placeholder;
    t->color = kPlaceholderColor;
    return;
  }
  t->text = text_ + (HasFocus() ? "|" : "");
  t->color = kTextColor;
}

}  // namespace mirel
