#pragma once
// How each list of the content services turns one element of a reply into a BaseAsset: which
// constructor, which members, which content kind. Every builder raises JsonError when a member
// it reads cannot be read; whether the list then skips that element or ends the decode is the
// calling service's rule (see RecordList).
//
// Accessor words below: text (JsonFields::Text), safe text, safe int, strict int, int parse (the
// text parsed as a decimal integer).

#include "services/BaseAsset.h"

namespace mirel {

class BaseAssetFillings {
 public:
  // Recommendations: the recommendation constructor. Films and fiction also take `contentType`
  // from text "contentType"; apps leave it unset.
  static BaseAssetPtr FilmRecommendation(const JsonValue& item);
  static BaseAssetPtr ReadRecommendation(const JsonValue& item);
  static BaseAssetPtr AppRecommendation(const JsonValue& item);

  // Film lists (filtered, free, newest, similar): the poster list constructor, kind MOVIE.
  static BaseAssetPtr FilmListItem(const JsonValue& item);
  // Hot films: as FilmListItem, with `contentType` "1".
  static BaseAssetPtr HotFilm(const JsonValue& item);
  // Fiction free and newest lists: the cover list constructor, kind READ.
  static BaseAssetPtr ReadListItem(const JsonValue& item);
  // Fiction filtered list: `id` int parse of safe text "id", `name` safe text "name",
  // `contentId` safe text "id", `imgUrl` safe text "coverUrl", then the safe texts
  // "categoryNames", "categoryIds", "costTypes" (no guard here: all must be present).
  static BaseAssetPtr ReadFilteredItem(const JsonValue& item);
  // Fiction similar list: int parse "id", text "name", text "id", text "coverUrl".
  static BaseAssetPtr ReadSimilarItem(const JsonValue& item);
  // App filtered list: int parse "id", text "name", text "id", text "iconUrl".
  static BaseAssetPtr AppFilteredItem(const JsonValue& item);

  // Zone contents: int parse "id", `name` text "contentName", `contentId` text of the content's
  // own id member ("teleplayId", "fictionId", "appId"), `imgUrl` text of the picture member.
  static BaseAssetPtr FilmZoneContent(const JsonValue& item);
  static BaseAssetPtr ReadZoneContent(const JsonValue& item);
  static BaseAssetPtr AppZoneContent(const JsonValue& item);

  // One item of a special topic: strict int "id", text "contentId", `name` and `contentName`
  // text "contentName", text "imgUrl"; the kind is the topic's, given by the caller.
  static BaseAssetPtr TopicContent(const JsonValue& item, AssetType kind);
  // One topic of the topic list: `id` unset, text "name", `contentId` text "id", `imgUrl` text
  // "coverUrl", `contentType` "2" (choosing it opens the topic), kind safe int "category".
  static BaseAssetPtr TopicListItem(const JsonValue& item);

  // Watch history: strict int "id", `name` and `contentName` safe text "watchName", `contentId`
  // text "watchId", `imgUrl` safe text "watchImg"; the kind that was asked for.
  static BaseAssetPtr WatchHistory(const JsonValue& item, AssetType kind);
  // Favourites: safe int "id", safe text "collectName", `contentId` text "collectId", `imgUrl`
  // text "imgUrl", kind safe int "collectType".
  static BaseAssetPtr Favourite(const JsonValue& item);
};

}  // namespace mirel
