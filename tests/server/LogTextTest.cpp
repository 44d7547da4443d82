/*
 * Checks that LogText keeps text on one log line: control bytes become \x escapes, backslashes are
 * doubled so that an escape stays unambiguous, UTF-8 passes unchanged, and long text is cut.
 */
#include "server/LogText.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(LogTextTest, ControlCharactersAreEscapedAndLongTextIsCut) {
  struct Case {
    std::string in;
    // With max 4, ten letters keep the first four and the note gives the full size of 10.
    size_t max;
    std::string out;
  };
  const Case cases[] = {
      {"/api/films/1", 256, "/api/films/1"},
      {"/a\nINFO fake", 256, "/a\\x0aINFO fake"},
      {"/a\r\x1b[31m\x7f", 256, "/a\\x0d\\x1b[31m\\x7f"},
      {"back\\x0a", 256, "back\\\\x0a"},
      {"/路径", 256, "/路径"},
      {std::string(10, 'a'), 4, "aaaa... (10 bytes)"},
      {"", 4, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LogText(c.in, c.max), c.out) << c.in;
}

}  // namespace
}  // namespace mirel
