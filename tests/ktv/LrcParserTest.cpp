// Reading LRC files: the rules of the format, what real files hold, and their encodings.
#include "ktv/LrcParser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mirel {
namespace {

using Entries = std::vector<std::pair<float, std::string>>;

// Pairs times[i] with texts[i], so the lyrics must hold a text for every time; the loop is bounded
// by the times alone.
Entries EntriesOf(const LrcLyrics& lyrics) {
  Entries out;
  for (size_t i = 0; i < lyrics.times.size(); ++i) out.emplace_back(lyrics.times[i], lyrics.texts[i]);
  return out;
}

// Used only as the text of a failed check: the entry {12.5, "Hello"} prints as "[12.500000]Hello
// ".
std::string Show(const Entries& entries) {
  std::string out;
  for (const auto& [t, s] : entries) out += "[" + std::to_string(t) + "]" + s + " ";
  return out;
}

// Expected times are in seconds with the offset tag already applied: [01:02.00] is 1 * 60 + 2 =
// 62, and an offset of 500 ms turns 3.00 into 2.5. An offset of 5000 would give -2, which is held
// at 0. An empty expected list means the text must yield no lines at all.
TEST(LrcParser, TakesEveryFormOfLineApartAsTheTableSays) {
  struct Row {
    const char* what;
    std::string text;
    Entries expected;
  } rows[] = {
      {"one tag", "[00:12.50]Hello", {{12.5f, "Hello"}}},
      {"several tags, sorted", "[01:02.00][02:03.00]La", {{62, "La"}, {123, "La"}}},
      {"information tags add nothing", "[ti:Song]\n[ar:Singer]\n[al:Album]\n[by:me]\n[offset:0]", {}},
      {"letters al and by inside a lyric", "[00:20.00]by the sea\n[00:21.00]all night", {{20, "by the sea"}, {21, "all night"}}},
      {"only a time tag", "[00:30.00]", {{30, ""}}},
      {"equal times keep file order", "[00:05.00]A\n[00:05.00]B\n[00:01.00]C", {{1, "C"}, {5, "A"}, {5, "B"}}},
      {"CR LF line ends", "[00:01.00]a\r\n[00:02.00]b\r\n", {{1, "a"}, {2, "b"}}},
      {"three-digit fraction", "[00:12.345]x", {{12.345f, "x"}}},
      {"minutes and seconds only", "[01:05]x", {{65, "x"}}},
      {"hundredths piece ignored", "[01:05:50]x", {{65, "x"}}},
      {"blank and comment lines", "\n# made by hand\n   \n[00:01]a\n\n", {{1, "a"}}},
      {"lines that cannot be taken apart are skipped", "[00:xx]bad\n[12]num\n[:5]no\n[ab:cd]no\n[00:02]ok\n[-1:00]neg",
       {{2, "ok"}}},
      {"a lyric of digits", "[00:04]2024", {{4, "2024"}}},
      {"white space in a tag", "[ 00:03.5 ]spaced", {{3.5f, "spaced"}}},
      {"no tags at all", "just words\nmore words", {}},
      {"unterminated tag", "[00:01.00", {}},
      {"positive offset shows lines earlier", "[offset:500]\n[00:03.00]x", {{2.5f, "x"}}},
      {"negative offset shows them later", "[offset:-1000]\n[00:03.00]x", {{4, "x"}}},
      {"an offset never makes a time negative", "[offset:5000]\n[00:03.00]x", {{0, "x"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Entries got = EntriesOf(LrcParser::Parse(row.text));
    // Must stop the test on a mismatch, because the loop below indexes row.expected by the size of
    // got and would run past its end if the parser returned extra lines.
    ASSERT_EQ(got.size(), row.expected.size()) << Show(got);
    for (size_t i = 0; i < got.size(); ++i) {
      // Compared with a tolerance because a fraction such as 12.345 has no exact float value.
      EXPECT_NEAR(got[i].first, row.expected[i].first, 1e-3) << Show(got);
      EXPECT_EQ(got[i].second, row.expected[i].second) << Show(got);
    }
  }
}

// Titles come back in the order of their tags, and the offset is kept as signed milliseconds, here
// with an explicit plus sign.
TEST(LrcParser, KeepsTitlesAndTheOffsetOfTheInformationTags) {
  LrcLyrics lyrics = LrcParser::Parse("[ti:夏日]\n[ar:林]\n[offset:+250]\n[00:01]a");
  EXPECT_EQ(lyrics.titles, (std::vector<std::string>{"夏日", "林"}));
  EXPECT_EQ(lyrics.offsetMs, 250);
}

TEST(LrcParser, DecodesUtf8WithAMarkGb18030AndUtf16AlwaysToValidUtf8) {
  struct Row {
    const char* what;
    // Held as std::string because UTF-16 text contains zero bytes: that row passes its length of
    // 8, or the string would end at the first zero, after three bytes.
    std::string bytes;
    // Empty when no exact result is fixed; such a row is checked only for valid UTF-8 and for its
    // two ends.
    std::string text;
  } rows[] = {
      {"plain UTF-8", "[00:01]你好", "[00:01]你好"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[00:01]你好", "[00:01]你好"},
      {"GB18030", "[00:01]\xC4\xE3\xBA\xC3", "[00:01]你好"},
      {"UTF-16LE with its mark", std::string("\xFF\xFE[\0a\0]\0", 8), "[a]"},
      {"bytes no encoding takes", "[00:01]\xFF\xFFok", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string text = LrcParser::DecodeText(row.bytes);
    EXPECT_TRUE(LrcParser::IsValidUtf8(text));
    if (!std::string(row.text).empty()) {
      EXPECT_EQ(text, row.text);
    } else {
      // What replaces the two undecodable bytes is left open, but the ASCII text on both sides
      // must survive.
      EXPECT_TRUE(text.starts_with("[00:01]")) << text;
      EXPECT_TRUE(text.ends_with("ok")) << text;
    }
  }
  // The GB18030 file gives the same lines as its UTF-8 twin.
  EXPECT_EQ(LrcParser::Parse(LrcParser::DecodeText("[00:01]\xC4\xE3\xBA\xC3")).texts,
            (std::vector<std::string>{"你好"}));
}

}  // namespace
}  // namespace mirel
