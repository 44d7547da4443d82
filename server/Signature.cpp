/*
 * Computes signatures in one chain: SignLogin names the three pairs, SigningText lays them out,
 * and Sign hashes that text. The methods are static and keep no state between calls.
 */
#include "Signature.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Digest.h"

namespace mirel {

// The mirel:: prefix is needed: unqualified, the name would find this member and recurse.
std::string Signature::Md5Hex(std::string_view text) { return mirel::Md5Hex(text); }

std::string Signature::SigningText(Pairs pairs, std::string_view key) {
  // Sorting makes the caller's order irrelevant: b=2, a=1 with key k gives "a=1&b=2&key=k". Equal
  // names keep their given order.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text;
  for (const auto& [name, value] : pairs) {
    if (!text.empty()) text += '&';
    text += name;
    text += '=';
    text += value;
  }
  text += "&key=";
  text += key;
  return text;
}

std::string Signature::Sign(Pairs pairs, std::string_view key) {
  std::string digest = Md5Hex(SigningText(std::move(pairs), key));
  std::transform(digest.begin(), digest.end(), digest.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return digest;
}

std::string Signature::SignLogin(std::string_view appId, std::string_view timestamp,
                                 std::string_view paramJsonStr, std::string_view key) {
  return Sign({{"appId", std::string(appId)},
               {"timestamp", std::string(timestamp)},
               {"paramJsonStr", std::string(paramJsonStr)}},
              key);
}

bool Signature::ConstantTimeEquals(std::string_view a, std::string_view b) {
  // Starting at 1 for unequal lengths keeps "a" different from "a" plus a zero byte, which the
  // zero padding below would otherwise match.
  unsigned char diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned char>(x ^ y);
  }
  return diff == 0;
}

std::string Signature::Base64Encode(std::string_view bytes) { return mirel::Base64Encode(bytes); }

std::optional<std::string> Signature::Base64Decode(std::string_view text) { return mirel::Base64Decode(text); }

std::string Signature::RandomDigits(size_t digits) {
  std::string out;
  out.reserve(digits);
  while (out.size() < digits) {
    unsigned char b = 0;
    if (RAND_bytes(&b, 1) != 1) throw std::runtime_error("random generator failed");
    // Bytes 0 to 249 give each digit 25 times; keeping 250 to 255 would favour 0 to 5.
    if (b >= 250) continue;  // reject so every digit is equally likely
    out += static_cast<char>('0' + b % 10);
  }
  return out;
}

}  // namespace mirel
