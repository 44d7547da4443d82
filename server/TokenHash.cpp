/*
 * Draws access tokens from OpenSSL's random generator and throws when it fails, so the zeroed
 * buffer never becomes a token.
 */
#include "server/TokenHash.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace mirel {

std::string NewAccessToken() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("random generator failed");
  return HexLower(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace mirel
