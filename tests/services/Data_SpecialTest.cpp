#include "services/Data_Special.h"

#include <gtest/gtest.h>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

TEST(Data_Special, TakesTheBackgroundAndLeavesTheItemsToTheService) {
  ParsedJson json(R"({"specialBackground":"bg.png","specialContentVoList":[{"id":1}]})");
  Data_Special topic(json.Root());
  EXPECT_EQ(topic.coverUrl, "bg.png");
  EXPECT_TRUE(topic.M_Contents.empty());
}

TEST(Data_Special, RefusesABackgroundThatIsNotAString) {
  for (const char* text : {R"({"specialBackground":null})", R"({"specialBackground":3})", R"({})", "null"}) {
    ParsedJson json(text);
    EXPECT_THROW(Data_Special topic(json.Root()), JsonError) << text;
  }
}

}  // namespace
}  // namespace mirel
