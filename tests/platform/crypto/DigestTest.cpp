/*
 * Compares MD5, SHA-256 and lower-case hex output with fixed expected strings, including inputs
 * that hold a NUL byte or text beyond ASCII. The MD5 table is read twice, once for exact digests
 * and once for the shape of the result on altered inputs.
 */
#include "platform/crypto/Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace mirel {

struct DigestCase {
  std::string input;
  std::string hex;
};

// The seven test vectors published with the MD5 algorithm (RFC 1321, appendix A.5).
const DigestCase kMd5Vectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Hex, MatchesEveryPublishedTestVector) {
  for (const auto& c : kMd5Vectors) EXPECT_EQ(Md5Hex(c.input), c.hex) << "input: \"" << c.input << "\"";
}

TEST(Md5Hex, HashesTheUtf8BytesAndBinaryDataIncludingNul) {
  // Login signing hashes texts that may hold Chinese characters; the digest is of their UTF-8 bytes.
  EXPECT_EQ(Md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
  // The length 3 must be given: built from the bare literal, the string would end at the NUL and
  // hold just "a".
  EXPECT_EQ(Md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
  // Fails if hashing stops at the first NUL, since both sides would then be the digest of "a".
  EXPECT_NE(Md5Hex(std::string("a\0b", 3)), Md5Hex("a"));
}

TEST(Md5Hex, IsAlwaysThirtyTwoLowerCaseHexCharacters) {
  for (const auto& c : kMd5Vectors) {
    // The added letter makes inputs whose digests are not in the table, such as "x" from the empty
    // string, so only length and alphabet are checked.
    const std::string hex = Md5Hex(c.input + "x");
    ASSERT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
  }
}

TEST(Sha256Hex, MatchesTheStandardTestVectors) {
  const DigestCase vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& c : vectors) EXPECT_EQ(Sha256Hex(c.input), c.hex) << "input: \"" << c.input << "\"";
}

TEST(HexLower, WritesTwoLowerCaseDigitsPerByte) {
  // The byte 0x0f must keep its leading zero, and 0xff must not grow extra digits where char is
  // signed: four bytes give eight digits.
  EXPECT_EQ(HexLower(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
  EXPECT_EQ(HexLower(""), "");
}

}  // namespace mirel
