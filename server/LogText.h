#pragma once
// Text from a request made safe for one log line: control characters (a decoded "%0A" in a path,
// say) are written as \xNN escapes so a request cannot forge log lines, and the text is cut
// after `maxBytes` with a note of how long it was.
//
//   Log::Info("refused {} {}", req.method, LogText(req.path));

#include <cstddef>
#include <string>
#include <string_view>

namespace mirel {

inline constexpr size_t kLogTextMaxBytes = 256;

std::string LogText(std::string_view text, size_t maxBytes = kLogTextMaxBytes);

}  // namespace mirel
