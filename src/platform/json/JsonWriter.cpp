/*
 * Turns writers into request text and copies parsed values into writers, recursing into arrays and
 * objects.
 */
#include "platform/json/JsonWriter.h"

#include "platform/log/Log.h"

namespace mirel {

std::string ToCompactString(const JsonWriter& json) {
  try {
    // The strict pass throws on invalid UTF-8, which is how the fault gets noticed; the second
    // pass substitutes the bytes and does not throw for them.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::type_error& error) {
    Log::Error("JSON body holds a text that is not UTF-8; bad bytes replaced: {}", error.what());
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

JsonWriter ToWriter(JsonValue value) {
  switch (value.Type()) {
    case JsonType::Absent:
    case JsonType::Null: return nullptr;
    case JsonType::Bool: return value.AsBool();
    case JsonType::Integer: {  // signed or unsigned 64 bits, as written
      const std::string digits = value.ToText();
      // Going through the digits keeps the full range: 18446744073709551615 fits stoull, while
      // AsInt() would return its fallback.
      if (digits.front() == '-') return std::stoll(digits);
      return std::stoull(digits);
    }
    case JsonType::Float: return value.AsDouble();
    case JsonType::String: return std::string(value.AsString());
    case JsonType::Array: {
      JsonWriter out = JsonWriter::array();
      for (JsonValue item : value.Items()) out.push_back(ToWriter(item));
      return out;
    }
    case JsonType::Object: {
      JsonWriter out = JsonWriter::object();
      // For a repeated name the last value wins, whereas JsonValue's operator[] finds the first.
      for (auto [name, member] : value.Members()) out[std::string(name)] = ToWriter(member);
      return out;
    }
  }
  return nullptr;
}

}  // namespace mirel
