#pragma once
// Builds one record per element of a reply's list, under the list's own rule for an element that
// cannot be read: skip it and go on, or end the whole decode.
//
//   BaseAssetList films = RecordList::Build(items, ElementFailure::StopDecode,
//       [](const JsonValue& item, int) { return BaseAssetFillings::FilmListItem(item); });
//
// `build(element, index)` returns the record (index counts elements from 0 in reply order) and
// raises JsonError when the element cannot be read. With StopDecode that error leaves Build (the
// decoder delivers nothing); with SkipElement `onSkip(error)` is told and the element is left out.
// `items` that is not an array raises JsonError in both cases: the reply has no list at all.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/JsonError.h"
#include "platform/json/JsonValue.h"

namespace mirel {

enum class ElementFailure { SkipElement, StopDecode };

class RecordList {
 public:
  template <typename BuildFn, typename SkipFn>
  static auto Build(const JsonValue& items, ElementFailure rule, BuildFn build, SkipFn onSkip)
      -> std::vector<std::invoke_result_t<BuildFn, const JsonValue&, int>> {
    if (!items.IsArray()) {
      throw JsonError("list: expected an array, got " + std::string(JsonTypeName(items.Type())));
    }
    std::vector<std::invoke_result_t<BuildFn, const JsonValue&, int>> records;
    records.reserve(items.Size());
    int index = 0;
    for (JsonValue item : items.Items()) {
      if (rule == ElementFailure::StopDecode) {
        records.push_back(build(item, index));
      } else {
        try {
          records.push_back(build(item, index));
        } catch (const JsonError& error) {
          onSkip(error);
        }
      }
      ++index;
    }
    return records;
  }

  template <typename BuildFn>
  static auto Build(const JsonValue& items, ElementFailure rule, BuildFn build) {
    return Build(items, rule, std::move(build), [](const JsonError&) {});
  }
};

}  // namespace mirel
