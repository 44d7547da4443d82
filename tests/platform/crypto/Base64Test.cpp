// Base64 as the portal, the avatar packages and the content server use it.

#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mirel {
namespace {

TEST(Base64, EncodesAndDecodesEveryRemainderLengthAndEveryByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},  {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"mirel-portal:mirel-portal-secret", "bWlyZWwtcG9ydGFsOm1pcmVsLXBvcnRhbC1zZWNyZXQ="},
      {std::string("\xff\xef\x00", 3), "/+8A"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
    EXPECT_EQ(Base64Decode(encoded, Base64Padding::Optional), std::optional<std::string>(plain)) << encoded;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Base64Decode(Base64Encode(all)), std::optional<std::string>(all));
}

TEST(Base64, RequiredPaddingRefusesWhatOptionalPaddingAccepts) {
  struct Case {
    const char* text;
    std::optional<std::string> required, optional;
  };
  const Case cases[] = {
      {"Zm8", std::nullopt, "fo"},             // padding left out
      {"Zg", std::nullopt, "f"},
      {"Zm8=Zm8=", std::nullopt, std::nullopt},  // data after padding
      {"Z===", std::nullopt, std::nullopt},      // one character cannot end a text
      {"Zm9v!A==", std::nullopt, std::nullopt},  // outside the alphabet
      {"Zm 9v", std::nullopt, std::nullopt},
      {"Zg===", std::nullopt, "f"},             // padding beyond a group
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base64Decode(c.text), c.required) << c.text;
    EXPECT_EQ(Base64Decode(c.text, Base64Padding::Optional), c.optional) << c.text;
  }
}

}  // namespace
}  // namespace mirel
