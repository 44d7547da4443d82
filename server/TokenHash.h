#pragma once
// Access tokens: random, handed to the client once, kept in the store only as their SHA-256.

#include <string>

#include "platform/crypto/Digest.h"  // Sha256Hex: the digest kept in the store

namespace mirel {

// A fresh token: 32 random bytes from OpenSSL's generator, as 64 hexadecimal characters.
std::string NewAccessToken();

}  // namespace mirel
