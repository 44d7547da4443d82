#pragma once
// Fills a record from a JSON object by member name: each member whose name is exactly that of a
// listed field (case counts) sets it, members without a field are skipped, and a later repeat of
// a name wins. Texts must be JSON strings (null leaves ""), integers JSON integers within 32 bits;
// anything else, or an object that is not an object, raises JsonError naming the member.
//
//   static const NamedFields<Music> kFields = NamedFields<Music>("song")
//       .Int("id", &Music::id).Text("name", &Music::name);
//   kFields.Read(item, music);

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/JsonError.h"
#include "platform/json/JsonValue.h"

namespace mirel {

template <typename Record>
class NamedFields {
 public:
  using Reader = std::function<void(Record&, const JsonValue&)>;

  // `what` names the record in error texts ("song", "singer").
  explicit NamedFields(std::string what) : what_(std::move(what)) {}

  NamedFields& Text(std::string name, std::string Record::*field) {
    std::string key = name;
    return Custom(std::move(name), [what = what_, key, field](Record& record, const JsonValue& value) {
      record.*field = TextOf(what, key, value);
    });
  }

  NamedFields& Int(std::string name, int Record::*field) {
    std::string key = name;
    return Custom(std::move(name), [what = what_, key, field](Record& record, const JsonValue& value) {
      record.*field = IntOf(what, key, value);
    });
  }

  const std::string& What() const { return what_; }

  // A field with its own reading (a nested list, a value of any kind).
  NamedFields& Custom(std::string name, Reader reader) {
    fields_.emplace_back(std::move(name), std::move(reader));
    return *this;
  }

  void Read(const JsonValue& object, Record& record) const {
    if (!object.IsObject()) {
      throw JsonError(what_ + ": expected an object, got " + std::string(JsonTypeName(object.Type())));
    }
    for (auto [key, value] : object.Members()) {
      for (const auto& [name, reader] : fields_) {
        if (key == name) {
          reader(record, value);
          break;
        }
      }
    }
  }

  // The readers of one member, for Custom fields; `what` names the record as above.
  [[noreturn]] static void Refuse(const std::string& what, std::string_view key, std::string_view expected,
                                  const JsonValue& value) {
    throw JsonError(what + " member \"" + std::string(key) + "\": expected " + std::string(expected) +
                    ", got " + std::string(JsonTypeName(value.Type())));
  }

  static std::string TextOf(const std::string& what, std::string_view key, const JsonValue& value) {
    if (value.IsNull()) return {};
    if (!value.IsString()) Refuse(what, key, "a string or null", value);
    return std::string(value.AsString());
  }

  static int IntOf(const std::string& what, std::string_view key, const JsonValue& value) {
    if (!value.IsInteger()) Refuse(what, key, "an integer", value);
    int64_t number = value.AsInt();
    if (number < INT32_MIN || number > INT32_MAX) {
      throw JsonError(what + " member \"" + std::string(key) + "\": integer " + value.ToText() +
                      " is out of 32-bit range");
    }
    return static_cast<int>(number);
  }

 private:
  std::string what_;
  std::vector<std::pair<std::string, Reader>> fields_;
};

}  // namespace mirel
