/*
 * Cuts the text first and escapes what is kept, so `maxBytes` counts input bytes, not output.
 */
#include "server/LogText.h"

namespace mirel {

std::string LogText(std::string_view text, size_t maxBytes) {
  const std::string_view shown = text.substr(0, maxBytes);
  std::string out;
  out.reserve(shown.size() + 16);
  static constexpr char kHex[] = "0123456789abcdef";
  for (unsigned char c : shown) {
    // A backslash is doubled, so a literal "\x0a" in the input stays distinct from an escaped
    // newline.
    if (c < 0x20 || c == 0x7f || c == '\\') {
      out += '\\';
      if (c == '\\') {
        out += '\\';
        continue;
      }
      out += 'x';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > maxBytes) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace mirel
