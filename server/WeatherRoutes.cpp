/*
 * Answers address, city and weather lookups from one fixed table, without any outside call. A
 * client first learns its address, trades it for a city and its adcode, then asks for the weather
 * by that adcode. Both keyed handlers check the key's form before any other parameter, and build
 * failures with the same helper. No state changes between requests, so equal queries get equal
 * answers.
 */
#include "server/WeatherRoutes.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/log/Log.h"
#include "server/Envelope.h"
#include "server/Routes.h"
#include "server/ServerContext.h"

namespace mirel {
namespace {

// The first entry also serves local addresses, and the table's size is the divisor that spreads
// the others, so reordering or adding cities changes which address gets which city.
constexpr std::array<WeatherCity, 4> kCities{{
    {"浙江省", "杭州市", "330100", "119.9,30.1;120.5,30.5", "多云", "18", "东南", "≤3", "62"},
    {"北京市", "北京市", "110000", "116.0,39.6;116.8,40.2", "晴", "6", "西北", "4", "28"},
    {"广东省", "深圳市", "440300", "113.7,22.4;114.6,22.9", "小雨", "24", "南", "≤3", "85"},
    {"四川省", "成都市", "510100", "103.8,30.4;104.3,30.9", "阴", "12", "北", "≤3", "74"},
}};

// Fixed, so every run shows the same demo weather.
constexpr const char* kReportTime = "2026-01-01 08:00:00";

// Accepts exactly four decimal parts separated by single dots, with nothing before or after.
std::optional<std::array<int, 4>> ParseIpv4(std::string_view text) {
  std::array<int, 4> parts{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    const char* start = p;
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    // from_chars takes a minus sign, hence the check for negatives. The width limit refuses "0001"
    // although its value is in range; "001" passes as 1.
    if (ec != std::errc() || next - start > 3 || parts[i] < 0 || parts[i] > 255) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return parts;
}

bool IsServiceKey(std::string_view key) {
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Only the envelope says that a query failed; this function sets no HTTP status.
Json Failure(const char* info, const char* infocode) {
  Json out;
  out["status"] = "0";
  out["info"] = info;
  out["infocode"] = infocode;
  return out;
}

void HandleIp(const httplib::Request& req, httplib::Response& res) {
  // The caller's own address as the real service sees it; on loopback that is 127.0.0.1.
  res.set_content(req.remote_addr.empty() ? std::string("127.0.0.1") : req.remote_addr,
                  "text/plain; charset=utf-8");
}

void HandleCity(const httplib::Request& req, httplib::Response& res) {
  if (!IsServiceKey(req.get_param_value("key"))) {
    Log::Info("weather stand-in: city query with a missing or malformed key");
    return SendJson(res, Failure("INVALID_USER_KEY", "10001"));
  }
  auto city = WeatherCityOfIp(req.get_param_value("ip"));
  if (!city) {
    Log::Info("weather stand-in: city query with an ip that is not IPv4");
    return SendJson(res, Failure("INVALID_PARAMS", "20000"));
  }
  Json out;
  out["status"] = "1";
  out["info"] = "OK";
  out["infocode"] = "10000";
  out["province"] = city->province;
  out["city"] = city->city;
  out["adcode"] = city->adcode;
  out["rectangle"] = city->rectangle;
  SendJson(res, out);
}

void HandleWeather(const httplib::Request& req, httplib::Response& res) {
  if (!IsServiceKey(req.get_param_value("key"))) {
    Log::Info("weather stand-in: weather query with a missing or malformed key");
    return SendJson(res, Failure("INVALID_USER_KEY", "10001"));
  }
  // A missing parameter reads as an empty string, so this refuses both. An unknown but non-empty
  // code is no failure.
  const std::string code = req.get_param_value("city");
  if (code.empty()) return SendJson(res, Failure("INVALID_PARAMS", "20000"));
  Json out;
  out["status"] = "1";
  out["info"] = "OK";
  out["infocode"] = "10000";
  Json lives = Json::array();
  if (auto city = WeatherCityOfAdcode(code)) {
    Json live;
    live["province"] = city->province;
    live["city"] = city->city;
    live["adcode"] = city->adcode;
    live["weather"] = city->weather;
    live["temperature"] = city->temperature;
    live["winddirection"] = city->windDirection;
    live["windpower"] = city->windPower;
    live["humidity"] = city->humidity;
    live["reporttime"] = kReportTime;
    lives.push_back(std::move(live));
  }
  // An unknown city answers success with no results, as the real service does.
  out["count"] = std::to_string(lives.size());
  // Moved only after count has read the size; a moved-from array could no longer give it.
  out["lives"] = std::move(lives);
  SendJson(res, out);
}

}  // namespace

std::optional<WeatherCity> WeatherCityOfIp(std::string_view ip) {
  auto parts = ParseIpv4(ip);
  if (!parts) return std::nullopt;
  const auto [a, b, c, d] = *parts;
  // Loopback, the private ranges 10.x, 192.168.x and 172.16.x to 172.31.x, and 0.x.
  const bool local = a == 127 || a == 10 || (a == 192 && b == 168) || (a == 172 && b >= 16 && b < 32) ||
                     a == 0;
  if (local) return kCities[0];
  return kCities[static_cast<size_t>(a + b + c + d) % kCities.size()];
}

// Compares the whole code as text, so a prefix or a city name finds nothing.
std::optional<WeatherCity> WeatherCityOfAdcode(std::string_view adcode) {
  for (const auto& city : kCities) {
    if (adcode == city.adcode) return city;
  }
  return std::nullopt;
}

void RegisterWeatherRoutes(ServerContext&, httplib::Server& http) {
  http.Get("/weather/ip", HandleIp);
  http.Get("/weather/v3/ip", HandleCity);
  http.Get("/weather/v3/weather/weatherInfo", HandleWeather);
}

}  // namespace mirel
