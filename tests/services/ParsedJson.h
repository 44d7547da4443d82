#pragma once
// A JSON fixture text kept parsed for the length of a test; Root() views stay valid while it lives.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/json/JsonDocument.h"

namespace mirel {

class ParsedJson {
 public:
  explicit ParsedJson(std::string_view text) : doc_(JsonDocument::Parse(text)) {
    EXPECT_TRUE(doc_.Ok()) << "fixture is not JSON: " << doc_.Error() << "\n" << text;
  }
  JsonValue Root() const { return doc_.Root(); }

 private:
  JsonDocument doc_;
};

}  // namespace mirel
