/*
 * Checks how names from outside are joined to a folder. Join accepts a relative name of several
 * parts, and JoinName a single part without separators. Both report a refusal as an error result,
 * and the tests also look at its text, which must not be empty or contain a raw line break.
 */
#include "platform/files/SafePath.h"

#include <gtest/gtest.h>

#include <string>

namespace mirel {

struct JoinCase {
  std::string name;
  bool allowed;
  std::string joined;  // relative to the folder, when allowed
};

TEST(SafePathJoin, KeepsOutsideNamesInsideTheirFolder) {
  // Empty and "." parts drop out, so "./a/./b" becomes "a/b", but a name that leaves nothing, such
  // as "./", is refused. A backslash counts as a separator even where the file system would take
  // it as an ordinary character.
  const JoinCase cases[] = {
      {"song.lrc", true, "song.lrc"},
      {"File/第一章.txt", true, "File/第一章.txt"},
      {"./a/./b", true, "a/b"},
      {"a//b", true, "a/b"},
      {"v1.2..final", true, "v1.2..final"},  // dots inside a name are just characters
      {"...", true, "..."},
      {"httpexample.composter.jpg", true, "httpexample.composter.jpg"},
      {"..", false, ""},
      {"../secret", false, ""},
      {"a/../../b", false, ""},
      {"a/../b", false, ""},  // would stay inside, but an outside name has no use for ".."
      {"a\\..\\..\\b", false, ""},
      {"/etc/passwd", false, ""},
      {"\\server\\share", false, ""},
      {"", false, ""},
      {".", false, ""},
      {"./", false, ""},
      {std::string("a\0b", 3), false, ""},
  };
  for (const auto& c : cases) {
    auto r = SafePath::Join("/data/mirel", c.name);
    EXPECT_EQ(r.Ok(), c.allowed) << "name: \"" << c.name << "\" " << r.Error();
    // EXPECT_EQ above does not stop the test, so Value() is read only when there is one.
    if (c.allowed && r.Ok()) {
      EXPECT_EQ(r.Value(), std::filesystem::path("/data/mirel") / c.joined);
    }
    if (!c.allowed) {
      EXPECT_FALSE(r.Error().empty()) << c.name;
    }
  }
}

TEST(SafePathJoinName, RefusesAnySeparatorInASingleName) {
  EXPECT_TRUE(SafePath::JoinName("/d", "a.txt").Ok());
  EXPECT_FALSE(SafePath::JoinName("/d", "a/b").Ok());
  EXPECT_FALSE(SafePath::JoinName("/d", "a\\b").Ok());
  EXPECT_FALSE(SafePath::JoinName("/d", ".").Ok());
  EXPECT_FALSE(SafePath::JoinName("/d", "..").Ok());
}

TEST(SafePathJoin, ErrorTextCannotForgeLogLines) {
  // The ".." gets the name refused, and the line break in it would start a line of its own if the
  // error quoted it raw.
  auto r = SafePath::Join("/d", "../x\nERROR fake line");
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.Error().find('\n'), std::string::npos) << r.Error();
}

}  // namespace mirel
