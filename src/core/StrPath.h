#pragma once
// Child paths of the list pages' title rows, content areas and delete buttons, by which the rows
// of the pages still built in code are found (src/user/UserFocusRows, src/ktv/KtvFocusRows). The
// page layouts name their nodes to match; pages built since name their rows in their layouts.

#include <string_view>

namespace mirel {

struct StrPath {
  static constexpr std::string_view defchildTitlePath = "Panel/Content/Items";
  static constexpr std::string_view defchildContentPath = "Panel/Content/content";
  static constexpr std::string_view HOTchildTitlePath = "Item_1/Content";
  static constexpr std::string_view HOTchildContentPath = "content (1)";
  static constexpr std::string_view userRecordTitlePath = "Panel/Typebuttons";
  static constexpr std::string_view userRecordContentPath = "Panel/Mask/ItemsRoot";
  static constexpr std::string_view userRecordDeletaActivePath = "Panel/DeleteActive";
  static constexpr std::string_view userRecordDeletaAllPath = "Panel/DeleteAll";
  static constexpr std::string_view movieTitlePath = "Similarity";
  static constexpr std::string_view movieContentPath = "Contents";
  static constexpr std::string_view userCollectTitlePath = "Panel/Typebuttons";
  static constexpr std::string_view userCollectContentPath = "Panel/Mask/ItemsRoot";
};

}  // namespace mirel
