/*
 * Reads one named member of a JSON object as text, integer or flag, and raises JsonError naming
 * the member when it cannot. The readers all go through Member, directly or by way of Text or
 * SafeText, so an absent member throws even in the Safe variants, which differ in accepting null.
 * The Strict ones check the JSON type instead of converting the text form.
 */
#include "platform/json/JsonFields.h"

#include <limits>

#include "platform/json/JsonExtend.h"

namespace mirel {
namespace {

// Being noreturn, it lets callers end in a catch block without returning a value.
[[noreturn]] void Fail(std::string_view key, const std::string& what) {
  throw JsonError("member \"" + std::string(key) + "\": " + what);
}

}  // namespace

JsonValue JsonFields::Member(const JsonValue& object, std::string_view key) {
  JsonValue value = object[key];
  if (value.IsAbsent()) {
    if (!object.IsObject()) {
      Fail(key, "absent, the value holding it is " + std::string(JsonTypeName(object.Type())) +
                    ", not an object");
    }
    Fail(key, "absent");
  }
  return value;
}

std::string JsonFields::Text(const JsonValue& object, std::string_view key) {
  JsonValue value = Member(object, key);
  if (value.IsNull()) Fail(key, "null where a value is required");
  return value.ToText();
}

std::string JsonFields::SafeText(const JsonValue& object, std::string_view key) {
  return Member(object, key).ToText();
}

// Errors from ToInt are caught and raised again through Fail, so that the message also names the
// member.
int JsonFields::SafeInt(const JsonValue& object, std::string_view key) {
  JsonValue value = Member(object, key);
  try {
    return JsonExtend::ToInt(value);
  } catch (const JsonError& error) {
    Fail(key, error.what());
  }
}

// Stricter than SafeInt: null fails in Text, and "" or "null" fails in ParseInt, where SafeInt
// gives 0.
int JsonFields::IntParse(const JsonValue& object, std::string_view key) {
  std::string text = Text(object, key);
  try {
    return JsonExtend::ParseInt(text);
  } catch (const JsonError& error) {
    Fail(key, error.what());
  }
}

int JsonFields::StrictInt(const JsonValue& object, std::string_view key) {
  JsonValue value = Member(object, key);
  if (!value.IsInteger()) {
    Fail(key, "expected an integer, got " + std::string(JsonTypeName(value.Type())));
  }
  // The argument lies outside the int range, so if AsInt hands it back, the check below throws.
  int64_t number = value.AsInt(std::numeric_limits<int64_t>::max());
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    Fail(key, "integer " + value.ToText() + " is out of 32-bit range");
  }
  return static_cast<int>(number);
}

std::string JsonFields::StrictString(const JsonValue& object, std::string_view key) {
  JsonValue value = Member(object, key);
  if (!value.IsString()) {
    Fail(key, "expected a string, got " + std::string(JsonTypeName(value.Type())));
  }
  return std::string(value.AsString());
}

// Any text other than exactly "1" is false, "true" and "" included; null throws, whereas SafeFlag
// reads it as false.
bool JsonFields::Flag(const JsonValue& object, std::string_view key) {
  return Text(object, key) == "1";
}

bool JsonFields::SafeFlag(const JsonValue& object, std::string_view key) {
  return SafeText(object, key) == "1";
}

}  // namespace mirel
