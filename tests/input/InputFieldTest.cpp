// The text field as every form uses it: what it holds obeys its content type and limit whether
// typed or set, control characters never go in, and its frame, caret and placeholder follow the
// editing. Typing through the keyboard and the tap target are in
// tests/playback/LockScreenAndTextInputTest.cpp; the login form's fields in tests/user.
#include <gtest/gtest.h>

#include "input/InputField.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {

TEST(InputFieldText, HoldsOnlyWhatItsContentTypeAndLimitTake) {
  struct Case {
    InputContentType type;
    int limit;
    const char* set;
    const char* held;
  };
  const Case cases[] = {
      {InputContentType::IntegerNumber, 11, "139a1 2", "13912"},
      {InputContentType::IntegerNumber, 6, "24681012", "246810"},
      {InputContentType::IntegerNumber, 0, "١٢3", "3"},  // other digits are not 0-9
      {InputContentType::Standard, 0, "a\tb\x7f" "c\n", "abc"},  // control characters
      {InputContentType::Standard, 2, "张三丰", "张三"},  // the limit counts characters
  };
  Engine engine;
  Node* node = engine.GetScene().CreateNode("Field", &engine.GetScene().Root(Canvas::Phone));
  auto* field = node->AddComponent<InputField>();
  for (const Case& c : cases) {
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->SetText("");
    field->SetText(c.set);
    EXPECT_EQ(field->text, c.held) << c.set;
  }
}

TEST(InputFieldLook, FrameCaretAndPlaceholderFollowTheEditing) {
  Engine engine;
  Node& phone = engine.GetScene().Root(Canvas::Phone);
  Node* node = engine.GetScene().CreateNode("Field", &phone);
  auto* field = node->AddComponent<InputField>();
  field->textComponent = Node::Create("Label", node)->AddComponent<Text>();
  field->placeholder = Node::Create("Placeholder", node)->AddComponent<Text>();
  Node* frame = Node::Create("Frame", node);
  field->frame = NodeRef(frame);
  node->SetActive(false);
  node->SetActive(true);  // shown: drawn as it is
  engine.Step(0.02f);
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_TRUE(field->placeholder->GetNode().ActiveSelf()) << "empty and not editing";

  field->ActivateInputField();
  EXPECT_TRUE(frame->ActiveSelf());
  EXPECT_FALSE(field->placeholder->GetNode().ActiveSelf());
  EXPECT_EQ(field->textComponent->text, "|");
  engine.GetInput().Push(InputEvent::Typed("42"));
  engine.Step(0.02f);
  EXPECT_EQ(field->textComponent->text, "42|");

  field->DeactivateInputField();
  EXPECT_FALSE(frame->ActiveSelf());
  EXPECT_EQ(field->textComponent->text, "42");
  EXPECT_FALSE(field->placeholder->GetNode().ActiveSelf()) << "it holds text";
  field->SetText("");
  EXPECT_TRUE(field->placeholder->GetNode().ActiveSelf());
}

}  // namespace
}  // namespace mirel
