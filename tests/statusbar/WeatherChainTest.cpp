// The weather chain against the reference server's stand-ins on loopback: public address ->
// city code -> live weather into the widget, and each of the three steps failing: the widget
// stays hidden, the attempts are spent one IP step at a time, and the key never reaches the log.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "core/HttpUtility.h"
#include "platform/engine/Engine.h"
#include "platform/http/CurlTransport.h"
#include "platform/image/Picture.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Node.h"
#include "server/ServerFixture.h"
#include "statusbar/GetWeather.h"
#include "statusbar/UI_WeatherIcon.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace mirel {
namespace {

// The reference server answers requests with this key, while "not-a-key" is refused; the first
// test also searches the log for this exact text.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

// Runs the real HTTP path against the fixture's server. Build makes a source and, if wanted, a
// widget under root_, and the tests then step the engine until the widget's content shows or the
// source has stopped. The request counters of the source tell how far each attempt came.
class WeatherChainTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    prefs_ = PreferenceStore::Open(folder_.Path() / "p.db").store;
    http_ = std::make_unique<HttpUtility>(transport_, *prefs_);
    // Finished transfers are handed over inside an engine step, so no answer arrives unless the
    // engine is stepped.
    engine_.AddHook(HookKind::Completion, [this](float) { transport_.Pump(); });
  }
  void TearDown() override {
    // The loops over cases destroy their own tree and set root_ to null, so there may be nothing
    // left here. Destroy takes effect at a flush, and no further frame will run one, hence the
    // explicit call before the HTTP objects and the server go.
    if (root_) root_->Destroy();
    engine_.GetScene().FlushDestroyed();
    http_.reset();
    ServerFixture::TearDown();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
  // The order is key, IP address, city, weather. A failure case replaces one entry and keeps the
  // rest, so just one step of the chain breaks.
  WeatherSettings StandIns() const {
    return {kKey, Url("/weather/ip"), Url("/weather/v3/ip?"), Url("/weather/v3/weather/weatherInfo?")};
  }

  // The source, and (unless `widget` is false) the widget of the status bar with its eleven pictures.
  void Build(const WeatherSettings& settings, bool widget = true) {
    root_ = Node::Create("Status", &engine_.GetScene().Root(Canvas::Glasses));
    Node* src = Node::Create("GetWeather", root_);
    // The node stays inactive until Configure has run, so the source does not start without its
    // settings.
    src->SetActive(false);
    source_ = src->AddComponent<GetWeather>();
    source_->Configure(settings);
    src->SetActive(true);
    if (widget) AddWidget();
  }
  void AddWidget() {
    Node* w = Node::Create("Weather", root_);
    // Inactive until all references below are set, for the same reason as the source.
    w->SetActive(false);
    content_ = Node::Create("Content", w);
    // Content starts hidden and is shown with a result, which makes its active flag the tests'
    // sign of delivery.
    content_->SetActive(false);
    icon_ = Node::Create("Icon", content_)->AddComponent<Image>();
    city_ = Node::Create("City", content_)->AddComponent<Text>();
    temperature_ = Node::Create("T", content_)->AddComponent<Text>();
    text_ = Node::Create("Text", content_)->AddComponent<Text>();
    widget_ = w->AddComponent<UI_WeatherIcon>();
    // The position in m_sps is the number WeatherIndex returns, 0 to 10, so the order of these
    // holders matters. Each gets a picture of its own, so that comparing sprites tells which one
    // was chosen.
    for (int i = 0; i < 11; ++i) {
      Node* holder = Node::Create("W" + std::to_string(i), w);
      holder->AddComponent<Image>()->SetSprite(Picture::Filled(4, 4, 0xFFFFFFFF, "w" + std::to_string(i)),
                                               "w" + std::to_string(i));
      holder->SetActive(false);
      widget_->m_sps.push_back(NodeRef(holder));
    }
    widget_->icon = Ref<Image>(icon_);
    widget_->cityName = Ref<Text>(city_);
    widget_->currentT = Ref<Text>(temperature_);
    // This field receives the weather text, such as 多云, and not a temperature, whatever its name
    // suggests.
    widget_->hightT = Ref<Text>(text_);
    widget_->content = NodeRef(content_);
    w->SetActive(true);
  }
  bool Step(const std::function<bool()>& done, double limit = 30) { return StepEngineUntil(engine_, done, limit); }

  TempFolder folder_;
  std::unique_ptr<PreferenceStore> prefs_;
  // Declared before http_ and engine_, which use it: members are destroyed in reverse order, so
  // the transport outlives both the utility and the hook that pumps it.
  CurlTransport transport_;
  std::unique_ptr<HttpUtility> http_;
  Engine engine_;
  Node* root_ = nullptr;
  GetWeather* source_ = nullptr;
  UI_WeatherIcon* widget_ = nullptr;
  Node* content_ = nullptr;
  Image* icon_ = nullptr;
  Text *city_ = nullptr, *temperature_ = nullptr, *text_ = nullptr;
};

TEST_F(WeatherChainTest, TheStandInsGiveTheCityItsTemperatureAndThePictureOfItsWeather) {
  LogCapture log;
  // Stored before any request is made, so that the log check below can show that the token is not
  // written out.
  prefs_->SetString("MirelUser_yp", "user-token-123");
  Build(StandIns());
  ASSERT_TRUE(Step([&] { return content_->ActiveSelf(); }));
  EXPECT_EQ(city_->text, "杭州市") << "loopback lies in the first demo city";
  EXPECT_EQ(temperature_->text, "18<size=40>℃</size>");
  EXPECT_EQ(text_->text, "多云");
  ASSERT_NE(icon_->sprite, nullptr);
  // The icon shares the holder's sprite, so comparing the two is enough to identify the picture.
  EXPECT_EQ(icon_->sprite, widget_->m_sps[1]->GetComponent<Image>()->sprite) << "多云 is picture 1";
  EXPECT_TRUE(icon_->GetNode().ActiveSelf());
  EXPECT_EQ(source_->ipRequests, 1);
  EXPECT_EQ(source_->weatherRequests, 1);
  EXPECT_FALSE(log.Contains(kKey)) << "the key never reaches the log";
  EXPECT_FALSE(log.Contains("user-token-123"));
  // Fetched once per run: nothing more is asked.
  StepEngineUntil(engine_, [] { return false; }, 0.5);
  // With one IP and one weather request already checked, a sum of 3 means exactly one city request
  // as well.
  EXPECT_EQ(source_->ipRequests + source_->cityRequests + source_->weatherRequests, 3);
}

TEST_F(WeatherChainTest, AnAnswerThatArrivesBeforeTheWidgetIsDeliveredWhenItRegisters) {
  Build(StandIns(), /*widget=*/false);
  // Both conditions are needed: the counter rises when the request goes out, and its answer may
  // still be on the way then.
  ASSERT_TRUE(Step([&] { return source_->weatherRequests == 1 && !transport_.Pending(); }));
  // A little more time lets the finished answer be processed, so that Delivered is false for want
  // of a widget and not for want of an answer.
  StepEngineUntil(engine_, [] { return false; }, 0.2);
  EXPECT_FALSE(source_->Delivered());
  AddWidget();
  ASSERT_TRUE(Step([&] { return content_->ActiveSelf(); }));
  EXPECT_EQ(city_->text, "杭州市");
}

TEST_F(WeatherChainTest, EachStepFailingLeavesTheWidgetHiddenAndSpendsTheAttempts) {
  struct Case {
    const char* name;
    WeatherSettings settings;
    // Expected numbers of requests for the three steps once the source has given up.
    int ip, city, weather;
    const char* logged;
  };
  const WeatherSettings ok = StandIns();
  // Each attempt starts again at the IP step, so the counts are nine up to the failing step and
  // zero after it: a failing city step gives 9, 9, 0.
  std::vector<Case> cases = {
      // Nine IP requests one second apart, then nothing more.
      {"ip", {kKey, Url("/weather/no-ip"), ok.cityURL, ok.weatherURL}, 9, 0, 0, "未获取到IP地址!"},
      {"city", {kKey, ok.ipURL, Url("/weather/no-city?"), ok.weatherURL}, 9, 9, 0, "未获取到城市信息!"},
      {"weather", {kKey, ok.ipURL, ok.cityURL, Url("/weather/no-weather?")}, 9, 9, 9, "未获取到天气信息!"},
      // A refused key: every answer is a status other than "1".
      {"city refused", {"not-a-key", ok.ipURL, ok.cityURL, ok.weatherURL}, 9, 9, 0, "解析城市信息失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Build(c.settings);
    // Nine attempts a second apart take longer than the other tests need, hence the higher limit.
    ASSERT_TRUE(Step([&] { return source_->Stopped(); }, 60));
    // Stopped must be final: a request sent after it would raise the counters checked next.
    StepEngineUntil(engine_, [] { return false; }, 0.3);
    EXPECT_EQ(source_->ipRequests, c.ip);
    EXPECT_EQ(source_->cityRequests, c.city);
    EXPECT_EQ(source_->weatherRequests, c.weather);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    EXPECT_FALSE(content_->ActiveSelf()) << "no result: the widget stays hidden";
    // The old source and widget must be gone before the next Build, and root_ is cleared so that
    // TearDown does not touch a destroyed node.
    root_->Destroy();
    engine_.GetScene().FlushDestroyed();
    root_ = nullptr;
  }
}

// A provider of the test's own whose answers are hostile: a huge address, text that is no
// address, a city code that is no code.
class HostileWeatherTest : public WeatherChainTest {
 protected:
  void SetUp() override {
    WeatherChainTest::SetUp();
    // 200 * 1024 is 204800 bytes, well over the 65536 the reply may have.
    hostile_.Get("/huge-ip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200 * 1024, '1'), "text/plain");
    });
    // The text begins with a valid address, so the check has to cover the whole answer and not
    // just its start.
    hostile_.Get("/not-ip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("10.0.0.1&key=x", "text/plain");
    });
    // The line break at the end is accepted: the case that uses this address gets as far as the
    // city step.
    hostile_.Get("/ip", [](const httplib::Request&, httplib::Response& res) { res.set_content("10.0.0.1\n", "text/plain"); });
    // The status is "1" as in a good answer, so the adcode is the only ground for refusal.
    hostile_.Get("/v3/ip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"1","city":"x","adcode":"110000&city=../../x"})", "application/json");
    });
    // Binding happens before the thread starts, so port_ is known before a URL is built from it.
    port_ = hostile_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { hostile_.listen_after_bind(); });
    // Neither a request nor the stop in TearDown may come before the server is running.
    StepUntil([] {}, [&] { return hostile_.is_running(); });
  }
  void TearDown() override {
    // Stopping makes the listening call return, and only then can join end; destroying a thread
    // that is still joinable would terminate the program.
    hostile_.stop();
    thread_.join();
    WeatherChainTest::TearDown();
  }
  std::string Hostile(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  httplib::Server hostile_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(HostileWeatherTest, AnAnswerTooLargeOrNotWhatItClaimsIsRefusedBeforeItIsUsed) {
  struct Case {
    const char* name;
    WeatherSettings settings;
    int ip, city, weather;
    const char* logged;
  };
  const WeatherSettings ok = StandIns();
  // A refused address is never passed on, so the city count stays 0; a refused city code likewise
  // keeps the weather count at 0.
  const std::vector<Case> cases = {
      {"huge address", {kKey, Hostile("/huge-ip"), ok.cityURL, ok.weatherURL}, 9, 0, 0,
       "refused: the weather reply is response body larger than 65536 bytes"},
      {"no address", {kKey, Hostile("/not-ip"), ok.cityURL, ok.weatherURL}, 9, 0, 0,
       "the IP service answered no IP address"},
      {"no city code", {kKey, Hostile("/ip"), Hostile("/v3/ip?"), ok.weatherURL}, 9, 9, 0, "is not a city code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Build(c.settings);
    ASSERT_TRUE(Step([&] { return source_->Stopped(); }, 60));
    EXPECT_EQ(source_->ipRequests, c.ip);
    EXPECT_EQ(source_->cityRequests, c.city);
    EXPECT_EQ(source_->weatherRequests, c.weather);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    EXPECT_FALSE(content_->ActiveSelf());
    root_->Destroy();
    engine_.GetScene().FlushDestroyed();
    root_ = nullptr;
  }
}

TEST(WeatherChecks, AnAddressIsAnIpAddressAndACityCodeIsDigits) {
  for (const char* ip : {"10.0.0.1", "::1", "2001:db8::7", "255.255.255.255"}) EXPECT_TRUE(GetWeather::IsIpAddress(ip)) << ip;
  // Each of these is near to an address: a part missing, 256 beyond a byte, or extra text behind
  // it. The bracketed form that URLs use is refused too.
  for (const char* ip : {"", "10.0.0", "10.0.0.256", "10.0.0.1&key=x", "h.example", "10.0.0.1/x", "[::1]"})
    EXPECT_FALSE(GetWeather::IsIpAddress(ip)) << ip;
  // The length is not fixed at six, as "1" passes, but thirteen digits are too many, and a leading
  // space is not trimmed.
  for (const char* code : {"110000", "330100", "1"}) EXPECT_TRUE(GetWeather::IsCityCode(code)) << code;
  for (const char* code : {"", "11000a", "110000&city=x", "1234567890123", " 110000"})
    EXPECT_FALSE(GetWeather::IsCityCode(code)) << code;
}

TEST(WeatherTable, WeatherTextsSelectTheirPictureAndOthersNone) {
  struct Case {
    const char* text;
    int index;
  } cases[] = {{"晴", 0},  {"多云", 1},  {"有风", 2},      {"毛毛雨/细雨", 3}, {"小雨-中雨", 4}, {"大暴雨-特大暴雨", 5},
               {"阵雨", 6}, {"雷阵雨并伴有冰雹", 7}, {"雨夹雪", 8}, {"中雪-大雪", 9}, {"大雪-暴雪", 10},
               {"雾", -1}, {"", -1}, {"晴 ", -1}};
  // The text must match exactly: 晴 gives 0, but with a space behind it -1, which stands for no
  // picture.
  for (const Case& c : cases) EXPECT_EQ(UI_WeatherIcon::WeatherIndex(c.text), c.index) << c.text;
}

TEST(WeatherAnswer, ACountOfZeroOrABrokenAnswerIsNotAResult) {
  std::string error;
  // Reading succeeds here, with the count kept as text and no entries in lives, so whoever uses
  // the answer has to look at those two. Text that is not JSON gives an empty result and fills
  // error.
  auto zero = GetWeather::ReadWeather(R"({"status":"1","infocode":"10000","count":"0","lives":[]})", error);
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->count, "0");
  EXPECT_TRUE(zero->lives.empty());
  EXPECT_FALSE(GetWeather::ReadWeather("<html>", error));
  EXPECT_FALSE(error.empty());
  // This is valid JSON, but an array where an object is needed.
  EXPECT_FALSE(GetWeather::ReadCity("[1,2]", error));
}

}  // namespace
}  // namespace mirel
