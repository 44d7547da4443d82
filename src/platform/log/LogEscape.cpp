#include "platform/log/LogEscape.h"

#include <fmt/format.h>

namespace mirel {
namespace {

void AppendHex(std::string& out, unsigned char c) { out += fmt::format("\\x{:02X}", c); }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string EscapeLogText(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(text.size() < maxBytes ? text.size() : maxBytes + 32);
  // Where the character being written started, in the text and in `out`: the cut falls there,
  // so a UTF-8 character is never split.
  size_t charIn = 0, charOut = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(c)) {
      charIn = i;
      charOut = out.size();
    }
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) AppendHex(out, c);
    else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
             IsContinuation(static_cast<unsigned char>(text[i + 1]))) {
      AppendHex(out, c);  // a C1 control
      AppendHex(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(c);
    }
    if (out.size() > maxBytes) {
      out.resize(charOut);
      out += fmt::format(" …[{} bytes cut]", text.size() - charIn);
      break;
    }
  }
  return out;
}

}  // namespace mirel
