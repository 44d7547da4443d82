/*
 * Logs the answer to the SDK's init and changes nothing.
 */
#include "core/SDKCallback.h"

#include "platform/log/Log.h"

namespace mirel {

void SDKCallback::onResult(int code, const std::string& text) { Log::Info("onResult{} {}", code, text); }

}  // namespace mirel
