#pragma once
// Signs the login request with the app's key. The signed body carries the request's JSON text as
// a string next to the app id, a millisecond timestamp and an upper-case MD5 signature over the
// three pairs sorted by key with the signing key appended:
//
//   MD5("appId=<appid>&paramJsonStr=<json>&timestamp=<ms>&key=<key>") in upper case
//
// The app id and the signing key are settings (their defaults match the reference content
// server); neither is ever written to the log, and the key never leaves the process.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace mirel {

class SignHandler {
 public:
  // ---- settings -----------------------------------------------------------------------------
  // The app's identity in signed requests (32 lower-case hexadecimal characters).
  static inline std::string appid = "5f2b8c1e9a7d4b3c8e6f1a2b3c4d5e6f";
  // The signing key (32 lower-case hexadecimal characters): mixed into the signature, never sent.
  static inline std::string key = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";

  // The signed body (compact JSON text) of `jsonString`, members in the order "paramJsonStr",
  // "sign", "timestamp", "appId", stamped with GetTimestamp().
  static std::string AddSignData(const std::string& jsonString);
  // The same with a given timestamp text.
  static std::string AddSignData(const std::string& jsonString, const std::string& timestamp);
  // The signature alone: 32 upper-case hexadecimal characters.
  static std::string Sign(const std::string& jsonString, const std::string& timestamp);
  // Milliseconds since 1970-01-01 00:00:00 UTC, as decimal text.
  static std::string GetTimestamp();
  // MD5 of the text's bytes (UTF-8), 32 lower-case hexadecimal characters.
  static std::string GenerateMD5(std::string_view txt);

  // Whether a setting has the form of an app id or key: 32 lower-case hexadecimal characters.
  static bool IsKeyForm(std::string_view value);
};

}  // namespace mirel
