#include "server/TokenHash.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace mirel {
namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0f]);
  }
  return out;
}

}  // namespace

std::string NewAccessToken() {
  std::array<unsigned char, 32> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("random generator failed");
  return Hex(bytes.data(), bytes.size());
}

}  // namespace mirel
