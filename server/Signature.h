#pragma once
// Request signing of the member services, and the small digest and encoding helpers the login
// checks need (MD5, Base64, random digits, comparison in constant time).
//
// The login body is signed like this: the pairs appId, paramJsonStr and timestamp are sorted by
// key, joined as key=value with "&", "&key=" and the shared signing key are appended, and the MD5
// of those UTF-8 bytes, in upper-case hexadecimal, is the signature.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirel {

class Signature {
 public:
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  // MD5 of the bytes, 32 lower-case hexadecimal characters.
  static std::string Md5Hex(std::string_view text);

  // The text that is hashed: the pairs sorted by key, "k=v" joined by "&", then "&key=" + key.
  static std::string SigningText(Pairs pairs, std::string_view key);
  // Upper-case MD5 of SigningText.
  static std::string Sign(Pairs pairs, std::string_view key);
  // The signature of a login body.
  static std::string SignLogin(std::string_view appId, std::string_view timestamp,
                               std::string_view paramJsonStr, std::string_view key);

  // Equal contents, compared without an early exit so the time does not reveal a prefix.
  static bool ConstantTimeEquals(std::string_view a, std::string_view b);

  static std::string Base64Encode(std::string_view bytes);
  // Strict standard Base64 (with padding); nullopt for anything else.
  static std::optional<std::string> Base64Decode(std::string_view text);

  // A random decimal code of `digits` digits from OpenSSL's generator, every digit equally
  // likely (leading zeros allowed). Throws std::runtime_error when the generator fails.
  static std::string RandomDigits(size_t digits);
};

}  // namespace mirel
