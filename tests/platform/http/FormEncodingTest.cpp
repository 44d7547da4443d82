/*
 * Checks that form fields turn into a URL-encoded form body, first one component at a time, then
 * as whole field lists joined by = and &.
 */
#include "platform/http/FormEncoding.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(FormEncodingTest, EscapesEachComponentForAFormBody) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // A space becomes +, so a literal + has to be written %2B to stay distinct. Text outside ASCII
  // is escaped byte by byte: 中 is three UTF-8 bytes and gives three escapes.
  for (Case c : {Case{"abcXYZ019", "abcXYZ019"}, Case{"*-._", "*-._"}, Case{"a b", "a+b"},
                 Case{"a+b", "a%2Bb"}, Case{"a&b=c", "a%26b%3Dc"}, Case{"%", "%25"},
                 Case{"~/?#", "%7E%2F%3F%23"}, Case{"\n", "%0A"}, Case{"中", "%E4%B8%AD"},
                 Case{"", ""}}) {
    EXPECT_EQ(FormEncoding::EscapeComponent(c.text), c.encoded) << c.text;
  }
}

TEST(FormEncodingTest, JoinsFieldsInOrderKeepingRepeatsAndEmptyValues) {
  EXPECT_EQ(FormEncoding::Encode({{"userId", "42"}, {"name", "张 三"}, {"tag", "a"}, {"tag", "b"},
                                  {"empty", ""}}),
            "userId=42&name=%E5%BC%A0+%E4%B8%89&tag=a&tag=b&empty=");
  EXPECT_EQ(FormEncoding::Encode({}), "");
}

}  // namespace
}  // namespace mirel
