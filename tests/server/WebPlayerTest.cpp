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

namespace mirel {
namespace {

class WebPlayerPortTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.webPlayerPort = 0; }
};

TEST_F(WebPlayerPortTest, ThePlayerAlsoAnswersOnItsOwnPortAndOnlyThere) {
  ASSERT_NE(Application().WebPlayerPort(), 0);
  std::filesystem::create_directories(Context().MediaDir() / "clips");
  std::ofstream(Context().MediaDir() / "clips" / "film_009_01.mp4") << "clip";
  httplib::Client web("127.0.0.1", Application().WebPlayerPort());
  auto page = web.Get("/index?video=film_009_01");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // The page's video comes from the content server's files.
  EXPECT_NE(page->body.find(Context().FileUrl("clips/film_009_01.mp4")), std::string::npos);
  auto catalogue = web.Get("/api/open/portal/v1/teleplay/getTeleplayInfo/1");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->status, 404);
}

TEST_F(WebPlayerTest, WithoutTheSettingThereIsNoSecondPort) { EXPECT_EQ(Application().WebPlayerPort(), 0); }

}  // namespace
}  // namespace mirel
