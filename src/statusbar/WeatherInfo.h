#pragma once
// The answers of the weather provider, read by member name (every member is text).

#include <string>

namespace mirel {

// The IP-location answer.
struct CityInfo {
  std::string status, info, infocode, province, city, adcode, rectangle;
};

// One result of the live weather answer.
struct WeatherInfo {
  std::string province, city, adcode, weather, temperature, winddirection, windpower, humidity, reporttime;
};

}  // namespace mirel
