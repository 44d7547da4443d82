/*
 * Fetches the live weather through a chain of three HTTP requests, each started from the answer to
 * the one before: public address, city code, weather. Configure has to supply the addresses and
 * key before Start sends the first request. Most failures lead back to GetIP, which alone spends
 * the shared budget requestCount, while an answer that cannot be parsed ends the chain through
 * Stop. The weather text is parked in waiting_ until a receiver exists, and delivered_ then keeps
 * the chain from running again.
 */
#include "statusbar/GetWeather.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

#include "core/HttpUtility.h"
#include "platform/http/FormEncoding.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

std::string Member(const JsonValue& v, const char* name) { return v[name].ToText(); }

// Shown in a log line: at most the first 64 bytes of what a service answered.
std::string Shown(const std::string& text) { return text.size() <= 64 ? text : text.substr(0, 64) + "…"; }

}  // namespace

void GetWeather::Configure(const WeatherSettings& s) {
  key = s.key;
  ipURL = s.ipURL;
  cityURL = s.cityURL;
  weatherURL = s.weatherURL;
}

void GetWeather::Awake() {
  if (Instance && Instance != this) Log::Error("GetWeather: a second weather source replaces the first");
  Instance = this;
}

// A source that was already replaced leaves the newer Instance in place.
void GetWeather::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GetWeather::Start() { GetIP(); }

// Cancels only the pending retry. An IP or city answer that arrives later goes no further, because
// the next step checks stopped_.
void GetWeather::Stop() {
  stopped_ = true;
  retry_.Cancel();
}

void GetWeather::Resume() {
  // Only a chain that ran out of attempts can be resumed; one ended by an unreadable answer or a
  // missing HTTP client leaves outOfAttempts_ false. Below, stopped_ has to be cleared before
  // GetIP, which otherwise returns at once.
  if (!outOfAttempts_ || delivered_ || !HasScene()) return;
  Log::Info("weather: asking again with a fresh budget of attempts");
  outOfAttempts_ = false;
  stopped_ = false;
  requestCount = 10;
  GetIP();
}

void GetWeather::GetIP() {
  if (stopped_ || delivered_) return;
  // Counts down before the test, so a budget of 10 sends nine IP requests: the tenth call reaches
  // 0 and ends the chain. Failures of the later steps also come back here and spend from the same
  // budget.
  requestCount -= 1;
  if (requestCount <= 0) {
    Log::Info("weather: no attempts left; the weather is not shown until the server answers again");
    outOfAttempts_ = true;
    Stop();
    return;
  }
  HttpUtility* http = HttpUtility::Instance;
  if (!http) {
    Log::Error("weather: no HTTP client");
    Stop();
    return;
  }
  ++ipRequests;
  request_ = http->GetPublic(
      Owner(), ipURL,
      [this](const std::string& answer) {
        std::string ip = answer;
        // inet_pton accepts no surrounding blanks or line breaks, so a trailing newline would make
        // a good address fail.
        std::erase_if(ip, [](char c) { return c == '\n' || c == '\r' || c == ' '; });
        if (!IsIpAddress(ip)) {
          // Only an address goes into the city query, never whatever else a service answered.
          Log::Error("weather: the IP service answered no IP address (\"{}\", {} bytes); asking again",
                     Shown(ip), ip.size());
          if (TimerService* timers = Services().timers) retry_ = timers->After(Owner(), 1.0f, [this] { GetIP(); });
          return;
        }
        Log::Info("weather: public address {}", ip);
        GetCityInfo(ip);
      },
      [this] {
        Log::Error("未获取到IP地址!");
        if (TimerService* timers = Services().timers) retry_ = timers->After(Owner(), 1.0f, [this] { GetIP(); });
      });
}

void GetWeather::GetCityInfo(const std::string& ip) {
  HttpUtility* http = HttpUtility::Instance;
  if (!http || stopped_) return;
  const std::string url = cityURL + "key=" + FormEncoding::EscapeComponent(key) + "&ip=" + FormEncoding::EscapeComponent(ip);
  Log::Info("weather: city of {}", HttpUtility::LoggableUrl(url));
  ++cityRequests;
  request_ = http->GetPublic(
      Owner(), url,
      [this](const std::string& answer) {
        Log::Debug("weather: city answer {}", answer);
        std::string error;
        auto city = ReadCity(answer, error);
        if (!city) {
          Log::Error("解析城市Error>{}", error);
          Stop();
          return;
        }
        // A status of 1 alone is not enough, since the adcode goes into the next query; an empty
        // one, for instance, fails IsCityCode and costs another attempt.
        if (city->status == "1" && !IsCityCode(city->adcode)) {
          Log::Error("weather: the city answer's adcode \"{}\" is not a city code", Shown(city->adcode));
          GetIP();
          return;
        }
        if (city->status == "1") {
          Log::Info("{}={}", city->city, city->adcode);
          GetWeatherInfo(city->adcode);
        } else {
          Log::Error("解析城市信息失败");
          GetIP();
        }
      },
      [this] {
        Log::Error("未获取到城市信息!");
        // Starts over from the IP step at once, without the one-second wait that follows a failed
        // IP request.
        GetIP();
      });
}

void GetWeather::GetWeatherInfo(const std::string& cityCode) {
  HttpUtility* http = HttpUtility::Instance;
  if (!http || stopped_) return;
  const std::string url =
      weatherURL + "key=" + FormEncoding::EscapeComponent(key) + "&city=" + FormEncoding::EscapeComponent(cityCode);
  ++weatherRequests;
  request_ = http->GetPublic(
      Owner(), url,
      [this](const std::string& answer) {
        Log::Debug("weather: weather answer {}", answer);
        // Kept as unparsed text, because the receiver may be set later; SetReceiver then delivers
        // it.
        waiting_ = answer;
        if (weatherCallBack) Deliver();
      },
      [this] {
        Log::Error("未获取到天气信息!");
        GetIP();
      });
}

void GetWeather::SetReceiver(std::function<void(const WeatherInfo&)> receiver) {
  weatherCallBack = std::move(receiver);
  if (weatherCallBack && waiting_) Deliver();
}

void GetWeather::Deliver() {
  // Both callers have checked that a receiver is set and an answer is waiting. The answer is taken
  // out first, so it is handled once and a retry can store a new one.
  std::string text = std::move(*waiting_);
  waiting_.reset();
  std::string error;
  auto answer = ReadWeather(text, error);
  if (!answer) {
    Log::Error("解析天气信息错误 >:{}", error);
    Stop();
    return;
  }
  if (answer->status == "1" && answer->infocode == "10000" && answer->count != "0") {
    Log::Info("加载天气信息成功!>{}", answer->livesText);
    if (!answer->lives.empty()) {
      // Set before the callback, so a GetIP or Resume called from inside the receiver does
      // nothing.
      delivered_ = true;
      weatherCallBack(answer->lives.front());
    }
    return;
  }
  Log::Error("天气信息状态错误!");
  GetIP();
}

bool GetWeather::IsIpAddress(const std::string& text) {
  // INET6_ADDRSTRLEN counts the terminating null, so at most 45 characters pass. The buffer is
  // sized for IPv6 and holds the shorter IPv4 result too.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return false;
  unsigned char bytes[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

bool GetWeather::IsCityCode(const std::string& text) {
  return !text.empty() && text.size() <= 12 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<CityInfo> GetWeather::ReadCity(const std::string& text, std::string& error) {
  JsonDocument doc = JsonDocument::Parse(text);
  if (!doc.Ok() || !doc.Root().IsObject()) {
    error = doc.Ok() ? "the answer is not a JSON object" : doc.Error();
    return std::nullopt;
  }
  JsonValue r = doc.Root();
  // Filled by position, so the order here has to follow the members of CityInfo.
  return CityInfo{Member(r, "status"), Member(r, "info"),   Member(r, "infocode"), Member(r, "province"),
                  Member(r, "city"),   Member(r, "adcode"), Member(r, "rectangle")};
}

std::optional<GetWeather::WeatherAnswer> GetWeather::ReadWeather(const std::string& text, std::string& error) {
  JsonDocument doc = JsonDocument::Parse(text);
  if (!doc.Ok() || !doc.Root().IsObject()) {
    error = doc.Ok() ? "the answer is not a JSON object" : doc.Error();
    return std::nullopt;
  }
  JsonValue r = doc.Root();
  // livesText keeps the whole list as text for the log line in Deliver, while the loop fills
  // lives, of which Deliver hands on only the first entry.
  WeatherAnswer a{Member(r, "status"), Member(r, "infocode"), Member(r, "count"), r["lives"].ToText(), {}};
  for (JsonValue live : r["lives"].Items()) {
    a.lives.push_back(WeatherInfo{Member(live, "province"), Member(live, "city"), Member(live, "adcode"),
                                  Member(live, "weather"), Member(live, "temperature"), Member(live, "winddirection"),
                                  Member(live, "windpower"), Member(live, "humidity"), Member(live, "reporttime")});
  }
  return a;
}

}  // namespace mirel
