// libFuzzer entry of the record builders; the work is in RecordBuilders.cpp.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "RecordBuilders.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The builders note refused members in the debug log; printing each would drown the fuzzer.
  mirel::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mirel::FuzzRecordBuilders(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
