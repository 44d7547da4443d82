#pragma once
// Base64 (the standard alphabet, RFC 4648 section 4) for credentials, avatar packages and the
// content server's pictures.
//
//   Base64Encode("ab") == "YWI="
//   Base64Decode("YWI=") == "ab";  Base64Decode("YWI") == nullopt (padding required)
//   Base64Decode("YWI", Base64Padding::Optional) == "ab"

#include <optional>
#include <string>
#include <string_view>

namespace mirel {

enum class Base64Padding {
  Required,  // the text is whole groups of four, '=' only at the end of the last one
  Optional,  // trailing '=' may be missing (or present); only a lone leftover character fails
};

// Always padded.
std::string Base64Encode(std::string_view bytes);
// The bytes, or nothing when the text is not Base64 (a character outside the alphabet, data
// after padding, a wrong length).
std::optional<std::string> Base64Decode(std::string_view text, Base64Padding padding = Base64Padding::Required);

}  // namespace mirel
