// Request signing: the signature's known answer, the signed body's shape and the timestamp.

#include "services/SignHandler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/time/WallClock.h"
#include "server/Signature.h"

namespace mirel {
namespace {

// The app id and key are static settings that some tests replace, and the time comes from a clock
// the tests set by hand.
class SignHandlerTest : public ::testing::Test {
 protected:
  // Puts the settings back even after a failed check, so the next test signs with the defaults
  // again.
  void TearDown() override {
    SignHandler::appid = saved_appid_;
    SignHandler::key = saved_key_;
  }
  // Copied when the fixture is constructed, before a test body can change them.
  std::string saved_appid_ = SignHandler::appid, saved_key_ = SignHandler::key;
  ManualWallClock clock_;
  // Declared after clock_ and therefore destroyed before it: the clock in use is withdrawn while
  // it still exists.
  WallClock::Scoped fixedClock_{clock_};
};

TEST_F(SignHandlerTest, SignatureWithAFixedTimestampMatchesTheValueComputedByHand) {
  // MD5 of "appId=5f2b…&paramJsonStr={"phone":"13800138000"}&timestamp=1700000000000&key=0a1b…",
  // upper case, worked out separately from the code under test.
  EXPECT_EQ(SignHandler::Sign(R"({"phone":"13800138000"})", "1700000000000"), "B0212B1BD3E9F2563701A6D9D3E86FF3");
  // Non-ASCII text is signed as its UTF-8 bytes; other settings go into the text as given.
  SignHandler::appid = "A";
  SignHandler::key = "K";
  // The signed text here is appId=A&paramJsonStr={"name":"米粒"}&timestamp=1&key=K.
  EXPECT_EQ(SignHandler::Sign(R"({"name":"米粒"})", "1"), "9CCC8EDC9503750A052C84F3360B5E10");
}

TEST_F(SignHandlerTest, SignatureAgreesWithTheContentServersCheck) {
  const std::string inner = R"({"phone":"13800138000","name":"mirel","smsCode":"123456"})";
  // Compares two implementations, the portal's and the server's. A change to the signed text on
  // one side alone would make logins fail, and fails here first.
  EXPECT_EQ(SignHandler::Sign(inner, "1700000000123"),
            Signature::SignLogin(SignHandler::appid, "1700000000123", inner, SignHandler::key));
}

TEST_F(SignHandlerTest, SameInputsGiveTheSameSignatureAndAnyChangeGivesAnother) {
  const std::string inner = R"({"phone":"13800138000"})";
  // The reference value; each check below changes one input, the timestamp, the body or the key,
  // and leaves the others.
  const std::string sign = SignHandler::Sign(inner, "1700000000000");
  EXPECT_EQ(SignHandler::Sign(inner, "1700000000000"), sign);
  EXPECT_NE(SignHandler::Sign(inner, "1700000000001"), sign);
  EXPECT_NE(SignHandler::Sign(R"({"phone":"13800138001"})", "1700000000000"), sign);
  SignHandler::key = "0a1b2c3d4e5f60718293a4b5c6d7e8f8";
  EXPECT_NE(SignHandler::Sign(inner, "1700000000000"), sign);
}

TEST_F(SignHandlerTest, SignedBodyCarriesTheInnerJsonAsAStringWithMembersInOrder) {
  const std::string inner = R"({"phone":"13800138000","name":"mirel"})";
  const std::string text = SignHandler::AddSignData(inner, "1700000000000");
  // ordered_json keeps the members as written; plain json sorts them by name and would hide a
  // change of order.
  const auto body = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (const auto& [name, value] : body.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"paramJsonStr", "sign", "timestamp", "appId"}));
  ASSERT_TRUE(body["paramJsonStr"].is_string()) << text;
  // The inner JSON travels as an escaped string, so the receiver gets exactly the characters that
  // were signed.
  EXPECT_EQ(body["paramJsonStr"], inner);
  EXPECT_EQ(body["sign"], SignHandler::Sign(inner, "1700000000000"));
  EXPECT_EQ(body["timestamp"], "1700000000000");
  EXPECT_EQ(body["appId"], SignHandler::appid);
  // The key is mixed in, never sent.
  EXPECT_EQ(text.find(SignHandler::key), std::string::npos);
}

TEST_F(SignHandlerTest, TimestampIsMillisecondsSinceTheEpochRoundedToTheNearest) {
  using namespace std::chrono;
  struct Case {
    system_clock::duration sinceEpoch;
    std::string expected;
  };
  // 400 microseconds over a full millisecond round down and 600 round up, which truncation would
  // not do.
  const Case cases[] = {
      {milliseconds(1700000000000), "1700000000000"},
      {milliseconds(1700000000000) + microseconds(400), "1700000000000"},
      {milliseconds(1700000000000) + microseconds(600), "1700000000001"},
      {system_clock::duration::zero(), "0"},
  };
  for (const Case& c : cases) {
    clock_.Set(system_clock::time_point(c.sinceEpoch));
    EXPECT_EQ(SignHandler::GetTimestamp(), c.expected);
  }
  // AddSignData without a timestamp stamps the body with the clock's.
  clock_.Set(system_clock::time_point(milliseconds(42)));
  // 42 milliseconds after the epoch gives the text "42", without padding.
  EXPECT_EQ(nlohmann::json::parse(SignHandler::AddSignData("{}"))["timestamp"], "42");
}

TEST_F(SignHandlerTest, Md5IsLowerCaseHexOfTheBytes) {
  // The empty text is a valid input with a digest of its own.
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(SignHandler::GenerateMD5(text), digest) << text;
}

TEST_F(SignHandlerTest, KeyFormIsThirtyTwoLowerCaseHexCharacters) {
  EXPECT_TRUE(SignHandler::IsKeyForm(SignHandler::appid));
  EXPECT_TRUE(SignHandler::IsKeyForm(SignHandler::key));
  // In turn: empty, 31 characters, upper case, a g at the end, and 33 characters.
  for (const char* bad : {"", "0a1b2c3d4e5f60718293a4b5c6d7e8f", "0A1B2C3D4E5F60718293A4B5C6D7E8F9",
                          "0a1b2c3d4e5f60718293a4b5c6d7e8fg", "0a1b2c3d4e5f60718293a4b5c6d7e8f90"}) {
    EXPECT_FALSE(SignHandler::IsKeyForm(bad)) << bad;
  }
}

}  // namespace
}  // namespace mirel
