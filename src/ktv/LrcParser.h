#pragma once
// Reading an LRC lyric file: its bytes into UTF-8 text, the text into timed lines.
//
//   LrcLyrics lyrics = LrcParser::Parse(LrcParser::DecodeText(bytes));
//   // lyrics.times[i] seconds, lyrics.texts[i] the line, sorted by time
//
// Lines. The text is split at line feeds; a carriage return before the feed is dropped (CR LF
// files). A line holding an information tag ("[ti:…]", "[ar:…]", "[al:…]", "[by:…]",
// "[offset:…]", names case-sensitive) adds no lyric; a non-numeric value is kept as a title, and
// the "offset" value (milliseconds) moves every line: a positive offset shows the lines earlier.
// Any other line is split at "[" and "]": its text is the last part ("" when that part is itself
// a time tag), and every part of the form minutes ":" seconds (seconds with any fraction, "12",
// "12.5", "12.345"; a third ":" piece is ignored) is a time tag giving one entry with that text.
// Several tags on one line give one entry each. Blank lines, comment lines, and lines that
// cannot be taken apart (a tag "[12]", "[0x:1y]") carry no entry and the rest of the file still
// shows; a lyric made of digits only is an ordinary text.
//
// Order. Entries are sorted by time, ascending; entries with equal times keep their file order
// (for one line with several tags, the last tag's entry first).

#include <string>
#include <string_view>
#include <vector>

namespace mirel {

struct LrcLyrics {
  std::vector<float> times;  // seconds, offset applied, ascending
  std::vector<std::string> texts;
  std::vector<std::string> titles;  // values of the information tags that are not numbers
  int offsetMs = 0;                 // the "[offset:…]" value, already applied to `times`
};

class LrcParser {
 public:
  // Bytes of a file as UTF-8 text: a UTF-8 byte-order mark is removed; bytes that are not valid
  // UTF-8 are read as GB18030 (many karaoke files are); what neither reading takes is replaced
  // by U+FFFD, so the result is always valid UTF-8.
  static std::string DecodeText(std::string_view bytes);

  // Unsorted entries in file order, as the lines give them.
  static void GetLyricListAndTimeList(std::string_view text, LrcLyrics& out);
  // Sorts the entries by time, keeping the order of equal times.
  static void SortLyricListAndTimeList(LrcLyrics& lyrics);

  // Both of the above, and the offset applied.
  static LrcLyrics Parse(std::string_view text);

  // The number of a text, white space around it allowed; false for anything else (no "nan",
  // "inf" or hexadecimal forms).
  static bool ReadNumber(std::string_view text, double& value);
  static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace mirel
