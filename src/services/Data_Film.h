#pragma once
// One film or TV series, with its episodes and similar titles once the detail chain has fetched
// them.

#include <memory>
#include <string>
#include <vector>

#include "services/BaseAsset.h"
#include "services/Data_FilmContent.h"

namespace mirel {

class Data_Film {
 public:
  // The text "towCategory" stands for when the server sends null.
  static constexpr const char* kDefaultTowCategory = "剧集";

  Data_Film() = default;
  // From the detail reply's data object. Every member is read; one that is absent (or null where
  // a text is required, or a "grade" that is not a decimal number) raises JsonError and the film
  // is not built at all.
  explicit Data_Film(const JsonValue& data);

  std::string recordId;       // "id": the server record (favourites, history)
  std::string Id;             // "teleplayCode": key of the episode request and address lookup
  std::string Name;
  std::string Synopsis;
  std::string posterUrl;
  float Grade = 0.0f;
  std::string lableIds;
  std::string categoryIds;    // the first id drives the similar-titles request
  std::string costTypes;      // e.g. "1," for free
  std::string director;
  std::string protagonist;
  std::string region;
  std::string showEpoch;      // release year
  std::string language;
  std::string spell;
  std::string lableNames;
  std::string costTypeNams;
  std::string categoryNames;
  std::string towCategory;
  bool collectStatus = false;  // in the user's favourites
  bool showTwoName = false;    // episodes listed by name rather than by number
  // "2": an episode's contentCode plays as it is; "3", "4": web pages ("4" full screen at once);
  // anything else: the host resolves the play address.
  std::string channelType;
  std::string getUrlTime;      // when the detail panel last asked for a play address
  std::vector<Data_FilmContentPtr> M_Contents;
  BaseAssetList M_Tjw;
};

using Data_FilmPtr = std::shared_ptr<Data_Film>;

}  // namespace mirel
