/*
 * Checks the parser that turns a line-based text script into a list of commands for gestures,
 * waits, keys, captures and host messages. Each command records its operation, its arguments and
 * the line it came from. Parsing is all or nothing: the first bad line yields an error of the form
 * file:line: reason and no commands. Load reports an unreadable file through the same kind of
 * result.
 */
#include "platform/input/GestureScript.h"

#include <gtest/gtest.h>

#include <string>

namespace mirel {
namespace {

TEST(GestureScriptTest, ParsesEveryCommandWithItsArguments) {
  // These are 18 script lines; the opening comment and the blank line yield nothing, which leaves
  // the 16 commands expected below.
  const char* text =
      "# a demo\n"
      "wait 0.5\n"
      "frames 3   # three frames\n"
      "down 100 200.5\n"
      "move -40 +10 over 0.2\n"
      "move 5 5\n"
      "up\n"
      "tap\n"
      "tap 540 1170\n"
      "\n"
      "swipe left\n"
      "swipe down 3\n"
      "hold 1.5\n"
      "key Return\n"
      "back\n"
      "dump home-1\n"
      "screenshot detail_page.v2\n"
      "host Login \"{\\\"user\\\": \\\"张三\\\"}\" second\n";
  auto r = GestureScript::Parse(text, "demo.txt");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.commands.size(), 16u);
  const auto& c = r.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Wait);
  EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].op, ScriptOp::Frames);
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].op, ScriptOp::Down);
  EXPECT_EQ(c[2].position, Vec2(100, 200.5f));
  EXPECT_EQ(c[3].op, ScriptOp::Move);
  // Move takes an offset from the current point, not a target, and accepts an explicit plus sign.
  EXPECT_EQ(c[3].delta, Vec2(-40, 10));
  EXPECT_FLOAT_EQ(c[3].seconds, 0.2f);
  // Without "over" the duration is 0.
  EXPECT_FLOAT_EQ(c[4].seconds, 0.0f);
  EXPECT_EQ(c[5].op, ScriptOp::Up);
  EXPECT_EQ(c[6].op, ScriptOp::Tap);
  // A bare tap is told apart from one with coordinates by this flag, so readers should check it
  // before using position.
  EXPECT_FALSE(c[6].hasPosition);
  EXPECT_TRUE(c[7].hasPosition);
  EXPECT_EQ(c[7].position, Vec2(540, 1170));
  EXPECT_EQ(c[8].op, ScriptOp::Swipe);
  EXPECT_EQ(c[8].direction, SwipeDirection::Left);
  // The count defaults to 1 when the script leaves it out.
  EXPECT_EQ(c[8].count, 1);
  EXPECT_EQ(c[9].direction, SwipeDirection::Down);
  EXPECT_EQ(c[9].count, 3);
  EXPECT_EQ(c[9].line, 12);
  EXPECT_EQ(c[10].op, ScriptOp::Hold);
  EXPECT_EQ(c[11].op, ScriptOp::Key);
  EXPECT_EQ(c[11].name, "Return");
  EXPECT_EQ(c[12].op, ScriptOp::Back);
  EXPECT_EQ(c[13].op, ScriptOp::Dump);
  EXPECT_EQ(c[13].name, "home-1");
  EXPECT_EQ(c[14].op, ScriptOp::Screenshot);
  EXPECT_EQ(c[15].op, ScriptOp::Host);
  EXPECT_EQ(c[15].name, "Login");
  ASSERT_EQ(c[15].args.size(), 2u);
  // Inside quotes a backslash before a quote gives a plain quote, and spaces do not split the
  // argument. The unquoted word after it becomes an argument of its own.
  EXPECT_EQ(c[15].args[0], "{\"user\": \"张三\"}");
  EXPECT_EQ(c[15].args[1], "second");
}

TEST(GestureScriptTest, AwaitsTakeTheirConditionAndALimitInSecondsThatDefaultsToThirty) {
  // The quotes keep "Film Detail" together as one name, leaving 60 as the limit.
  auto r = GestureScript::Parse("await idle\nawait idle 4.5\nawait panel MainPanel\nawait panel \"Film Detail\" 60\n", "a.txt");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.commands.size(), 4u);
  const auto& c = r.commands;
  EXPECT_EQ(c[0].op, ScriptOp::AwaitIdle);
  EXPECT_FLOAT_EQ(c[0].seconds, kScriptAwaitSeconds);
  EXPECT_FLOAT_EQ(c[1].seconds, 4.5f);
  EXPECT_EQ(c[2].op, ScriptOp::AwaitPanel);
  EXPECT_EQ(c[2].name, "MainPanel");
  EXPECT_FLOAT_EQ(c[2].seconds, kScriptAwaitSeconds);
  EXPECT_EQ(c[3].name, "Film Detail");
  EXPECT_FLOAT_EQ(c[3].seconds, 60.0f);
  // Pins the default itself, since the checks above compare against the constant and would follow
  // any change to it.
  EXPECT_FLOAT_EQ(kScriptAwaitSeconds, 30.0f);
}

TEST(GestureScriptTest, ErrorsNameTheFileTheLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numbers fail in two stages: "nan" is refused as not being a number, while 1e9 parses and then
  // fails the range check. Names for dump and screenshot may hold neither a slash nor a leading
  // dot. Some expected texts give only the start of the message.
  const Case cases[] = {
      {"jump 3", "s.txt:1: unknown command \"jump\""},
      {"wait\n", "s.txt:1: usage: wait SECONDS"},
      {"\n\nwait soon", "s.txt:3: wait time must be a number, not \"soon\""},
      {"wait -1", "s.txt:1: wait time must be between 0 and 3600 seconds"},
      {"wait 1e9", "s.txt:1: wait time must be between"},
      {"wait nan", "s.txt:1: wait time must be a number"},
      {"frames 2.5", "s.txt:1: frame count must be a whole number"},
      {"down 10", "s.txt:1: usage: down X Y"},
      {"down 10 x", "s.txt:1: Y must be a number, not \"x\""},
      {"move 1 2 during 3", "s.txt:1: usage: move DX DY [over SECONDS]"},
      {"move 1 2 over", "s.txt:1: usage: move DX DY [over SECONDS]"},
      {"up now", "s.txt:1: usage: up"},
      {"tap 5", "s.txt:1: usage: tap [X Y]"},
      {"swipe sideways", "s.txt:1: swipe direction must be left, right, up or down, not \"sideways\""},
      {"swipe left 0", "s.txt:1: swipe count must be a whole number from 1"},
      {"key", "s.txt:1: usage: key NAME"},
      {"dump ../etc/passwd", "s.txt:1: name \"../etc/passwd\" may hold only"},
      {"screenshot .hidden", "s.txt:1: name \".hidden\""},
      {"host", "s.txt:1: usage: host MESSAGE"},
      {"host Login \"unclosed", "s.txt:1: unterminated quoted argument"},
      {"wait 1\nwait 2\nfly", "s.txt:3: unknown command \"fly\""},
      {"await", "s.txt:1: usage: await idle [SECONDS] | await panel NAME [SECONDS]"},
      {"await network", "s.txt:1: await must be followed by idle or panel, not \"network\""},
      {"await idle soon", "s.txt:1: await limit must be a number, not \"soon\""},
      {"await idle 5 more", "s.txt:1: usage: await idle [SECONDS]"},
      {"await panel", "s.txt:1: usage: await panel NAME [SECONDS]"},
      {"await panel Home -2", "s.txt:1: await limit must be between 0 and 3600 seconds"},
  };
  for (const auto& c : cases) {
    auto r = GestureScript::Parse(c.text, "s.txt");
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_TRUE(r.commands.empty()) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.text << " gave: " << r.error;
  }
}

TEST(GestureScriptTest, CommentsBlankLinesAndWindowsLineEndsAreIgnored) {
  auto r = GestureScript::Parse("  # only a comment\r\n\r\n\ttap 1 2 # trailing\r\nback\r\n", "w.txt");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].line, 3);
  EXPECT_EQ(r.commands[1].op, ScriptOp::Back);
  // A script without commands is valid, not an error.
  EXPECT_TRUE(GestureScript::Parse("", "empty.txt").ok);
}

TEST(GestureScriptTest, AMissingFileIsAnErrorNamingIt) {
  auto r = GestureScript::Load("/nonexistent/dir/script.txt");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("/nonexistent/dir/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace mirel
