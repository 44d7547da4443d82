#pragma once
// Message digests as lower-case hexadecimal text (OpenSSL EVP). MD5 signs login requests;
// SHA-256 hashes tokens kept by the content server.
//
//   Md5Hex("abc") == "900150983cd24fb0d6963f7d28e17f72"

#include <string>
#include <string_view>

namespace mirel {

// 32 lower-case hexadecimal characters.
std::string Md5Hex(std::string_view bytes);
// 64 lower-case hexadecimal characters.
std::string Sha256Hex(std::string_view bytes);
// Bytes as lower-case hexadecimal text, two characters per byte.
std::string HexLower(std::string_view bytes);

}  // namespace mirel
