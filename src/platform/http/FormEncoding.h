#pragma once
// The application/x-www-form-urlencoded body of form fields: name=value pairs in the given order,
// joined by '&'. Letters, digits and "*-._" stand as they are, a space becomes '+', every other
// byte (UTF-8 of Chinese texts included) becomes %XX.

#include <string>
#include <string_view>
#include <vector>

#include "platform/http/HttpRequest.h"

namespace mirel {

class FormEncoding {
 public:
  static std::string Encode(const std::vector<HttpFormField>& fields);
  static std::string EscapeComponent(std::string_view text);
};

}  // namespace mirel
