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

namespace mirel {

using JsonWriter = nlohmann::ordered_json;

// Compact JSON text: no white space between tokens, members in insertion order, texts other than
// ASCII written as UTF-8 bytes (not \u escapes). A string holding bytes that are not valid UTF-8
// is written with U+FFFD in their place, and the fault is logged once per call.
std::string ToCompactString(const JsonWriter& json);

}  // namespace mirel
