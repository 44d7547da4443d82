#pragma once
// The weather source: once per run it finds the device's public IP address (ipURL answers it as
// plain text), turns it into a city code with the IP-location service (cityURL, "/v3/ip?") and
// asks the same provider for the live weather of that city (weatherURL,
// "/v3/weather/weatherInfo?"); the first result goes to the receiver, weatherCallBack.
//
//   IP step: spend one of requestCount attempts (none left: the chain stops until Resume()); GET
//            ipURL; the answer without blanks and line breaks is the address; a failure waits 1 s
//            and runs the IP step again.
//   City:    GET cityURL key=..&ip=..; status "1" gives adcode and the weather step; another
//            status, or a failed request, runs the IP step again; an answer that is not JSON
//            ends the chain.
//   Weather: GET weatherURL key=..&city=..; a failed request runs the IP step again; the answer
//            waits until a receiver is set; status "1", infocode "10000" and count not "0" hand
//            the first of `lives` to the receiver; other values run the IP step again; an answer
//            that is not JSON ends the chain.
//
// The addresses and the key are settings (by default the content server's stand-ins). The key
// goes only into the provider's addresses: every logged address has it masked. The requests
// carry no user token, since the provider is not the content server. Each answer is read up to
// the weather's reply limit (HttpUtility's ReplyLimits: larger answers are refused as failures).
// The IP answer must be an IP address and the city code digits, else the step counts as failed;
// both are escaped before they go into a query.

#include <functional>
#include <optional>
#include <string>

#include "core/ReplyHandle.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/time/TimerService.h"
#include "statusbar/WeatherInfo.h"

namespace mirel {

struct WeatherSettings {
  std::string key;         // 32 lower-case hexadecimal characters
  std::string ipURL;       // answers the caller's own address as plain text
  std::string cityURL;     // ends in "/v3/ip?"
  std::string weatherURL;  // ends in "/v3/weather/weatherInfo?"
};

class GetWeather : public Behaviour {
  MIREL_BEHAVIOUR(GetWeather)
 public:
  static inline GetWeather* Instance = nullptr;

  // ---- fields ---------------------------------------------------------------------------------
  std::string key, ipURL, cityURL, weatherURL;
  int requestCount = 10;  // the budget of attempts; each IP step spends one
  std::function<void(const WeatherInfo&)> weatherCallBack;

  void Configure(const WeatherSettings& s);

  // The chain's steps (Start runs the first).
  void GetIP();
  void GetCityInfo(const std::string& ip);
  void GetWeatherInfo(const std::string& cityCode);

  // Runs the chain again with a fresh budget when it ran out of attempts without a result (the
  // provider did not answer, e.g. a content server started after the portal); otherwise nothing.
  void Resume();

  // Sets the receiver; an answer that was waiting for one is delivered now.
  void SetReceiver(std::function<void(const WeatherInfo&)> receiver);

  // Requests sent so far, by step (tests count them).
  int ipRequests = 0, cityRequests = 0, weatherRequests = 0;
  bool Stopped() const { return stopped_; }
  bool Delivered() const { return delivered_; }

  // What the IP step and the city step must have before their answer is used: an IPv4 or IPv6
  // address in its usual text; a city code of 1 to 12 digits.
  static bool IsIpAddress(const std::string& text);
  static bool IsCityCode(const std::string& text);

  // Readers of the two answers; absent when the text is not a JSON object.
  static std::optional<CityInfo> ReadCity(const std::string& text, std::string& error);
  struct WeatherAnswer {
    std::string status, infocode, count, livesText;
    std::vector<WeatherInfo> lives;
  };
  static std::optional<WeatherAnswer> ReadWeather(const std::string& text, std::string& error);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Stop();
  void Deliver();
  bool stopped_ = false;
  bool outOfAttempts_ = false;
  bool delivered_ = false;
  std::optional<std::string> waiting_;  // a weather answer waiting for the receiver
  ReplyHandle request_;
  TimerHandle retry_;
};

}  // namespace mirel
