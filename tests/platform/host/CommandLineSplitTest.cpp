/*
 * Checks the splitter that turns one command string into an argument vector. Quotes and
 * backslashes group text into words much as in a shell, while dollar signs, backticks, pipes and
 * redirections stay ordinary characters. A refusal comes back as an error text with an empty argv.
 */
#include "platform/host/CommandLineSplit.h"

#include <gtest/gtest.h>

namespace mirel {
namespace {

TEST(CommandLineSplitTest, SplitsWordsAndKeepsQuotedTextWithoutExpandingAnything) {
  struct Case {
    const char* text;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"xdg-open http://127.0.0.1:9991/", {"xdg-open", "http://127.0.0.1:9991/"}},
      {"  a \t b  ", {"a", "b"}},
      {R"(player "My Film.mp4" --start=0)", {"player", "My Film.mp4", "--start=0"}},
      {"echo 'a \"b\" c'", {"echo", "a \"b\" c"}},
      {R"(echo "it's" a\ b)", {"echo", "it's", "a b"}},
      {R"(echo "")", {"echo", ""}},
      {"echo $HOME `id` a|b >out ;rm", {"echo", "$HOME", "`id`", "a|b", ">out", ";rm"}},
  };
  for (const Case& c : cases) {
    SplitCommand got = SplitCommandLine(c.text);
    EXPECT_TRUE(got.Ok()) << c.text << ": " << got.error;
    EXPECT_EQ(got.argv, c.argv) << c.text;
  }
}

TEST(CommandLineSplitTest, RefusesTextThatIsNotACommand) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "empty"}, {"   ", "empty"}, {"echo \"open", "unclosed double"}, {"echo 'open", "unclosed single"},
      {"echo a\\", "lone backslash"},
  };
  for (const Case& c : cases) {
    SplitCommand got = SplitCommandLine(c.text);
    EXPECT_FALSE(got.Ok()) << c.text;
    EXPECT_NE(got.error.find(c.error), std::string::npos) << c.text << ": " << got.error;
    // No partial result may remain: "echo 'open" must not leave "echo" behind for a caller to run.
    EXPECT_TRUE(got.argv.empty()) << c.text;
  }
}

}  // namespace
}  // namespace mirel
