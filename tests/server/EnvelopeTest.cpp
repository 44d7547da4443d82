/*
 * Checks the JSON wrappers put around replies and the parser that accepts request bodies. The
 * wrappers come in families that differ in the type and value of their success code and in the
 * member holding the text, so each is tested against its own convention. The functions are called
 * directly, with no server or store.
 */
#include "server/Envelope.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(EnvelopeTest, PortalPageCarriesTotalAndRecordsInThatOrder) {
  Json page = envelope::PortalPage(2, Json::array({Json{{"id", 1}}, Json{{"id", 2}}}));
  // Comparing the dumped text instead of the parsed values fixes the member order as well.
  EXPECT_EQ(page.dump(), R"({"code":0,"msg":"success","data":{"totalCount":2,"data":[{"id":1},{"id":2}]}})");
}

TEST(EnvelopeTest, PortalPageWithoutRecordsStillHasAnArray) {
  // Null stands for no records and must come out as an empty array.
  Json page = envelope::PortalPage(0, nullptr);
  EXPECT_TRUE(page["data"]["data"].is_array());
  EXPECT_EQ(page["data"]["totalCount"], 0);
}

TEST(EnvelopeTest, EachFamilyMarksSuccessAndRefusalWithItsOwnMembers) {
  struct Case {
    Json reply;
    std::string code;  // text form of "code"
    const char* textMember;
  };
  const Case cases[] = {
      {envelope::PortalOk(Json::object()), "0", "msg"},
      {envelope::PortalRefusal(RefusalCode::Unauthorized, "no"), "401", "msg"},
      {envelope::MemberOk(Json::object()), "1", "message"},
      {envelope::MemberRefusal("no"), "-1", "message"},
      {envelope::LoginOk(Json::object()), "0", "msg"},
      {envelope::LoginRefusal("no"), "-1", "msg"},
      {envelope::CarouselOk(0, Json::array()), "1", "message"},
      {envelope::CarouselRefusal("no"), "-1", "message"},
  };
  for (const Case& c : cases) {
    const Json& code = c.reply["code"];
    // Dumping a string would keep its quotes, so string codes are unwrapped and numeric ones
    // dumped; both then compare as plain text.
    std::string text = code.is_string() ? code.get<std::string>() : code.dump();
    EXPECT_EQ(text, c.code) << c.reply.dump();
    EXPECT_TRUE(c.reply[c.textMember].is_string()) << c.reply.dump();
  }
  // The carousel family's success code is a number, the member family's a string.
  EXPECT_TRUE(envelope::CarouselOk(0, Json::array())["code"].is_number_integer());
  EXPECT_TRUE(envelope::MemberOk(nullptr)["code"].is_string());
}

TEST(EnvelopeTest, BodyParsingNamesWhatIsWrong) {
  struct Case {
    const char* body;
    const char* error;  // empty when the body is accepted
  };
  const Case cases[] = {
      {"", "empty"},
      {"{\"a\":", "not valid JSON"},
      {"[1,2]", "must be a JSON object"},
      {"\"text\"", "must be a JSON object"},
      {"{\"condition\":{}}", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto parsed = ParseJsonObjectText(c.body, error);
    // An empty expected error marks a body that must be accepted.
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(parsed.has_value()) << c.body;
    } else {
      EXPECT_FALSE(parsed.has_value()) << c.body;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " -> " << error;
    }
  }
}

}  // namespace
}  // namespace mirel
