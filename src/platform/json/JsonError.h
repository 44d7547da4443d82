#pragma once
// The error a JSON accessor raises when a value cannot give what was asked of it (a member that
// is absent, a null where a text is required, a text that is not a decimal integer). Decoders
// catch it per record or per list.

#include <stdexcept>
#include <string>

namespace mirel {

class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace mirel
