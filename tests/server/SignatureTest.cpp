/*
 * Pins the signing, Base64, comparison and random-digit helpers of Signature to fixed results. The
 * signing tests go from the inside out: first the MD5 digest, then the text to be signed, then the
 * upper-case signature that SignLogin returns, and last that each of its four arguments counts.
 * The helpers are called without an object and the tests share no state, so their order does not
 * matter.
 */
#include "server/Signature.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mirel {
namespace {

TEST(SignatureTest, Md5MatchesKnownDigests) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Signature::Md5Hex(c.text), c.digest) << c.text;
}

TEST(SignatureTest, SigningTextSortsThePairsByKeyAndAppendsTheKey) {
  // The pairs are given as timestamp, appId, paramJsonStr and come out in key order. The signing
  // key is not sorted among them but closes the text as key=k.
  EXPECT_EQ(Signature::SigningText({{"timestamp", "1"}, {"appId", "a"}, {"paramJsonStr", "{}"}}, "k"),
            "appId=a&paramJsonStr={}&timestamp=1&key=k");
}

TEST(SignatureTest, LoginSignatureIsUpperCaseMd5OfTheSortedPairsAndKey) {
  // Digests computed independently of this code (python hashlib) over the same texts.
  EXPECT_EQ(Signature::SignLogin("5f2b8c1e9a7d4b3c8e6f1a2b3c4d5e6f", "1700000000000",
                                 R"({"phone":"13800138000"})", "0a1b2c3d4e5f60718293a4b5c6d7e8f9"),
            "B0212B1BD3E9F2563701A6D9D3E86FF3");
  // The inner JSON's UTF-8 bytes are hashed as they are.
  EXPECT_EQ(Signature::SignLogin("a", "1", R"({"name":"米粒"})", "k"), "A7C485B039CE4B540653DCA8FFBF0B4D");
}

TEST(SignatureTest, AnyChangeOfAPairOrTheKeyChangesTheSignature) {
  const std::string base = Signature::SignLogin("app", "1700000000000", R"({"phone":"1"})", "key");
  // Equal input must give an equal signature, or the differences below would prove nothing. Each
  // of them changes one character of one argument.
  EXPECT_EQ(base, Signature::SignLogin("app", "1700000000000", R"({"phone":"1"})", "key"));
  EXPECT_NE(base, Signature::SignLogin("app", "1700000000001", R"({"phone":"1"})", "key"));
  EXPECT_NE(base, Signature::SignLogin("app", "1700000000000", R"({"phone":"2"})", "key"));
  EXPECT_NE(base, Signature::SignLogin("apq", "1700000000000", R"({"phone":"1"})", "key"));
  EXPECT_NE(base, Signature::SignLogin("app", "1700000000000", R"({"phone":"1"})", "kez"));
}

TEST(SignatureTest, Base64EncodesAndDecodesEveryPaddingLength) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  // One, two and three bytes need two, one and no padding signs; four bytes start the cycle again.
  const Case cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"mirel-portal:mirel-portal-secret", "bWpqEIutoR6goULjHg3nflTdATPjlxNeoF6bSUCoAQM="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Signature::Base64Encode(c.plain), c.encoded);
    EXPECT_EQ(Signature::Base64Decode(c.encoded), std::optional<std::string>(c.plain)) << c.encoded;
  }
  // Covers the two symbols that are neither letters nor digits: / + 8 stand for 63, 62 and 60,
  // whose bits join to 0xFF 0xEF.
  EXPECT_EQ(Signature::Base64Decode("/+8="), std::optional<std::string>("\xff\xef"));
}

TEST(SignatureTest, Base64RefusesMalformedText) {
  // In order: padding missing, too short and too long, text after the padding, a foreign
  // character, padding inside a group, and a trailing newline.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm=v", "Zm9v\n"}) {
    EXPECT_FALSE(Signature::Base64Decode(bad).has_value()) << bad;
  }
}

TEST(SignatureTest, ConstantTimeEqualsComparesWholeContents) {
  EXPECT_TRUE(Signature::ConstantTimeEquals("", ""));
  EXPECT_TRUE(Signature::ConstantTimeEquals("abc", "abc"));
  EXPECT_FALSE(Signature::ConstantTimeEquals("abc", "abd"));
  EXPECT_FALSE(Signature::ConstantTimeEquals("abc", "ab"));
  EXPECT_FALSE(Signature::ConstantTimeEquals("ab", "abc"));
  // The length 3 keeps the zero byte and the b. A comparison that stopped at the zero would see
  // "a" twice and report equality.
  EXPECT_FALSE(Signature::ConstantTimeEquals(std::string("a\0b", 3), "a"));
}

TEST(SignatureTest, RandomDigitsAreDecimalOfTheAskedLengthAndVary) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string code = Signature::RandomDigits(6);
    // The size check catches lost leading zeros: 42 has to come out as 000042.
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    seen.insert(code);
  }
  EXPECT_GT(seen.size(), 15u);  // 20 draws from a million codes practically never repeat
}

}  // namespace
}  // namespace mirel
