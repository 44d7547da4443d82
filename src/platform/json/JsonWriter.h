#pragma once
// Building JSON request bodies. A JsonWriter is an nlohmann::ordered_json: members keep the order
// in which they were set, which is the order the content server receives them in.
//
//   JsonWriter body;
//   body["condition"]["categoryId"] = "12";
//   body["pageNo"] = 1;
//   body["pageSize"] = 30;
//   std::string text = ToCompactString(body);   // {"condition":{"categoryId":"12"},"pageNo":1,...}

#include <nlohmann/json.hpp>

#include <string>

#include "platform/json/JsonValue.h"

namespace mirel {

using JsonWriter = nlohmann::ordered_json;

// Compact JSON text: no white space between tokens, members in insertion order, texts other than
// ASCII written as UTF-8 bytes (not \u escapes). A string holding bytes that are not valid UTF-8
// is written with U+FFFD in their place, and the fault is logged once per call.
std::string ToCompactString(const JsonWriter& json);

// A value read from a JsonDocument, copied into a writer (to pass parts of a reply on in a body
// or a layout of one's own). Absent becomes null.
JsonWriter ToWriter(JsonValue value);

}  // namespace mirel
