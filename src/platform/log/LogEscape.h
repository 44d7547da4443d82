#pragma once
// What a log line may hold. Parts of a line come from outside (addresses, replies, file names);
// a line break or a terminal control sequence inside one would forge a line of its own or
// rewrite the console, and a huge value would flood the file. So every line is written with its
// control characters escaped and its length capped:
//
//   EscapeLogText("GET /a%0A[error] x")  ->  unchanged (still encoded)
//   EscapeLogText("GET /a\n[error] x")   ->  "GET /a\\n[error] x"
//
// - "\n", "\r" and "\t" become those two-character escapes; every other C0 control, DEL and the
//   C1 controls (U+0080..U+009F, as UTF-8) become "\xNN" (the C1 ones as their two bytes).
// - Everything else, other UTF-8 text included, is kept as it is.
// - A line longer than `maxBytes` after escaping is cut at a character boundary and ends with
//   " …[N bytes cut]", N counting the bytes of the text left out.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirel {

inline constexpr size_t kMaxLogLineBytes = 8192;

std::string EscapeLogText(std::string_view text, size_t maxBytes = kMaxLogLineBytes);

}  // namespace mirel
