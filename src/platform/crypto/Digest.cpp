#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <cstdio>
#include <memory>

namespace mirel {
namespace {

std::string DigestHex(const EVP_MD* md, std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // These calls fail only when OpenSSL cannot allocate or the digest is unavailable (a FIPS-only
  // provider without MD5); a wrong signature would be silent, so stop loudly instead.
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), out, &length) != 1) {
    std::fprintf(stderr, "OpenSSL digest %s is unavailable\n", EVP_MD_get0_name(md));
    std::abort();
  }
  return HexLower(std::string_view(reinterpret_cast<const char*>(out), length));
}

}  // namespace

std::string HexLower(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0F];
  }
  return hex;
}

std::string Md5Hex(std::string_view bytes) { return DigestHex(EVP_md5(), bytes); }

std::string Sha256Hex(std::string_view bytes) { return DigestHex(EVP_sha256(), bytes); }

}  // namespace mirel
