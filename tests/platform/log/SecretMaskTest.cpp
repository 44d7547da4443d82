/*
 * Checks three functions that hide private values in text bound for the log. MaskSecrets goes by
 * parts of member names, MaskIdentity works on one bare value, and MaskIdentityMembers applies the
 * same last-four form to members given by name. JSON that cannot be parsed is replaced by its byte
 * count.
 */
#include "platform/log/SecretMask.h"

#include <gtest/gtest.h>

namespace mirel {

// Matched inside names whatever their case: "key" catches APP_KEY and "token" catches accessToken.
const std::vector<std::string> kSecretWords = {"password", "token", "secret", "key"};

struct MaskCase {
  const char* body;
  const char* logged;
};

TEST(MaskSecrets, HidesSecretMembersAndKeepsTheRest) {
  // Names decide, not values: grant_type=password stays although its value is a listed word, while
  // a null under "token" still becomes "***".
  const MaskCase cases[] = {
      {R"({"phone":"13800000000","password":"hunter2"})", R"({"phone":"13800000000","password":"***"})"},
      // Any case, any part of the name, any depth, any value type; member order is kept.
      {R"({"z":1,"user":{"accessToken":"t","APP_KEY":42,"name":"王"}})",
       R"({"z":1,"user":{"accessToken":"***","APP_KEY":"***","name":"王"}})"},
      {R"([{"secret":{"nested":"x"}},{"ok":true}])", R"([{"secret":"***"},{"ok":true}])"},
      {R"({"token":null})", R"({"token":"***"})"},
      {R"({"a":[1,2]})", R"({"a":[1,2]})"},
      // A form body gets the same treatment per field.
      {"client_id=portal&client_secret=s3cr3t&grant_type=password",
       "client_id=portal&client_secret=***&grant_type=password"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskSecrets(c.body, kSecretWords), c.logged) << c.body;
}

TEST(MaskSecrets, ShowsNothingOfABodyItCannotRead) {
  const std::string broken = R"({"password":"hunter2")";  // cut off: not JSON
  const std::string masked = MaskSecrets(broken, kSecretWords);
  EXPECT_EQ(masked.find("hunter2"), std::string::npos) << masked;
  EXPECT_EQ(masked, "<21 bytes, not shown>");
}

TEST(MaskSecrets, MasksNestingTooDeepToWalkAsAWhole) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += R"({"a":)";
  deep += R"({"password":"hunter2"})";
  for (int i = 0; i < 100; ++i) deep += "}";
  // Only the missing password and the presence of a mask are checked, so the depth at which
  // masking starts may change.
  const std::string masked = MaskSecrets(deep, kSecretWords);
  EXPECT_EQ(masked.find("hunter2"), std::string::npos);
  EXPECT_NE(masked.find("***"), std::string::npos);
}

TEST(MaskSecrets, WithNoWordsChangesNoValue) {
  EXPECT_EQ(MaskSecrets(R"({"token":"t"})", {}), R"({"token":"t"})");
}

TEST(MaskIdentity, KeepsOnlyTheLastFourCharacters) {
  // Eleven characters give seven stars and the last four; with four or fewer nothing is left
  // readable.
  const std::pair<const char*, const char*> cases[] = {
      {"13800138000", "*******8000"}, {"12345", "*2345"}, {"1234", "****"}, {"12", "**"}, {"", ""}};
  for (const auto& [identity, logged] : cases) EXPECT_EQ(MaskIdentity(identity), logged) << identity;
}

TEST(MaskIdentityMembers, MasksTheNamedMembersAndShowsNothingOfAnythingElse) {
  // A number is masked by its digits and comes back as a string, an object becomes "***" and null
  // stays. The same digits under "x" are kept because that name is not listed.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"user":"13800138000"})", R"({"user":"*******8000"})"},
      {R"({"user":13800138000,"x":"13800138000"})", R"({"user":"*******8000","x":"13800138000"})"},
      {R"({"createBy":"13800138000","user":{"id":1}})", R"({"createBy":"*******8000","user":"***"})"},
      {R"({"user":null,"name":"n"})", R"({"user":null,"name":"n"})"},
      {R"({})", R"({})"},
      {R"(["13800138000"])", "<15 bytes, not shown>"},
      {R"({"user":"13800138000")", "<21 bytes, not shown>"},
  };
  for (const auto& [json, logged] : cases) EXPECT_EQ(MaskIdentityMembers(json, {"user", "createBy"}), logged) << json;
}

}  // namespace mirel
