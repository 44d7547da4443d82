/*
 * Passes text to the debug log; the full qualification is needed because plain Log would name this
 * method.
 */
#include "core/ExceptionCenter.h"

#include <string>

#include "platform/log/Log.h"

namespace mirel {

void ExceptionCenter::Log(std::string_view text) {
  ::mirel::Log::Debug("ExceptionCenter: {}", std::string(text));
}

}  // namespace mirel
