/*
 * Builds a form body in which Encode writes the separators itself and passes names and values
 * through EscapeComponent, so a '&' or '=' inside a value cannot pass for a separator.
 */
#include "platform/http/FormEncoding.h"

namespace mirel {

std::string FormEncoding::EscapeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so byte 0xE4 gives indexes 14 and 4, "%E4"; a negative char would index outside
    // kHex.
    auto u = static_cast<unsigned char>(c);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '*' || c == '-' || c == '.' || c == '_';
    if (plain) {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

std::string FormEncoding::Encode(const std::vector<HttpFormField>& fields) {
  std::string out;
  for (const HttpFormField& field : fields) {
    if (!out.empty()) out += '&';
    out += EscapeComponent(field.name);
    out += '=';
    out += EscapeComponent(field.value);
  }
  return out;
}

}  // namespace mirel
