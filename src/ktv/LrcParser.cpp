/*
 * Turns the raw bytes of a lyric file into timed lines. DecodeText settles the encoding; Parse
 * then collects the entries, applies the offset and sorts. Entries live in two parallel vectors,
 * times and texts, where one index means one entry, so a step that adds or reorders must treat
 * both alike. No state survives a call: results gather in the LrcLyrics handed from step to step.
 */
#include "ktv/LrcParser.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <numeric>

namespace mirel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kInfoTags[] = {"[ti:", "[ar:", "[al:", "[by:", "[offset:"};

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  size_t start = text.find_first_not_of(kSpace);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kSpace) - start + 1);
}

// `bytes` in the encoding `from` converted to UTF-8; what does not convert becomes U+FFFD, one
// per byte skipped.
std::string Convert(std::string_view bytes, const char* from) {
  iconv_t cd = iconv_open("UTF-8", from);
  // An encoding that iconv does not offer gives an empty text, not an error.
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out;
  out.reserve(bytes.size() * 3 / 2 + 16);
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
    // E2BIG only means that the buffer is full: its content is already appended, and the next
    // round goes on from where iconv left `in`. Other errors must consume a byte here, or the loop
    // would never end.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or incomplete sequence: mark it and go on after its first byte.
      out += kReplacement;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Splits `text` at every character of `separators`, empty parts included.
void SplitAt(std::string_view text, std::string_view separators, std::vector<std::string_view>& parts) {
  // The parts are views into `text`, which must outlive them. Splitting "[00:12]la" at "[]" gives
  // "", "00:12" and "la": always one part more than there are separators.
  parts.clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (separators.find(text[i]) != std::string_view::npos) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
}

// The seconds of a time tag "mm:ss(.fff)" (a third ":" piece ignored); false when the part is not one.
bool TagSeconds(std::string_view part, double& seconds) {
  size_t colon = part.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view rest = part.substr(colon + 1);
  std::string_view secondsText = rest.substr(0, rest.find(':'));
  double minutes = 0, secs = 0;
  if (!LrcParser::ReadNumber(part.substr(0, colon), minutes) || !LrcParser::ReadNumber(secondsText, secs)) return false;
  // Every piece must be a number, as the whole tag with its colons removed must be.
  if (size_t second = rest.find(':'); second != std::string_view::npos) {
    double ignored = 0;
    // The third piece may be blank or a number, so "01:02:" and "01:02:50" both pass, while
    // "01:02:xx" fails. So does "01:02:03:04", because everything after the second colon is read
    // as one number.
    if (!LrcParser::ReadNumber(rest.substr(second + 1), ignored) && !Trim(rest.substr(second + 1)).empty()) return false;
  }
  if (minutes < 0 || secs < 0) return false;
  // "01:12.5" gives 1 × 60 + 12.5 = 72.5. The value is stored before the upper limit is tested, so
  // callers may use it only when the result is true.
  seconds = minutes * 60 + secs;
  return seconds < 1e7;
}

void InfoLine(std::string_view line, LrcLyrics& out) {
  std::vector<std::string_view> pieces;
  SplitAt(line, "[:]", pieces);
  double number = 0;
  // "[ti:Song]" splits into "", "ti", "Song" and "", which puts the value second from the end.
  if (pieces.size() >= 2 && !LrcParser::ReadNumber(pieces[pieces.size() - 2], number)) {
    out.titles.emplace_back(pieces[pieces.size() - 2]);
  }
  constexpr std::string_view kOffset = "[offset:";
  if (size_t at = line.find(kOffset); at != std::string_view::npos) {
    std::string_view value = line.substr(at + kOffset.size());
    value = value.substr(0, value.find(']'));
    double ms = 0;
    // The limit is tested before rounding so that the result fits an int. A value that is
    // unreadable or too large leaves the earlier offset in place.
    if (LrcParser::ReadNumber(value, ms) && std::fabs(ms) < 1e9) out.offsetMs = static_cast<int>(std::lround(ms));
  }
}

}  // namespace

bool LrcParser::ReadNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (text.empty()) return false;
  // from_chars does not accept a leading plus sign, so one is removed by hand; a second one is
  // refused below.
  if (text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole text must be used up, and isfinite turns away the "inf" and "nan" that from_chars
  // accepts. `value` may have changed even on false: "12x" stores 12 and then fails.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool LrcParser::IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one, such
    // as a stray continuation byte.
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > bytes.size()) return false;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin, indexed by length, refuses characters written longer than necessary: C0 80 decodes to
    // 0, below the 0x80 that two bytes must reach. Surrogates and values past U+10FFFF are refused
    // too.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

std::string LrcParser::DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  else if (bytes.starts_with("\xFF\xFE")) return Convert(bytes.substr(2), "UTF-16LE");
  else if (bytes.starts_with("\xFE\xFF")) return Convert(bytes.substr(2), "UTF-16BE");
  // UTF-8 is tried first because its strict pattern seldom fits other text by chance, whereas
  // GB18030 would turn many UTF-8 bytes into wrong characters without an error.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Convert(bytes, "GB18030");
}

void LrcParser::GetLyricListAndTimeList(std::string_view text, LrcLyrics& out) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Going one past the size ends the loop after the last line, even without a final line feed.
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find('[') == std::string_view::npos) continue;  // blank, comment or untagged: no entry
    // The tag is searched for anywhere in the line, so a line that also holds a time tag still
    // adds no lyric.
    if (std::any_of(std::begin(kInfoTags), std::end(kInfoTags),
                    [&](std::string_view tag) { return line.find(tag) != std::string_view::npos; })) {
      InfoLine(line, out);
      continue;
    }
    SplitAt(line, "[]", parts);
    // A part is a tag only between a "[" and the "]" that closes it.
    auto enclosed = [&](size_t i) {
      if (i == 0 || i + 1 >= parts.size()) return false;
      // The part is a view into `line`, so the distance between the two pointers gives its index,
      // and the separator sits just before it. The test for i == 0 above guarantees that there is
      // such a character.
      const size_t open = static_cast<size_t>(parts[i].data() - line.data()) - 1;
      return line[open] == '[' && line[open + 1 + parts[i].size()] == ']';
    };
    double seconds = 0;
    const std::string_view last = parts.back();
    const std::string_view lineText = TagSeconds(last, seconds) ? std::string_view() : last;
    // Running backwards, "[00:10][00:20]la" adds 20 and then 10, both with the text "la".
    for (size_t i = parts.size(); i-- > 0;) {
      if (!enclosed(i) || !TagSeconds(parts[i], seconds)) continue;
      out.times.push_back(static_cast<float>(seconds));
      out.texts.emplace_back(lineText);
    }
  }
}

void LrcParser::SortLyricListAndTimeList(LrcLyrics& lyrics) {
  // Sorting indices instead of the entries gives one order that is then applied to both vectors,
  // which keeps each time with its text.
  std::vector<size_t> order(lyrics.times.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lyrics.times[a] < lyrics.times[b]; });
  std::vector<float> times;
  std::vector<std::string> texts;
  times.reserve(order.size());
  texts.reserve(order.size());
  for (size_t i : order) {
    times.push_back(lyrics.times[i]);
    texts.push_back(std::move(lyrics.texts[i]));
  }
  lyrics.times = std::move(times);
  lyrics.texts = std::move(texts);
}

LrcLyrics LrcParser::Parse(std::string_view text) {
  LrcLyrics lyrics;
  GetLyricListAndTimeList(text, lyrics);
  if (lyrics.offsetMs != 0) {
    const float shift = static_cast<float>(lyrics.offsetMs) / 1000.0f;
    // With an offset of 500 a line at 12.5 s moves to 12.0 s; a negative offset moves it later.
    // This waits until the whole text is read, as the offset tag may stand anywhere. Lines held at
    // 0 then tie in the sort and keep their file order.
    for (float& t : lyrics.times) t = std::max(0.0f, t - shift);
  }
  SortLyricListAndTimeList(lyrics);
  return lyrics;
}

}  // namespace mirel
