#pragma once
// Reading an LRC lyric file: its bytes into UTF-8 text, the text into timed lines.
//
//   LrcLyrics lyrics = LrcParser::Parse(LrcParser::DecodeText(bytes));
//   // lyrics.times[i] milliseconds, lyrics.texts[i] the line, lyrics.words[i] its word times
//
// Lines end at CR LF, LF or a lone CR, mixed in one file as they come. Leading spaces and tabs
// and trailing white space of a line are not part of it.
//
// A lyric line starts with one or more time tags in a row ("[01:02.50][02:03.00]La"); the rest
// of the line is its text, square brackets included ("[00:10.00]array[0] is empty"). Every
// leading tag gives one entry with that text. Time tags take these forms (white space inside
// the brackets allowed): mm:ss, mm:ss.x, mm:ss.xx, mm:ss.xxx (further digits are dropped),
// mm:ss:xx (the piece after the second colon is the fraction, as after a dot) and h:mm:ss.xx.
// Minutes may pass 59. Signs, exponents and any other number are not time tags.
//
// An information tag is a whole line of the form "[key:value]" with a key of letters; "ti",
// "ar", "al" and "by" (case-sensitive) keep a non-numeric value as a title, and "offset" (whole
// milliseconds, a sign allowed) moves every time: a positive offset shows the lines earlier,
// never before 0. Other keys ("[length:03:20]", "[re:…]") are read and ignored.
//
// Every other line is skipped: blank lines, comments, lines that start with anything else
// (tags inside them included), and lines longer than kMaxLineBytes.
//
// Word timing. Inside a lyric line's text, a time in angle brackets ("<00:01.50>") or a time
// tag ("[00:06.00]") marks when the word after it is sung. The tags are removed from the text
// and kept as the line's words: each word's start time and the byte where it starts. Text
// before the first word tag is a word from the line's own time; a tag at the very end marks
// when the last word ends. Word times never go back (a time earlier than the one before it is
// raised to it), and for a line with several leading tags the words move with each tag.
//
// Order. Entries are sorted by time, ascending; entries with equal times keep their file order
// (for one line with several tags, the last tag's entry first).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {

struct LrcWord {
  int64_t ms = 0;   // when the word starts (offset applied)
  uint32_t at = 0;  // its first byte in the line's text; the text's size for an end mark
  bool operator==(const LrcWord&) const = default;
};

struct LrcLyrics {
  std::vector<int64_t> times;  // whole milliseconds, offset applied, ascending
  std::vector<std::string> texts;
  std::vector<std::vector<LrcWord>> words;  // per entry; empty for a line without word times
  std::vector<std::string> titles;  // values of the information tags that are not numbers
  int offsetMs = 0;                 // the "[offset:…]" value, already applied
  size_t longLinesSkipped = 0;      // lines over LrcParser::kMaxLineBytes

  static double Seconds(int64_t ms) { return static_cast<double>(ms) / 1000.0; }
};

class LrcParser {
 public:
  // A line longer than this is no lyric a singer can read: it is skipped, and its length costs
  // nothing more than a scan.
  static constexpr size_t kMaxLineBytes = 4096;

  // Bytes of a file as UTF-8 text. A UTF-8 byte-order mark is removed; UTF-16 with its mark is
  // converted. Otherwise the bytes are read both as UTF-8 and as GB18030 and the reading with
  // fewer errors wins, UTF-8 on a tie: an error in UTF-8 is a byte that starts no valid
  // sequence; in GB18030 it is a byte that starts no valid character, or a character outside
  // the common GB2312 set (UTF-8 Chinese read as GB18030 gives mostly those). What the chosen
  // reading cannot take becomes U+FFFD, so the result is always valid UTF-8.
  static std::string DecodeText(std::string_view bytes);

  // Unsorted entries in file order, as the lines give them.
  static void GetLyricListAndTimeList(std::string_view text, LrcLyrics& out);
  // Sorts the entries by time, keeping the order of equal times.
  static void SortLyricListAndTimeList(LrcLyrics& lyrics);

  // Both of the above, and the offset applied.
  static LrcLyrics Parse(std::string_view text);

  // The milliseconds of a time tag's inside ("01:02.50", " 1:02:03.5 "); false for anything
  // else.
  static bool ReadTime(std::string_view tag, int64_t& ms);

  static bool IsValidUtf8(std::string_view bytes);
  // Invalid sequences of a UTF-8 reading, and of a GB18030 reading as DecodeText counts them.
  static size_t Utf8Errors(std::string_view bytes);
  static size_t Gb18030Errors(std::string_view bytes);
};

}  // namespace mirel
