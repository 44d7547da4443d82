#pragma once
// One list item of any content kind: a poster of a grid, an entry of a zone, a recommendation, a
// history or favourite row, a topic. Records are plain values shared by whoever holds them
// (BaseAssetPtr); the home screen's slot record derives from this one.
//
// Constructors (each raises JsonError when a member it needs cannot be read):
//   BaseAsset()                          every field at its default, filled one by one
//   BaseAsset(item)                      a recommendation item
//   BaseAsset(item, ListPicture::Poster) a catalogue list item with "posterUrl" (films, karaoke)
//   BaseAsset(item, ListPicture::Cover)  a catalogue list item with "coverUrl" (fiction)
// A field that no member fills stays "" (or 0), which readers take as unset.

#include <memory>
#include <string>
#include <vector>

#include "core/AssetType.h"
#include "platform/json/JsonValue.h"

namespace mirel {

// Which member of a catalogue list item holds its picture.
enum class ListPicture { Poster, Cover };

class BaseAsset {
 public:
  BaseAsset() = default;
  // A recommendation: "id" (strict int), then the safe texts "categoryId", "location" (safe int),
  // "name", "imgUrl", "contentId", "contentName", "categoryName". `type` and `contentType` are
  // the service's to set.
  explicit BaseAsset(const JsonValue& item);
  // A catalogue list item: "id" (strict int), "name" and the picture (safe texts); `contentId` is
  // the decimal text of `id`. Then "categoryNames", "categoryIds", "costTypes" (safe texts) in
  // that order: the first one absent ends that group quietly, leaving it and the later ones
  // unset, and the item is still whole.
  BaseAsset(const JsonValue& item, ListPicture picture);
  virtual ~BaseAsset() = default;
  BaseAsset(const BaseAsset&) = default;
  BaseAsset& operator=(const BaseAsset&) = default;

  std::string code;          // singer code, for karaoke singers turned into list items
  int id = 0;                // server id of this entry (or of the content in plain lists)
  AssetType type = AssetType::Null;
  std::string categoryId;    // comma-separated
  int location = 0;          // 1: the banner of a category page; otherwise the tile grid
  std::string name;
  std::string imgUrl;
  std::string contentId;     // the content itself: key of detail, favourite and history requests
  std::string contentName;
  std::string categoryName;
  std::string contentType;   // "1" or "" for plain content; otherwise an ActiveType number
  std::string costTypes;     // comma-separated; "1" is free
};

using BaseAssetPtr = std::shared_ptr<BaseAsset>;
using BaseAssetList = std::vector<BaseAssetPtr>;

}  // namespace mirel
