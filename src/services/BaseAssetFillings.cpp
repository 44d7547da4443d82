/*
 * Maps reply elements of the different lists onto BaseAsset records. Most public builders only
 * choose a kind and member names and leave the work to Recommendation, ListItem or TextItem; the
 * rest fill a default record field by field. No state is kept between calls, and a JsonError
 * passes straight to the caller, so a half-filled record is never returned.
 */
#include "services/BaseAssetFillings.h"

#include "platform/json/JsonExtend.h"
#include "platform/json/JsonFields.h"

namespace mirel {
namespace {

using F = JsonFields;

// Whether a recommendation list carries "contentType" (films and fiction do, apps do not).
enum class ContentTypeMember { Read, Absent };

// The BaseAsset constructor reads the common members first; contentType and type are added here
// because that constructor leaves both at their defaults.
BaseAssetPtr Recommendation(const JsonValue& item, AssetType kind, ContentTypeMember member) {
  auto asset = std::make_shared<BaseAsset>(item);
  // Apps must pass Absent: reading a member their items lack would raise JsonError and lose the
  // whole item.
  if (member == ContentTypeMember::Read) asset->contentType = F::Text(item, "contentType");
  asset->type = kind;
  return asset;
}

// The picture argument decides between "posterUrl" and "coverUrl" inside the constructor. The kind
// comes from the caller, as nothing in the item is read for it.
BaseAssetPtr ListItem(const JsonValue& item, ListPicture picture, AssetType kind) {
  auto asset = std::make_shared<BaseAsset>(item, picture);
  asset->type = kind;
  return asset;
}

// The zone-content and plain list forms: id parsed from the text of "id", the rest as text.
BaseAssetPtr TextItem(const JsonValue& item, std::string_view nameKey, std::string_view contentIdKey,
                      std::string_view pictureKey, AssetType kind) {
  auto asset = std::make_shared<BaseAsset>();
  // This is the id of the list entry, which may differ from the content's own id stored in
  // contentId below.
  asset->id = F::IntParse(item, "id");
  asset->name = F::Text(item, nameKey);
  asset->contentId = F::Text(item, contentIdKey);
  asset->imgUrl = F::Text(item, pictureKey);
  asset->type = kind;
  return asset;
}

// The decimal integer of a member's safe text (null reads as "", which is refused).
int SafeTextInt(const JsonValue& item, std::string_view key) {
  std::string text = F::SafeText(item, key);
  try {
    return JsonExtend::ParseInt(text);
  } catch (const JsonError& error) {
    // ParseInt receives only the text, so its error cannot say which member was bad; the key is
    // added here before the error goes on.
    throw JsonError("member \"" + std::string(key) + "\": " + error.what());
  }
}

}  // namespace

BaseAssetPtr BaseAssetFillings::FilmRecommendation(const JsonValue& item) {
  return Recommendation(item, AssetType::MOVIE, ContentTypeMember::Read);
}

BaseAssetPtr BaseAssetFillings::ReadRecommendation(const JsonValue& item) {
  return Recommendation(item, AssetType::READ, ContentTypeMember::Read);
}

// contentType stays "", which readers treat as plain content, just like "1".
BaseAssetPtr BaseAssetFillings::AppRecommendation(const JsonValue& item) {
  return Recommendation(item, AssetType::APP, ContentTypeMember::Absent);
}

BaseAssetPtr BaseAssetFillings::FilmListItem(const JsonValue& item) {
  return ListItem(item, ListPicture::Poster, AssetType::MOVIE);
}

BaseAssetPtr BaseAssetFillings::HotFilm(const JsonValue& item) {
  BaseAssetPtr asset = ListItem(item, ListPicture::Poster, AssetType::MOVIE);
  // ListItem leaves contentType at "", so it has to be set after the record is built.
  asset->contentType = "1";
  return asset;
}

BaseAssetPtr BaseAssetFillings::ReadListItem(const JsonValue& item) {
  return ListItem(item, ListPicture::Cover, AssetType::READ);
}

BaseAssetPtr BaseAssetFillings::ReadFilteredItem(const JsonValue& item) {
  auto asset = std::make_shared<BaseAsset>();
  asset->id = SafeTextInt(item, "id");
  asset->name = F::SafeText(item, "name");
  // The same member is read twice: id holds the parsed number, contentId keeps the text, which is
  // what later requests use as their key.
  asset->contentId = F::SafeText(item, "id");
  asset->imgUrl = F::SafeText(item, "coverUrl");
  asset->categoryName = F::SafeText(item, "categoryNames");
  asset->categoryId = F::SafeText(item, "categoryIds");
  asset->costTypes = F::SafeText(item, "costTypes");
  asset->type = AssetType::READ;
  return asset;
}

// Entry and content share one id here, so an item with "id" "12" gives id 12 and contentId "12".
BaseAssetPtr BaseAssetFillings::ReadSimilarItem(const JsonValue& item) {
  return TextItem(item, "name", "id", "coverUrl", AssetType::READ);
}

BaseAssetPtr BaseAssetFillings::AppFilteredItem(const JsonValue& item) {
  return TextItem(item, "name", "id", "iconUrl", AssetType::APP);
}

// Entry and film have separate ids: "id" "5" with "teleplayId" "88" gives id 5 and contentId "88".
// Detail requests need the second one.
BaseAssetPtr BaseAssetFillings::FilmZoneContent(const JsonValue& item) {
  return TextItem(item, "contentName", "teleplayId", "posterUrl", AssetType::MOVIE);
}

BaseAssetPtr BaseAssetFillings::ReadZoneContent(const JsonValue& item) {
  return TextItem(item, "contentName", "fictionId", "coverUrl", AssetType::READ);
}

BaseAssetPtr BaseAssetFillings::AppZoneContent(const JsonValue& item) {
  return TextItem(item, "contentName", "appId", "iconUrl", AssetType::APP);
}

BaseAssetPtr BaseAssetFillings::TopicContent(const JsonValue& item, AssetType kind) {
  auto asset = std::make_shared<BaseAsset>();
  asset->id = F::StrictInt(item, "id");
  asset->contentId = F::Text(item, "contentId");
  asset->name = F::Text(item, "contentName");
  // One member fills both fields, so code that shows either of them finds the title.
  asset->contentName = asset->name;
  asset->imgUrl = F::Text(item, "imgUrl");
  asset->type = kind;
  return asset;
}

BaseAssetPtr BaseAssetFillings::TopicListItem(const JsonValue& item) {
  auto asset = std::make_shared<BaseAsset>();
  // The "2" marks the record as a topic rather than plain content. Since id stays 0, contentId is
  // the only key to the topic.
  asset->contentType = "2";
  asset->contentId = F::Text(item, "id");
  asset->imgUrl = F::Text(item, "coverUrl");
  asset->name = F::Text(item, "name");
  // The number becomes the AssetType value directly, with no table between, so the numbering of
  // the enum has to match the server's categories.
  asset->type = static_cast<AssetType>(F::SafeInt(item, "category"));
  return asset;
}

BaseAssetPtr BaseAssetFillings::WatchHistory(const JsonValue& item, AssetType kind) {
  auto asset = std::make_shared<BaseAsset>();
  // The kind is the one the caller asked for; the row itself is not consulted.
  asset->type = kind;
  asset->id = F::StrictInt(item, "id");
  // The name and picture are safe texts, so a null there reads as "" and the row survives, still
  // identified by its id and contentId.
  asset->name = F::SafeText(item, "watchName");
  asset->contentName = asset->name;
  asset->contentId = F::Text(item, "watchId");
  asset->imgUrl = F::SafeText(item, "watchImg");
  return asset;
}

BaseAssetPtr BaseAssetFillings::Favourite(const JsonValue& item) {
  auto asset = std::make_shared<BaseAsset>();
  asset->id = F::SafeInt(item, "id");
  asset->name = F::SafeText(item, "collectName");
  asset->contentId = F::Text(item, "collectId");
  asset->imgUrl = F::Text(item, "imgUrl");
  // Unlike watch history, each row names its own kind, so one favourites list can mix films,
  // fiction and apps.
  asset->type = static_cast<AssetType>(F::SafeInt(item, "collectType"));
  return asset;
}

}  // namespace mirel
