#pragma once
// Access tokens: random, handed to the client once, kept in the store only as their SHA-256.

#include <string>
#include <string_view>

namespace mirel {

// 64 lower-case hexadecimal characters of SHA-256 over the bytes of `text`.
std::string Sha256Hex(std::string_view text);
// A fresh token: 32 random bytes from OpenSSL's generator, as 64 hexadecimal characters.
std::string NewAccessToken();

}  // namespace mirel
