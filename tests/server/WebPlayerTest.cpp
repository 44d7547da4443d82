// The web player page of web-hosted films plays the clip of its code, and refuses anything that
// is not a plain code.

#include <gtest/gtest.h>

#include <fstream>

#include "ServerFixture.h"

namespace mirel {
namespace {

class WebPlayerTest : public ServerFixture {};

TEST_F(WebPlayerTest, PagePlaysTheClipOfItsCodeAndRefusesOthers) {
  std::filesystem::create_directories(Context().MediaDir() / "clips");
  std::ofstream(Context().MediaDir() / "clips" / "film_005_01.mp4") << "clip";
  struct Case {
    const char* query;
    int status;
    const char* contains;
  };
  const std::string clip = Context().FileUrl("clips/film_005_01.mp4");
  const Case cases[] = {
      {"/index?video=film_005_01", 200, clip.c_str()},
      {"/index?video=film_017_02", 404, "暂不可用"},
      {"/index?video=..%2Fmirel.db", 400, "无效"},
      {"/index?video=%3Cscript%3E", 400, "无效"},
      {"/index", 400, "无效"},
  };
  for (const Case& c : cases) {
    auto res = Client().Get(c.query);
    ASSERT_TRUE(res) << c.query;
    EXPECT_EQ(res->status, c.status) << c.query;
    EXPECT_NE(res->body.find(c.contains), std::string::npos) << c.query << ": " << res->body;
    EXPECT_EQ(res->body.find("<script"), std::string::npos);
  }
}

}  // namespace
}  // namespace mirel
