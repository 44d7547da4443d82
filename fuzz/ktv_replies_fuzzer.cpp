#include <cstddef>
#include <cstdint>
#include <string_view>

#include "KtvInputs.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Refused inputs are logged; printing each would drown the fuzzer.
  mirel::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mirel::FuzzKtvReplies(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
