#pragma once
// Loopback stand-ins for the public services the status bar's weather reads, answering in their
// reply shapes with fixed demo data, so the portal shows a city and its weather offline:
//
//   GET /weather/ip                                       the caller's address, plain text
//   GET /weather/v3/ip?key=<key>&ip=<address>             the city of an address
//   GET /weather/v3/weather/weatherInfo?key=<key>&city=<adcode>   the live weather of a city
//
// Every member is a string, as the real services send them. A key must be 32 lower-case
// hexadecimal characters (any such key is accepted); loopback and private addresses are in the
// first demo city.

#include <optional>
#include <string>
#include <string_view>

namespace mirel {

struct WeatherCity {
  const char* province;
  const char* city;
  const char* adcode;
  const char* rectangle;
  const char* weather;
  const char* temperature;
  const char* windDirection;
  const char* windPower;
  const char* humidity;
};

// The demo city of an IPv4 address text, or nothing when the text is not an IPv4 address.
std::optional<WeatherCity> WeatherCityOfIp(std::string_view ip);
std::optional<WeatherCity> WeatherCityOfAdcode(std::string_view adcode);

}  // namespace mirel
