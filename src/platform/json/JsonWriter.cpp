#include "platform/json/JsonWriter.h"

#include "platform/log/Log.h"

namespace mirel {

std::string ToCompactString(const JsonWriter& json) {
  try {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const nlohmann::json::type_error& error) {
    Log::Error("JSON body holds a text that is not UTF-8; bad bytes replaced: {}", error.what());
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

}  // namespace mirel
