// Reading LRC files: the rules of the format, what real files hold, and their encodings.
#include "ktv/LrcParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mirel {
namespace {

// A line as the parser gives it: its time, its text and its words as "ms@byte".
struct Entry {
  // Milliseconds with the file's offset already taken off: a tag at 3 s under an offset of 500 is
  // expected as 2500. The result stops at zero, so an offset of 5000 on the same tag gives 0 and
  // not -2000.
  int64_t ms;
  std::string text;
  // Rows without word timing leave this out, and the empty default then requires the parser to
  // give no words for that line.
  std::vector<LrcWord> words = {};
};

// Text for failure messages. Times, texts and words are parallel vectors with one element a line;
// the loop counts the times, so it relies on the other two being at least as long. A line ab at
// 1000 prints as [1000]ab followed by its words, such as 1000@0 and 2000@1.
std::string Show(const LrcLyrics& lyrics) {
  std::string out;
  for (size_t i = 0; i < lyrics.times.size(); ++i) {
    out += "[" + std::to_string(lyrics.times[i]) + "]" + lyrics.texts[i];
    for (const LrcWord& w : lyrics.words[i]) out += " <" + std::to_string(w.ms) + "@" + std::to_string(w.at) + ">";
    out += " | ";
  }
  return out;
}

// An ASSERT that fails in here returns from this helper only, so the calling loop still goes on to
// its next row.
void ExpectLines(const std::string& file, const std::vector<Entry>& expected) {
  const LrcLyrics got = LrcParser::Parse(file);
  // The three lengths are compared before the loop, which keeps the indexing below in range.
  ASSERT_EQ(got.times.size(), expected.size()) << Show(got);
  ASSERT_EQ(got.texts.size(), expected.size());
  ASSERT_EQ(got.words.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got.times[i], expected[i].ms) << Show(got);
    EXPECT_EQ(got.texts[i], expected[i].text) << Show(got);
    // Word positions count UTF-8 bytes, not characters: in 晨光里 the third character starts at byte
    // 6, because the two before it take three bytes each.
    EXPECT_EQ(got.words[i], expected[i].words) << Show(got);
  }
}

// Each row is a whole file parsed on its own, so an offset tag in one row cannot reach another.
// Two colons in a tag have two readings: 01:05:50 is 1 min 5.50 s and gives 65500, while
// 1:02:03.50, with its fraction after a dot, starts with hours and gives 3600 + 120 + 3.5 s, that
// is 3723500.
TEST(LrcParser, TakesEveryFormOfLineApartAsTheTableSays) {
  struct Row {
    const char* what;
    std::string file;
    // Ordered by time, with equal times kept in file order. A line with two leading tags gives two
    // entries, and its words move by the distance between the tags: with tags at 1 s and 11 s,
    // words at 1000 and 2000 become 11000 and 12000 in the second entry. A word time that goes
    // back is raised to the one before it, so 5000 then 4000 is expected as 5000 twice.
    std::vector<Entry> expected;
  } rows[] = {
      {"one tag", "[00:12.50]Hello", {{12500, "Hello"}}},
      {"several tags, sorted", "[01:02.00][02:03.00]La", {{62000, "La"}, {123000, "La"}}},
      {"information tags add nothing", "[ti:Song]\n[ar:Singer]\n[al:Album]\n[by:me]\n[offset:0]\n[length: 03:20]", {}},
      {"letters al and by inside a lyric", "[00:20.00]by the sea\n[00:21.00]all night",
       {{20000, "by the sea"}, {21000, "all night"}}},
      {"a lyric that mentions a tag is a lyric", "[00:22.00]written [by: me]\n[00:23.00][ti:x] is a title",
       {{22000, "written [by: me]"}, {23000, "[ti:x] is a title"}}},
      {"only a time tag", "[00:30.00]", {{30000, ""}}},
      {"equal times keep file order", "[00:05.00]A\n[00:05.00]B\n[00:01.00]C", {{1000, "C"}, {5000, "A"}, {5000, "B"}}},
      {"minutes above 59", "[75:00.00]long", {{4500000, "long"}}},
      // Brackets in the text stay text.
      {"brackets in the text", "[00:10.00]Hello [world]\n[00:11.00]a]b\n[00:12.00]array[0] is empty",
       {{10000, "Hello [world]"}, {11000, "a]b"}, {12000, "array[0] is empty"}}},
      {"a non-time tag after the time tags is text", "[00:01.00][chorus] la", {{1000, "[chorus] la"}}},
      // Line ends.
      {"CR LF line ends", "[00:01.00]a\r\n[00:02.00]b\r\n", {{1000, "a"}, {2000, "b"}}},
      {"lone CR line ends", "[00:01.00]a\r[00:02.00]b\r[00:03.00]c", {{1000, "a"}, {2000, "b"}, {3000, "c"}}},
      {"every line end mixed", "[00:01]a\n[00:02]b\r[00:03]c\r\n[00:04]d\n\r[00:05]e",
       {{1000, "a"}, {2000, "b"}, {3000, "c"}, {4000, "d"}, {5000, "e"}}},
      // The time forms.
      {"mm:ss", "[01:05]x", {{65000, "x"}}},
      {"tenths, hundredths, thousandths", "[00:01.5]a\n[00:02.25]b\n[00:03.125]c\n[00:04.06]d",
       {{1500, "a"}, {2250, "b"}, {3125, "c"}, {4060, "d"}}},
      {"digits past the thousandths dropped", "[00:01.23456]a", {{1234, "a"}}},
      {"hundredths after a colon", "[01:05:50]x\n[00:02:07]y", {{2070, "y"}, {65500, "x"}}},
      {"hours", "[1:02:03.50]x\n[0:00:04.00]y", {{4000, "y"}, {3723500, "x"}}},
      {"white space in a tag", "[ 00:03.5 ]spaced", {{3500, "spaced"}}},
      {"negatives, exponents and other numbers refused",
       "[-00:05.00]neg\n[00:-5]neg\n[00:1e1]exp\n[+00:01]sign\n[00:01.]dot\n[0x1:00]hex\n[00:123]wide\n[00:xx]bad\n"
       "[12]num\n[:5]no\n[1:2:3:4]four\n[00:02]ok",
       {{2000, "ok"}}},
      // What is not a lyric line.
      {"blank and comment lines, tags in them", "\n# made by [00:09.00] hand\n   \n[00:01]a\n\nnote [00:07]x\n",
       {{1000, "a"}}},
      {"lines starting with a tag that is no time", "[ab:cd]no\n[chorus][00:04.00]no\n[00:02]ok", {{2000, "ok"}}},
      {"a lyric of digits", "[00:04]2024", {{4000, "2024"}}},
      {"no tags at all", "just words\nmore words", {}},
      {"unterminated tag", "[00:01.00", {}},
      {"leading and trailing white space", "  \t[00:01.00]a b  \t", {{1000, "a b"}}},
      // The offset.
      {"positive offset shows lines earlier", "[offset:500]\n[00:03.00]x", {{2500, "x"}}},
      {"negative offset shows them later", "[offset:-1000]\n[00:03.00]x", {{4000, "x"}}},
      {"an offset never makes a time negative", "[offset:5000]\n[00:03.00]x", {{0, "x"}}},
      // Word timing.
      {"angle-bracket word tags", "[00:01.00]<00:01.00>Hel<00:01.50>lo <00:02.00>world<00:02.80>",
       {{1000, "Hello world", {{1000, 0}, {1500, 3}, {2000, 6}, {2800, 11}}}}},
      {"time tags inside the line", "[00:05.00]hello [00:06.00]world", {{5000, "hello world", {{5000, 0}, {6000, 6}}}}},
      {"Chinese words", "[00:10.00]<00:10.00>晨光<00:11.00>里",
       {{10000, "晨光里", {{10000, 0}, {11000, 6}}}}},
      {"a word time that goes back is raised", "[00:05.00]a<00:04.00>b<00:06.00>c<00:05.50>d",
       {{5000, "abcd", {{5000, 0}, {5000, 1}, {6000, 2}, {6000, 3}}}}},
      {"angle brackets that are no time stay text", "[00:01.00]a <b> c", {{1000, "a <b> c"}}},
      {"words move with each leading tag", "[00:01.00][00:11.00]<00:01.00>a<00:02.00>b",
       {{1000, "ab", {{1000, 0}, {2000, 1}}}, {11000, "ab", {{11000, 0}, {12000, 1}}}}},
      {"an offset moves the words too", "[offset:1000]\n[00:05.00]a<00:06.00>b", {{4000, "ab", {{4000, 0}, {5000, 1}}}}},
  };
  for (const Row& row : rows) {
    // All rows fail on the same lines of ExpectLines, so the trace is what tells which row it was.
    SCOPED_TRACE(row.what);
    ExpectLines(row.file, row.expected);
  }
}

TEST(LrcParser, KeepsTitlesAndTheOffsetOfTheInformationTags) {
  // The offset may carry a plus sign, although a time tag with a sign is refused.
  LrcLyrics lyrics = LrcParser::Parse("[ti:夏日]\n[ar:林]\n[offset:+250]\n[00:01]a");
  // The song title and the singer share one list, in the order of their tags here.
  EXPECT_EQ(lyrics.titles, (std::vector<std::string>{"夏日", "林"}));
  EXPECT_EQ(lyrics.offsetMs, 250);
}

TEST(LrcParser, SkipsLinesLongerThanTheLimitAndKeepsTheRest) {
  // The tag adds 7 bytes to a text of exactly the limit, so the middle line is just over it. The
  // short lines on both sides show that parsing picks up again at the next line end.
  const std::string file = "[00:01]a\n[00:02]" + std::string(LrcParser::kMaxLineBytes, 'x') + "\n[00:03]c";
  const LrcLyrics lyrics = LrcParser::Parse(file);
  EXPECT_EQ(lyrics.texts, (std::vector<std::string>{"a", "c"}));
  // The dropped line is counted, so a caller can tell that the lyrics are incomplete.
  EXPECT_EQ(lyrics.longLinesSkipped, 1u);
}

TEST(LrcParser, DecodesByTheReadingWithFewerErrorsAlwaysToValidUtf8) {
  struct Row {
    const char* what;
    // Raw bytes as a file would hold them. The UTF-16 row passes its length of 8 because its text
    // contains zero bytes, at which a plain C string would end.
    std::string bytes;
    std::string text;  // "" : only its first and last bytes are checked
  } rows[] = {
      {"plain UTF-8", "[00:01]你好", "[00:01]你好"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[00:01]你好", "[00:01]你好"},
      {"GB18030", "[00:01]\xC4\xE3\xBA\xC3", "[00:01]你好"},
      {"UTF-16LE with its mark", std::string("\xFF\xFE[\0a\0]\0", 8), "[a]"},
      {"UTF-8 with one stray byte stays UTF-8",
       "[00:01]晨光里的歌\n[00:02]我们一起\xB0唱\n[00:03]风筝线", "[00:01]晨光里的歌\n[00:02]我们一起\xEF\xBF\xBD唱\n[00:03]风筝线"},
      {"UTF-8 cut inside a character", "[00:01]你好\xE5\xA5", "[00:01]你好\xEF\xBF\xBD"},
      {"GB18030 with one stray byte stays GB18030", "[00:01]\xC4\xE3\xBA\xC3\xFF\xC4\xE3", "[00:01]你好\xEF\xBF\xBD你"},
      {"bytes no encoding takes", "[00:01]\xFF\xFFok", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string text = LrcParser::DecodeText(row.bytes);
    // Holds for each row, broken input included: a byte that fits no character comes out as U+FFFD
    // (EF BF BD) and the text around it is kept.
    EXPECT_TRUE(LrcParser::IsValidUtf8(text));
    // An empty expectation means that the exact replacement of the bad bytes is left open; only
    // the ASCII on both sides of them has to survive.
    if (!row.text.empty()) {
      EXPECT_EQ(text, row.text);
    } else {
      EXPECT_TRUE(text.starts_with("[00:01]")) << text;
      EXPECT_TRUE(text.ends_with("ok")) << text;
    }
  }
  // The GB18030 file gives the same lines as its UTF-8 twin.
  EXPECT_EQ(LrcParser::Parse(LrcParser::DecodeText("[00:01]\xC4\xE3\xBA\xC3")).texts, (std::vector<std::string>{"你好"}));
}

}  // namespace
}  // namespace mirel
