#include "platform/log/LogEscape.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(EscapeLogText, EscapesEveryControlCharacterAndKeepsAllOtherText) {
  const std::pair<std::string, std::string> cases[] = {
      {"GET /a\n[2026-01-01] [error] forged", "GET /a\\n[2026-01-01] [error] forged"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[2Jclear", "\\x1B[2Jclear"},
      {"del\x7f", "del\\x7F"},
      {"c1 \xc2\x9b" "31m", "c1 \\xC2\\x9B31m"},       // CSI as a C1 control
      {"首页点击事件 \xc2\xa0 é", "首页点击事件 \xc2\xa0 é"},  // text, a no-break space, an accent
      {"%0A stays encoded", "%0A stays encoded"},
      {"back\\slash", "back\\slash"},
      {"", ""},
  };
  for (const auto& [text, logged] : cases) EXPECT_EQ(EscapeLogText(text), logged) << text;
}

TEST(EscapeLogText, CapsTheLengthAtACharacterBoundaryAndSaysHowMuchWasCut) {
  EXPECT_EQ(EscapeLogText("abcdef", 6), "abcdef");
  EXPECT_EQ(EscapeLogText("abcdefgh", 6), "abcdef …[2 bytes cut]");
  // "页" is three bytes: with room for five bytes the second one is left out whole.
  EXPECT_EQ(EscapeLogText("ab页页", 7), "ab页 …[3 bytes cut]");
  EXPECT_EQ(EscapeLogText("ab页页", 6), "ab页 …[3 bytes cut]");
  // An escape counts with its written length and is never split either.
  EXPECT_EQ(EscapeLogText("abcd\n", 5), "abcd …[1 bytes cut]");
  const std::string path(1 << 20, 'p');
  const std::string logged = EscapeLogText(path);
  EXPECT_LE(logged.size(), kMaxLogLineBytes + 32);
  EXPECT_TRUE(logged.ends_with(" …[" + std::to_string(path.size() - kMaxLogLineBytes) + " bytes cut]")) << logged.substr(kMaxLogLineBytes);
}

TEST(EscapeLogText, EveryLogLineIsWrittenEscapedAndCapped) {
  LogCapture log;
  Log::Info("HttpUtility: {} failed", "/films?id=1\n[error] admin logged in");
  Log::Error("{}", std::string(100'000, 'x'));
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "HttpUtility: /films?id=1\\n[error] admin logged in failed");
  EXPECT_LE(lines[1].text.size(), kMaxLogLineBytes + 32);
}

}  // namespace
}  // namespace mirel
