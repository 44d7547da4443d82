// The weather stand-ins answer in the shapes the status bar reads: plain-text IP, then the city of
// that IP, then the live weather of the city's code, every member a string.

#include "server/WeatherRoutes.h"

#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace mirel {
namespace {

// Sent wherever a request has to get past the key check; the failure cases leave it out or send
// ABC instead.
const std::string kKey = "0123456789abcdef0123456789abcdef";

class WeatherRoutesTest : public ServerFixture {};

TEST_F(WeatherRoutesTest, TheChainFromIpToCityToWeatherGivesTheDemoWeather) {
  // Fetched through the raw client, because this body is bare text while Get() hands back parsed
  // JSON.
  auto ip = Client().Get("/weather/ip");
  ASSERT_TRUE(ip);
  EXPECT_EQ(ip->status, 200);
  EXPECT_EQ(ip->body, "127.0.0.1");
  // rfind from position 0 is a prefix test, so a charset after the type still passes.
  EXPECT_EQ(ip->get_header_value("Content-Type").rfind("text/plain", 0), 0u);

  auto city = Get("/weather/v3/ip?key=" + kKey + "&ip=" + ip->body);
  for (const char* member : {"status", "info", "infocode", "province", "city", "adcode", "rectangle"}) {
    EXPECT_TRUE(city[member].is_string()) << member << " in " << city.dump();
  }
  EXPECT_EQ(city["status"], "1");
  EXPECT_EQ(city["city"], "杭州市");

  // get<std::string>() throws if adcode is not a string, so this request depends on the member
  // check above.
  auto weather = Get("/weather/v3/weather/weatherInfo?key=" + kKey + "&city=" + city["adcode"].get<std::string>());
  EXPECT_EQ(weather["status"], "1");
  EXPECT_EQ(weather["infocode"], "10000");
  EXPECT_EQ(weather["count"], "1");
  // Fatal on a wrong size, because the next line takes element 0.
  ASSERT_EQ(weather["lives"].size(), 1u);
  const auto& live = weather["lives"][0];
  for (const char* member : {"province", "city", "adcode", "weather", "temperature", "winddirection", "windpower",
                             "humidity", "reporttime"}) {
    EXPECT_TRUE(live[member].is_string()) << member;
  }
  EXPECT_EQ(live["city"], "杭州市");
  EXPECT_EQ(live["weather"], "多云");
  EXPECT_EQ(live["temperature"], "18");
}

TEST_F(WeatherRoutesTest, BadKeysAndParametersAnswerTheServicesFailureShape) {
  struct Case {
    std::string path;
    const char* status;
    const char* infocode;
  };
  const std::vector<Case> cases = {
      {"/weather/v3/ip?ip=127.0.0.1", "0", "10001"},
      {"/weather/v3/ip?key=ABC&ip=127.0.0.1", "0", "10001"},
      {"/weather/v3/ip?key=" + kKey + "&ip=not-an-ip", "0", "20000"},
      {"/weather/v3/ip?key=" + kKey + "&ip=256.1.1.1", "0", "20000"},
      {"/weather/v3/ip?key=" + kKey, "0", "20000"},
      {"/weather/v3/weather/weatherInfo?city=330100", "0", "10001"},
      {"/weather/v3/weather/weatherInfo?key=" + kKey, "0", "20000"},
  };
  for (const auto& c : cases) {
    auto reply = Get(c.path);
    // A refusal is still HTTP 200; only status and infocode inside the body tell it from an
    // answer.
    EXPECT_EQ(lastStatus_, 200) << c.path;
    EXPECT_EQ(reply["status"], c.status) << c.path;
    EXPECT_EQ(reply["infocode"], c.infocode) << c.path;
    EXPECT_TRUE(reply["info"].is_string()) << c.path;
  }
}

TEST_F(WeatherRoutesTest, AnUnknownCityHasNoLiveWeather) {
  auto reply = Get("/weather/v3/weather/weatherInfo?key=" + kKey + "&city=999999");
  EXPECT_EQ(reply["status"], "1");
  EXPECT_EQ(reply["count"], "0");
  // empty() is also true for a JSON null, so the array check is what proves that the reply carries
  // [].
  EXPECT_TRUE(reply["lives"].is_array());
  EXPECT_TRUE(reply["lives"].empty());
}

TEST(WeatherCityTest, AddressesMapToDemoCitiesDeterministically) {
  for (const char* local : {"127.0.0.1", "10.1.2.3", "192.168.0.9", "172.20.0.1"}) {
    auto city = WeatherCityOfIp(local);
    ASSERT_TRUE(city) << local;
    EXPECT_STREQ(city->adcode, "330100") << local;
  }
  // Which city a public address gets is left open; it must be the same on each call, and its
  // adcode must lead back to a known city.
  auto a = WeatherCityOfIp("8.8.4.4");
  auto b = WeatherCityOfIp("8.8.4.4");
  ASSERT_TRUE(a && b);
  EXPECT_STREQ(a->adcode, b->adcode);
  EXPECT_TRUE(WeatherCityOfAdcode(a->adcode));
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "1..2.3", "a.b.c.d", "1.2.3.4 ", "0001.2.3.4"}) {
    EXPECT_FALSE(WeatherCityOfIp(bad)) << bad;
  }
}

}  // namespace
}  // namespace mirel
