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
  // The temporary stream is closed at the end of this statement, so the clip is on disk before the
  // first request. Its content is no real video, since the test reads just the page.
  std::ofstream(Context().MediaDir() / "clips" / "film_005_01.mp4") << "clip";
  struct Case {
    const char* query;
    int status;
    const char* contains;
  };
  // Kept in a named string because the first case holds its c_str() until the loop ends.
  const std::string clip = Context().FileUrl("clips/film_005_01.mp4");
  // A well-formed code without a file gives 404, while a malformed or absent one gives 400. The
  // escaped queries decode to ../mirel.db and <script>, a path out of the clips folder and a piece
  // of markup.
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
    // Only the page that plays has a script, and it is our own: nothing of the query is in it.
    EXPECT_EQ(res->body.find("<script") != std::string::npos, c.status == 200) << c.query;
    // The query must not come back in its escaped form either.
    EXPECT_EQ(res->body.find("%3C"), std::string::npos);
  }
}

TEST_F(WebPlayerTest, ThePageReportsAreKeptAndOnlyWellFormedOnesCount) {
  struct Case {
    const char* body;
    int status;
  };
  // A report needs a known kind; coordinates, agent and video may be absent. 204 means it was
  // kept, 400 that it was refused.
  const Case cases[] = {
      {R"({"kind":"click","x":12.5,"y":7,"w":1920,"h":1080,"ua":"Agent/1","video":"film_005_01"})", 204},
      {R"({"kind":"leave","ua":"Agent/1"})", 204},
      {R"({"kind":"explode"})", 400},
      {R"({"x":1})", 400},
      {"not json", 400},
      {R"({"kind":"down","x":"12"})", 204},  // a number given as text reads as 0
  };
  for (const Case& c : cases) {
    auto res = Client().Post("/index/report", c.body, "text/plain");
    ASSERT_TRUE(res) << c.body;
    EXPECT_EQ(res->status, c.status) << c.body;
  }
  auto list = Get("/index/reports");
  ASSERT_TRUE(list.is_array());
  // Three of the six posts got 204. They are listed in order of arrival, so indexes 0, 1 and 2 are
  // click, leave and down.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["kind"], "click");
  EXPECT_EQ(list[0]["x"], 12.5);
  EXPECT_EQ(list[0]["ua"], "Agent/1");
  EXPECT_EQ(list[0]["video"], "film_005_01");
  EXPECT_EQ(list[1]["kind"], "leave");
  EXPECT_EQ(list[2]["x"], 0.0);
  EXPECT_FALSE(list[0].contains("secret"));

  // With the three kept above this makes 213 reports, 13 over the bound.
  for (int i = 0; i < 210; ++i) Client().Post("/index/report", R"({"kind":"open"})", "text/plain");
  EXPECT_EQ(Get("/index/reports").size(), 200u) << "only the last 200 are kept";
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

class WebPlayerPortTest : public ServerFixture {
 protected:
  // In the settings 0 asks for any free port, so the tests must read the real number from
  // WebPlayerPort().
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
  // A catalogue path must be unknown on this port, which shows that it serves the player without
  // the rest of the content server's routes.
  auto catalogue = web.Get("/api/open/portal/v1/teleplay/getTeleplayInfo/1");
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->status, 404);
}

// As a result of WebPlayerPort(), unlike in the settings, 0 means that no second port is open.
TEST_F(WebPlayerTest, WithoutTheSettingThereIsNoSecondPort) { EXPECT_EQ(Application().WebPlayerPort(), 0); }

}  // namespace
}  // namespace mirel
