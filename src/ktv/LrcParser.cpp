/*
 * Turns the bytes of a lyric file into UTF-8 text, and that text into timed lines with optional
 * word times. The two halves are separate: DecodeText chooses the encoding, and Parse expects text
 * that is already decoded. Parse collects the entries in file order, applies the file's offset and
 * then sorts them. Index i of times, texts and words describes one entry, so the three lists have
 * to grow and move together.
 */
#include "ktv/LrcParser.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace mirel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr int64_t kMaxMs = int64_t{1} << 40;               // far beyond any song; keeps sums exact

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (IsSpace(text.front()) || text.front() == '\n' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsSpace(text.back()) || text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Digits only, between `minDigits` and `maxDigits` of them.
bool ReadDigits(std::string_view text, size_t minDigits, size_t maxDigits, int64_t& value) {
  // The length limit also rules out overflow, as callers allow at most 9 digits. After a false
  // return `value` may hold part of a number and must not be used.
  if (text.size() < minDigits || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// A decimal fraction's digits as milliseconds: "5" 500, "05" 50, "123" 123; digits past the
// third are dropped.
bool ReadFraction(std::string_view digits, int64_t& ms) {
  if (digits.empty() || digits.size() > 9) return false;
  ms = 0;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (!IsDigit(digits[i])) return false;
    if (i < 3) ms = ms * 10 + (digits[i] - '0');
  }
  // Missing places count as zeros: "05" leaves ms at 5 after the loop above, and one pass here
  // makes it 50.
  for (size_t i = digits.size(); i < 3; ++i) ms *= 10;
  return true;
}

// "ss" or "ss.f…" as milliseconds.
bool ReadSeconds(std::string_view text, int64_t& ms) {
  const size_t dot = text.find('.');
  int64_t seconds = 0, fraction = 0;
  // Without a dot, substr takes the whole text. Seconds are limited to two digits but not to 59,
  // so "75.5" gives 75500 ms.
  if (!ReadDigits(text.substr(0, dot), 1, 2, seconds)) return false;
  if (dot != std::string_view::npos && !ReadFraction(text.substr(dot + 1), fraction)) return false;
  ms = seconds * 1000 + fraction;
  return true;
}

// `bytes` in the encoding `from` converted to UTF-8; what does not convert becomes U+FFFD, one
// per byte skipped.
std::string Convert(std::string_view bytes, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  // When iconv does not support the conversion the result is an empty string, which callers cannot
  // tell from an empty file.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  // A two-byte Chinese character usually takes three bytes in UTF-8, hence the factor 3/2.
  out.reserve(bytes.size() * 3 / 2 + 16);
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG only means that `buffer` is full. iconv has already advanced `in` and `inLeft`, so the
    // next pass continues with the rest.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or incomplete sequence: mark it and go on after its first byte.
      out += kReplacement;
      ++in;
      --inLeft;
      // Puts the converter back into its initial state, so the failed sequence does not affect the
      // bytes after it.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// The length of the valid UTF-8 sequence at `i`, or 0; on 0, `skip` is the length of the
// invalid piece (the lead and the continuation bytes that were still right), at least 1.
size_t Utf8Sequence(std::string_view bytes, size_t i, size_t& skip) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  skip = 1;
  if (b < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  // The lead and second-byte ranges together exclude overlong forms (C0, C1, E0 below A0, F0 below
  // 90), surrogates (ED above 9F) and values beyond U+10FFFF (F4 above 8F, F5 and up).
  if (b >= 0xC2 && b <= 0xDF) n = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < n; ++k) {
    if (i + k >= bytes.size()) return 0;
    const auto c = static_cast<unsigned char>(bytes[i + k]);
    if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
    // Counts the bytes accepted so far. For E4 BD 41 the third byte fails with skip at 2, so the
    // caller resumes at 41 and the letter "A" survives.
    skip = k + 1;
  }
  return n;
}

std::string RepairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 16);
  // `clean` is the start of the valid run not yet copied. Valid sequences only advance `i`; the
  // run is copied in one piece when an invalid one, or the end, is reached.
  size_t i = 0, clean = 0;
  while (i < bytes.size()) {
    size_t skip = 1;
    const size_t n = Utf8Sequence(bytes, i, skip);
    if (n > 0) {
      i += n;
      continue;
    }
    out.append(bytes.substr(clean, i - clean));
    out += kReplacement;
    i += skip;
    clean = i;
  }
  out.append(bytes.substr(clean));
  return out;
}

// Where the text of a line starts after its leading time tags (one or more, white space
// between them allowed); their times go to `times`. Returns npos when the line has none.
size_t LeadingTimeTags(std::string_view line, std::vector<int64_t>& times) {
  times.clear();
  size_t pos = 0, textStart = std::string_view::npos;
  while (pos < line.size() && line[pos] == '[') {
    const size_t close = line.find(']', pos + 1);
    int64_t ms = 0;
    if (close == std::string_view::npos || !LrcParser::ReadTime(line.substr(pos + 1, close - pos - 1), ms)) break;
    times.push_back(ms);
    // textStart stays right behind the last tag, while `pos` goes past white space to look for
    // another. "[00:01.00] [00:05.00] Hi" gives the times 1000 and 5000 and the text " Hi". A
    // bracket that is not a time ends the search and stays in the text.
    textStart = close + 1;
    pos = textStart;
    while (pos < line.size() && IsSpace(line[pos])) ++pos;
  }
  return textStart;
}

// "[key:value]" as a whole line, the key made of letters.
bool InfoTag(std::string_view line, std::string_view& key, std::string_view& value) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  const size_t colon = line.find(':');
  // A colon before index 2 would leave the key without a letter.
  if (colon == std::string_view::npos || colon < 2) return false;
  key = line.substr(1, colon - 1);
  if (!std::all_of(key.begin(), key.end(), IsLetter)) return false;
  value = line.substr(colon + 1, line.size() - colon - 2);
  return value.find_first_of("[]") == std::string_view::npos;
}

// Whole milliseconds of an offset value: a sign, digits, a fraction that is rounded away.
bool ReadOffset(std::string_view text, int& ms) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t dot = text.find('.');
  int64_t whole = 0;
  if (!ReadDigits(text.substr(0, dot), 1, 9, whole)) return false;
  if (dot != std::string_view::npos) {
    std::string_view fraction = text.substr(dot + 1);
    if (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), IsDigit)) return false;
    // The sign is applied afterwards, so halves round away from zero: "-250.5" becomes -251. Nine
    // digits plus this step still fit an int.
    if (fraction.front() >= '5') ++whole;
  }
  ms = static_cast<int>(negative ? -whole : whole);
  return true;
}

void InfoLine(std::string_view key, std::string_view value, LrcLyrics& out) {
  if (key == "offset") {
    int ms = 0;
    // An unreadable offset leaves the earlier value in place, and a later readable one replaces
    // it.
    if (ReadOffset(value, ms)) out.offsetMs = ms;
    return;
  }
  if (key != "ti" && key != "ar" && key != "al" && key != "by") return;
  const std::string_view v = Trim(value);
  // Values made only of digits and dots, such as "2.0", do not become titles. Trimming serves this
  // test only; the value is stored as it was written.
  const bool number = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return IsDigit(c) || c == '.'; });
  if (!number) out.titles.emplace_back(value);
}

// The text of a lyric line without its word tags, and the words they mark.
void WordTimes(std::string_view text, int64_t lineMs, std::string& plain, std::vector<LrcWord>& words) {
  plain.clear();
  words.clear();
  // A line without brackets needs no scan and ends with an empty word list.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '<' || c == '['; })) {
    plain.assign(text);
    return;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find_first_of("<[", pos);
    if (open == std::string_view::npos) break;
    const char closing = text[open] == '<' ? '>' : ']';
    const size_t close = text.find(closing, open + 1);
    int64_t ms = 0;
    if (close == std::string_view::npos || !LrcParser::ReadTime(text.substr(open + 1, close - open - 1), ms)) {
      // A bracket that opens no readable time is ordinary text. Only the bracket and what precedes
      // it are consumed, so a real tag further on is still found.
      plain.append(text.substr(pos, open + 1 - pos));
      pos = open + 1;
      continue;
    }
    plain.append(text.substr(pos, open - pos));
    // `at` is a byte offset into `plain`, not a count of characters. With the line at 12000, "Hi
    // <00:12.50>you" gives the text "Hi you" and the words {12000, 0} and {12500, 3}.
    const auto at = static_cast<uint32_t>(plain.size());
    if (words.empty() && at > 0) words.push_back({lineMs, 0});
    // Word times never run backwards: a tag earlier than the word before it, or than the line
    // itself, is raised to that time.
    ms = std::max(ms, words.empty() ? lineMs : words.back().ms);
    if (!words.empty() && words.back().at == at) words.back().ms = ms;  // the later tag wins
    else words.push_back({ms, at});
    pos = close + 1;
  }
  plain.append(text.substr(pos));
}

}  // namespace

// The colons and the dot choose the form. "01:02.5" is 62500 ms and "1:02:03.5" is 3723500 ms, but
// "1:02:03" has no dot after its second colon, so it is read as minutes, seconds and fraction:
// 62030 ms.
bool LrcParser::ReadTime(std::string_view tag, int64_t& ms) {
  tag = Trim(tag);
  const size_t c1 = tag.find(':');
  if (c1 == std::string_view::npos) return false;
  const size_t c2 = tag.find(':', c1 + 1);
  int64_t first = 0, rest = 0;
  if (c2 == std::string_view::npos) {  // mm:ss(.f)
    if (!ReadDigits(tag.substr(0, c1), 1, 6, first) || !ReadSeconds(tag.substr(c1 + 1), rest)) return false;
    ms = first * 60000 + rest;
  } else if (tag.find(':', c2 + 1) != std::string_view::npos) {
    return false;
  } else if (tag.find('.', c2 + 1) != std::string_view::npos) {  // h:mm:ss.f
    int64_t minutes = 0;
    if (!ReadDigits(tag.substr(0, c1), 1, 4, first) || !ReadDigits(tag.substr(c1 + 1, c2 - c1 - 1), 1, 2, minutes) ||
        !ReadSeconds(tag.substr(c2 + 1), rest))
      return false;
    ms = first * 3600000 + minutes * 60000 + rest;
  } else {  // mm:ss:xx, the last piece a fraction
    int64_t seconds = 0;
    if (!ReadDigits(tag.substr(0, c1), 1, 6, first) || !ReadDigits(tag.substr(c1 + 1, c2 - c1 - 1), 1, 2, seconds) ||
        !ReadFraction(tag.substr(c2 + 1), rest))
      return false;
    ms = first * 60000 + seconds * 1000 + rest;
  }
  return ms < kMaxMs;
}

bool LrcParser::IsValidUtf8(std::string_view bytes) { return Utf8Errors(bytes) == 0; }

// Counts invalid pieces rather than bytes, one for each U+FFFD that RepairUtf8 would insert.
size_t LrcParser::Utf8Errors(std::string_view bytes) {
  size_t errors = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t skip = 1;
    const size_t n = Utf8Sequence(bytes, i, skip);
    if (n == 0) ++errors;
    i += n > 0 ? n : skip;
  }
  return errors;
}

// This is a score for comparing encodings, not a validity check: well-formed but uncommon
// characters count as errors too.
size_t LrcParser::Gb18030Errors(std::string_view bytes) {
  size_t errors = 0;
  const size_t size = bytes.size();
  for (size_t i = 0; i < size;) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (b == 0x80 || b == 0xFF || i + 1 >= size) {
      ++errors;
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(bytes[i + 1]);
    if (c >= 0x30 && c <= 0x39) {  // four bytes: valid but rare in lyrics
      const bool four = i + 3 < size && static_cast<unsigned char>(bytes[i + 2]) >= 0x81 &&
                        static_cast<unsigned char>(bytes[i + 2]) <= 0xFE &&
                        static_cast<unsigned char>(bytes[i + 3]) >= 0x30 && static_cast<unsigned char>(bytes[i + 3]) <= 0x39;
      ++errors;
      i += four ? 4 : 1;
      continue;
    }
    if ((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE)) {
      // Pairs in the GB2312 area cost nothing. C4 E3 scores 0, while 81 40 is well formed but
      // scores 1.
      const bool common = b >= 0xA1 && b <= 0xF7 && c >= 0xA1;
      if (!common) ++errors;
      i += 2;
      continue;
    }
    // Only the lead byte is skipped, so a line break after a broken lead is still seen.
    ++errors;
    ++i;
  }
  return errors;
}

// A byte order mark decides first; the UTF-8 one is only removed, and the remaining bytes are
// still checked.
std::string LrcParser::DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (bytes.starts_with("\xFF\xFE")) return Convert(bytes.substr(2), "UTF-16LE");
  else if (bytes.starts_with("\xFE\xFF")) return Convert(bytes.substr(2), "UTF-16BE");
  const size_t utf8 = Utf8Errors(bytes);
  if (utf8 == 0) return std::string(bytes);
  // GB18030 must score strictly better, so a tie stays with UTF-8 and is repaired. The bytes C4 E3
  // alone make 2 UTF-8 errors against 0 here and are converted.
  if (Gb18030Errors(bytes) < utf8) return Convert(bytes, "GB18030");
  return RepairUtf8(bytes);
}

void LrcParser::GetLyricListAndTimeList(std::string_view text, LrcLyrics& out) {
  const size_t guess = text.size() / 24;  // a short line with its tag and end
  out.times.reserve(out.times.size() + guess);
  out.texts.reserve(out.texts.size() + guess);
  out.words.reserve(out.words.size() + guess);
  std::vector<int64_t> tags;
  std::vector<LrcWord> words;
  std::string plain;
  size_t start = 0;
  const size_t size = text.size();
  const char* data = text.data();
  while (start < size) {
    size_t end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    std::string_view line = text.substr(start, end - start);
    // CR LF counts as one line end, and a lone CR or LF also ends a line. On a last line without
    // an end, `start` passes `size` and the loop stops.
    start = end + (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n' ? 2 : 1);
    // The limit is checked before any trimming or tag search, so an overlong line costs no more
    // than finding its end.
    if (line.size() > kMaxLineBytes) {
      ++out.longLinesSkipped;
      continue;
    }
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    if (line.empty() || line.front() != '[') continue;  // blank, comment or untagged: no entry
    const size_t textStart = LeadingTimeTags(line, tags);
    if (textStart == std::string_view::npos) {
      std::string_view key, value;
      if (InfoTag(line, key, value)) InfoLine(key, value, out);
      continue;
    }
    WordTimes(line.substr(textStart), tags.front(), plain, words);
    // One entry per leading tag, the last tag's first; the words move with each tag.
    for (size_t k = tags.size(); k-- > 0;) {
      out.times.push_back(tags[k]);
      // The first tag comes last so that `plain` and `words`, copied for the other tags, can be
      // moved here. The words were timed against this tag and need no shift.
      if (k == 0) {
        out.texts.push_back(std::move(plain));
        out.words.push_back(std::move(words));
        break;
      }
      out.texts.push_back(plain);
      std::vector<LrcWord>& moved = out.words.emplace_back(words);
      // With the tags 10000 and 70000 the shift is 60000, and a word at 10500 moves to 70500. A
      // later tag may be the earlier time, hence the floor at 0.
      const int64_t shift = tags[k] - tags.front();
      for (LrcWord& w : moved) w.ms = std::max<int64_t>(0, w.ms + shift);
    }
  }
}

void LrcParser::SortLyricListAndTimeList(LrcLyrics& lyrics) {
  // Gives the three lists one length before they are indexed together; entries added here are
  // empty.
  lyrics.texts.resize(lyrics.times.size());
  lyrics.words.resize(lyrics.times.size());
  if (std::is_sorted(lyrics.times.begin(), lyrics.times.end())) return;
  // By time, then by place in the file: equal times keep their order.
  std::vector<std::pair<int64_t, size_t>> order(lyrics.times.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = {lyrics.times[i], i};
  std::sort(order.begin(), order.end());
  std::vector<int64_t> times;
  std::vector<std::string> texts;
  std::vector<std::vector<LrcWord>> words;
  times.reserve(order.size());
  texts.reserve(order.size());
  words.reserve(order.size());
  for (const auto& [time, i] : order) {
    times.push_back(time);
    // Each index occurs once in `order`, so moving out of the old lists never takes an entry
    // twice.
    texts.push_back(std::move(lyrics.texts[i]));
    words.push_back(std::move(lyrics.words[i]));
  }
  lyrics.times = std::move(times);
  lyrics.texts = std::move(texts);
  lyrics.words = std::move(words);
}

LrcLyrics LrcParser::Parse(std::string_view text) {
  LrcLyrics lyrics;
  GetLyricListAndTimeList(text, lyrics);
  if (lyrics.offsetMs != 0) {
    const int64_t shift = lyrics.offsetMs;
    // The offset is applied only after the whole text is read, because its tag may stand on any
    // line. A positive offset makes lines earlier: with 500, a line at 12000 moves to 11500 and
    // one at 300 stops at 0.
    for (int64_t& t : lyrics.times) t = std::max<int64_t>(0, t - shift);
    for (auto& line : lyrics.words)
      for (LrcWord& w : line) w.ms = std::max<int64_t>(0, w.ms - shift);
  }
  SortLyricListAndTimeList(lyrics);
  return lyrics;
}

}  // namespace mirel
