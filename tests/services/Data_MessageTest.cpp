#include "services/Data_Message.h"

#include <gtest/gtest.h>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

TEST(Data_Message, ReadsStrictIntegersAndText) {
  ParsedJson json(R"({"id":3,"intervalTime":5000,"content":"欢迎使用"})");
  Data_Message message(json.Root());
  EXPECT_EQ(message.id, 3);
  EXPECT_EQ(message.intervalTime, 5000);
  EXPECT_EQ(message.content, "欢迎使用");
}

TEST(Data_Message, RefusesLooseForms) {
  for (const char* text : {R"({"id":"3","intervalTime":5000,"content":"x"})",
                           R"({"id":3,"intervalTime":5.5,"content":"x"})",
                           R"({"id":3,"intervalTime":5000,"content":7})",
                           R"({"id":3,"intervalTime":5000,"content":null})",
                           R"({"id":3,"content":"x"})"}) {
    ParsedJson json(text);
    EXPECT_THROW(Data_Message message(json.Root()), JsonError) << text;
  }
}

}  // namespace
}  // namespace mirel
