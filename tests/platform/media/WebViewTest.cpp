// The web view driving chromium-headless-shell against the reference server's web player page:
// the page sees the user agent we set, clicks at the normalised points we send (clamped to the
// page), and its leaving when about:blank is loaded; its frames reach the scene as pictures.
// Skipped with a message where the browser is not installed; waits are bounded in real seconds.

#include "platform/media/WebView.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "MediaServer.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// The user agent the movie screen gives its web view.
constexpr const char* kAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/43.0.2357.134 Safari/537.36";

TEST(WebViewPointTest, GlassesPointsBecomeClampedPagePoints) {
  struct Case {
    float px, py;      // on the glasses, origin bottom-left
    double x, y;       // page pixel of a 1920 x 1080 page, origin top-left
  };
  const Case cases[] = {
      {0, 0, 0, 1079},          // bottom-left corner
      {1920, 1080, 1919, 0},    // top-right corner
      {960, 540, 959.5, 539.5}, // the middle
      {-300, 5000, 0, 0},       // outside: clamped
      {2500, -10, 1919, 1079},
  };
  for (const Case& c : cases) {
    float nx = -1;
    float ny = -1;
    WebView::FromGlassesPoint(c.px, c.py, nx, ny);
    double x = -1;
    double y = -1;
    WebView::PagePoint(nx, ny, 1920, 1080, x, y);
    EXPECT_NEAR(x, c.x, 0.01) << c.px << "," << c.py;
    EXPECT_NEAR(y, c.y, 0.01) << c.px << "," << c.py;
  }
}

TEST(WebViewAddressTest, OnlyWebAddressesAndTheBlankPageAreLoaded) {
  struct Case {
    const char* url;
    bool loaded;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8086/index?video=film_005_01", true},
      {"HTTPS://example.org/a", true},
      {"about:blank", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"chrome://settings", false},
      {"data:text/html,<b>x</b>", false},
      {"", false},
      {"http://a/\nb", false},
  };
  for (const Case& c : cases) {
    LogCapture log;
    WebView web({.browser = "/nonexistent/chromium-headless-shell"});
    EXPECT_EQ(web.LoadUrl(c.url), c.loaded) << c.url;
    EXPECT_EQ(web.RequestedUrl().empty(), !c.loaded) << c.url;
    EXPECT_EQ(log.Contains(LogLevel::Error, "refused"), !c.loaded) << c.url;
  }
}

TEST(WebViewMissingTest, AMissingBrowserGivesAMessageAndTheLogSaysHowToInstallIt) {
  LogCapture log;
  WebView web({.browser = "/nonexistent/chromium-headless-shell"});
  EXPECT_FALSE(web.Start());
  EXPECT_FALSE(web.ErrorText().empty());
  EXPECT_FALSE(web.IsInitialised());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "apt-get install chromium-headless-shell"));
  EXPECT_TRUE(web.LoadUrl("about:blank"));  // harmless
  web.Click(0.5f, 0.5f);
  web.Pump();
  EXPECT_EQ(web.Frame(), nullptr);
}

class WebViewTest : public MediaServerSuite {
 protected:
  void SetUp() override {
    if (BrowserProcess::FindBrowser().empty()) {
      GTEST_SKIP() << "chromium-headless-shell is not installed (" << WebView::kInstallHint << ")";
    }
    ASSERT_TRUE(server_->Ready());
  }

  nlohmann::json Reports() {
    httplib::Client client("127.0.0.1", server_->Application().Port());
    auto res = client.Get("/index/reports");
    if (!res || res->status != 200) return nlohmann::json::array();
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  // The first report of `kind` after the first `skip` reports, waiting up to 20 s.
  nlohmann::json WaitReport(WebView& web, const std::string& kind, size_t skip = 0) {
    nlohmann::json found;
    PumpUntil([&] { web.Pump(); },
              [&] {
                const auto list = Reports();
                for (size_t i = skip; i < list.size(); ++i) {
                  if (list[i]["kind"] == kind) {
                    found = list[i];
                    return true;
                  }
                }
                return false;
              },
              20);
    return found;
  }

};

TEST_F(WebViewTest, ThePageSeesOurAgentOurClicksAndItsEnd) {
  WebView web;
  bool initialised = false;
  web.OnInitialised([&] { initialised = true; });
  ASSERT_TRUE(web.Start()) << web.ErrorText();
  // Asked before the page exists: kept and sent in order once it does.
  web.SetUserAgent(kAgent);
  web.LoadUrl(server_->Base() + "/index?video=film_web_01");
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.IsInitialised(); }, 20)) << web.ErrorText();
  EXPECT_TRUE(initialised);

  const auto open = WaitReport(web, "open");
  ASSERT_FALSE(open.is_null()) << "the page never reported its load";
  EXPECT_EQ(open["ua"], kAgent);
  EXPECT_EQ(open["video"], "film_web_01");
  EXPECT_EQ(open["w"], 1920);
  EXPECT_EQ(open["h"], 1080);

  struct Case {
    float px, py;  // glasses point
    double x, y;   // where the page saw the press
  };
  const Case cases[] = {{0, 0, 0, 1079}, {1920, 1080, 1919, 0}, {-50, 2000, 0, 0}};
  for (const Case& c : cases) {
    const size_t before = Reports().size();
    float nx = 0;
    float ny = 0;
    WebView::FromGlassesPoint(c.px, c.py, nx, ny);
    web.Click(nx, ny);
    const auto down = WaitReport(web, "down", before);
    ASSERT_FALSE(down.is_null()) << c.px << "," << c.py;
    EXPECT_NEAR(down["x"].get<double>(), c.x, 1.0) << c.px << "," << c.py;
    EXPECT_NEAR(down["y"].get<double>(), c.y, 1.0) << c.px << "," << c.py;
  }

  // Its frames arrive as pictures of the page's size.
  ASSERT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.Frame() != nullptr; }, 20));
  EXPECT_EQ(web.Frame()->Width(), 1920);
  EXPECT_EQ(web.Frame()->Height(), 1080);

  const size_t before = Reports().size();
  web.LoadUrl("about:blank");
  EXPECT_FALSE(WaitReport(web, "leave", before).is_null()) << "the page did not see its end";
  EXPECT_TRUE(PumpUntil([&] { web.Pump(); }, [&] { return web.PageUrl() == "about:blank"; }, 20));
  EXPECT_TRUE(web.ErrorText().empty()) << web.ErrorText();
}

}  // namespace
}  // namespace mirel
