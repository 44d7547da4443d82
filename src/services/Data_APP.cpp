#include "services/Data_APP.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/json/JsonError.h"

namespace mirel {
namespace {

using TextField = std::string Data_APP::*;

constexpr std::array<std::pair<std::string_view, TextField>, 9> kTextFields{{
    {"name", &Data_APP::name},
    {"introduce", &Data_APP::introduce},
    {"iconUrl", &Data_APP::iconUrl},
    {"dowloadUrl", &Data_APP::dowloadUrl},
    {"packageName", &Data_APP::packageName},
    {"lableIds", &Data_APP::lableIds},
    {"lableNames", &Data_APP::lableNames},
    {"categoryNames", &Data_APP::categoryNames},
    {"categoryIds", &Data_APP::categoryIds},
}};

[[noreturn]] void Refuse(std::string_view key, std::string_view expected, const JsonValue& value) {
  throw JsonError("app member \"" + std::string(key) + "\": expected " + std::string(expected) +
                  ", got " + std::string(JsonTypeName(value.Type())));
}

std::string TextOf(std::string_view key, const JsonValue& value) {
  if (value.IsNull()) return {};
  if (!value.IsString()) Refuse(key, "a string or null", value);
  return std::string(value.AsString());
}

std::vector<std::string> TextsOf(std::string_view key, const JsonValue& value) {
  std::vector<std::string> texts;
  if (value.IsNull()) return texts;
  if (!value.IsArray()) Refuse(key, "an array of strings or null", value);
  for (JsonValue item : value.Items()) {
    if (!item.IsString()) Refuse(key, "only strings in the array", item);
    texts.emplace_back(item.AsString());
  }
  return texts;
}

}  // namespace

std::shared_ptr<Data_APP> Data_APP::FromJson(const JsonValue& data) {
  if (!data.IsObject()) {
    throw JsonError("app detail: expected an object, got " + std::string(JsonTypeName(data.Type())));
  }
  auto app = std::make_shared<Data_APP>();
  for (auto [key, value] : data.Members()) {
    if (key == "id") {
      if (!value.IsInteger()) Refuse(key, "an integer", value);
      int64_t number = value.AsInt();
      if (number < INT32_MIN || number > INT32_MAX) {
        throw JsonError("app member \"id\": integer " + value.ToText() + " is out of 32-bit range");
      }
      app->id = static_cast<int>(number);
    } else if (key == "publicityImgs") {
      app->publicityImgs = TextsOf(key, value);
    } else {
      for (const auto& [name, field] : kTextFields) {
        if (key == name) {
          (*app).*field = TextOf(key, value);
          break;
        }
      }
    }
  }
  return app;
}

}  // namespace mirel
