/*
 * Wraps a request's JSON text in a signed envelope. AddSignData passes one timestamp through Sign,
 * which joins the sorted pairs and the key and hashes them, then writes the same text, timestamp
 * and app id beside the signature. The key enters the hash input but not the body.
 */
#include "services/SignHandler.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/crypto/Digest.h"
#include "platform/json/JsonWriter.h"
#include "platform/time/WallClock.h"

namespace mirel {

std::string SignHandler::GenerateMD5(std::string_view txt) { return Md5Hex(txt); }

std::string SignHandler::GetTimestamp() {
  const auto since = WallClock::Current().Now().time_since_epoch();
  // Rounded to the nearest millisecond; the system clock may count finer than that.
  const auto ms = std::chrono::round<std::chrono::milliseconds>(since);
  return std::to_string(ms.count());
}

std::string SignHandler::Sign(const std::string& jsonString, const std::string& timestamp) {
  std::array<std::pair<std::string_view, std::string_view>, 3> pairs{{
      {"appId", appid},
      {"timestamp", timestamp},
      {"paramJsonStr", jsonString},
  }};
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  // The 64 spare bytes cover the 36 of names and separators and leave 28 for the timestamp, which
  // has 13 digits for present dates.
  text.reserve(jsonString.size() + appid.size() + key.size() + 64);
  for (const auto& [name, value] : pairs) {
    if (!text.empty()) text += '&';
    text.append(name).append("=").append(value);
  }
  text.append("&key=").append(key);
  std::string sign = GenerateMD5(text);
  // Digits pass unchanged; the unsigned char cast is needed because toupper is undefined for most
  // negative values.
  for (char& c : sign) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return sign;
}

std::string SignHandler::AddSignData(const std::string& jsonString, const std::string& timestamp) {
  JsonWriter body;
  // Embedded as a string, not as nested JSON, so the signed text itself travels in the body.
  body["paramJsonStr"] = jsonString;
  body["sign"] = Sign(jsonString, timestamp);
  body["timestamp"] = timestamp;
  body["appId"] = appid;
  return ToCompactString(body);
}

std::string SignHandler::AddSignData(const std::string& jsonString) {
  return AddSignData(jsonString, GetTimestamp());
}

bool SignHandler::IsKeyForm(std::string_view value) {
  return value.size() == 32 && std::all_of(value.begin(), value.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace mirel
