#pragma once
// The error sink to which service decoders pass a server's failure text. It takes no action
// beyond a debug line: what the user sees is decided by each service.

#include <string_view>

namespace mirel {

class ExceptionCenter {
 public:
  static void Log(std::string_view text);
};

}  // namespace mirel
