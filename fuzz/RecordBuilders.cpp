/*
 * Feeds one input to the catalogue and karaoke record code in two ways: as raw reply text to the
 * decoders, then, if it parses as JSON, as values to the single builders. Values are tried as a
 * detail object, as one element and as a list, and each list hands its elements back to the
 * element builders. Builders that may refuse run inside a wrapper that swallows JsonError alone,
 * while a broken invariant ends the process.
 */
#include "RecordBuilders.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonError.h"
#include "services/BaseAssetFillings.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Message.h"
#include "services/DataHandler_Read.h"
#include "services/DataHandler_Special.h"
#include "services/Data_APP.h"
#include "services/Data_AssetKind.h"
#include "services/Data_Film.h"
#include "services/Data_Ktv.h"
#include "services/Data_Message.h"
#include "services/Data_Read.h"
#include "services/Data_Special.h"
#include "services/RecordFields.h"
#include "services/RecordList.h"
#include "services/ktv/Datum.h"
#include "services/ktv/KTVRecord.h"
#include "services/ktv/LikeMusic.h"
#include "services/ktv/Music.h"
#include "services/ktv/MusicClick.h"
#include "services/ktv/MusicCount.h"
#include "services/ktv/Search_Singer.h"
#include "services/ktv/Search_Song.h"
#include "services/ktv/SingerContents.h"

namespace mirel {
namespace {

// A broken invariant is as much a finding as a crash.
void Check(bool holds) {
  // Aborting instead of throwing means that no handler, neither the one in Refusable nor one
  // inside the code under test, can swallow a broken invariant.
  if (!holds) std::abort();
}

// Wrap one builder per call: a refusal leaves the rest of that lambda unrun, but the calls after
// it still go ahead. An exception of another type passes through to the caller.
template <typename Fn>
void Refusable(Fn fn) {
  try {
    fn();
  } catch (const JsonError&) {
  }
}

// Every builder that reads one list element.
void BuildElement(const JsonValue& item, int index) {
  using B = BaseAssetFillings;
  // The braced list needs pointers of one common type, so builders that take a further argument,
  // such as an asset type, have their own calls below.
  for (auto build : {&B::FilmRecommendation, &B::ReadRecommendation, &B::AppRecommendation,
                     &B::FilmListItem, &B::HotFilm, &B::ReadListItem, &B::ReadFilteredItem,
                     &B::ReadSimilarItem, &B::AppFilteredItem, &B::FilmZoneContent,
                     &B::ReadZoneContent, &B::AppZoneContent, &B::TopicListItem, &B::Favourite}) {
    Refusable([&] { Check(build(item) != nullptr); });
  }
  // The text id must mirror the numeric one: an id of 42 needs contentId "42".
  Refusable([&] {
    BaseAssetPtr asset = B::FilmListItem(item);
    Check(asset->contentId == std::to_string(asset->id));
    Check(asset->type == AssetType::MOVIE);
  });
  Refusable([&] { Check(B::HotFilm(item)->contentType == "1"); });
  Refusable([&] { Check(B::TopicListItem(item)->contentType == "2"); });
  // The type is the caller's choice and must come back unchanged whatever the item holds; the same
  // goes for WatchHistory below.
  Refusable([&] {
    BaseAssetPtr asset = B::TopicContent(item, AssetType::KTV);
    Check(asset->type == AssetType::KTV && asset->name == asset->contentName);
  });
  Refusable([&] {
    BaseAssetPtr asset = B::WatchHistory(item, AssetType::READ);
    Check(asset->type == AssetType::READ && asset->name == asset->contentName);
  });
  Refusable([&] { Data_AssetKind::Category(item, AssetType::MOVIE); });
  Refusable([&] { Data_AssetKind::Zone(item, AssetType::APP); });
  Refusable([&] { Check(Data_FilmContent(index, item).M_Index == index); });
  // Stands outside Refusable on purpose: a JsonError from here would escape and count as a
  // failure. Note that the item comes before the index, the reverse of Data_FilmContent.
  Check(Data_ReadContent(item, index).M_Index == index);  // never raises
  Refusable([&] { Data_Ktv ktv(item); });
  // The karaoke song service's records, read by member name.
  using namespace JsonDataDecode;
  // Songs and liked songs must report -1 as their entry id; a MusicClick has a real one, kept
  // apart from the id of its song.
  Refusable([&] { Check(Music::FromJson(item)->EntryId() == -1); });
  Refusable([&] { Check(LikeMusic::FromJson(item)->EntryId() == -1); });
  Refusable([&] {
    MusicClickPtr request = MusicClick::FromJson(item);
    Check(request->EntryId() == request->id && request->SongId() == request->musicId);
  });
  Refusable([&] { KTVRecord::FromJson(item); });
  Refusable([&] { MusicCount::FromJson(item); });
  Refusable([&] { Search_Singer::FromJson(item); });
  Refusable([&] { Search_Song::FromJson(item); });
  Refusable([&] { Datum::FromJson(item); });
  // A page that is delivered may not contain null songs, since the loop checks each pointer.
  Refusable([&] {
    SingerContentsPtr page = SingerContents::FromJson(item);
    for (const MusicPtr& song : page->musicList) Check(song != nullptr);
  });
  Refusable([&] { Data_Message message(item); });
}

// Every builder that reads a detail object.
void BuildDetail(const JsonValue& data) {
  Refusable([&] { Data_Film film(data); });
  // Not wrapped, so a refusal by this constructor would itself be a failure.
  Data_Read read(data);  // never raises
  Refusable([&] { Check(Data_APP::FromJson(data) != nullptr); });
  Refusable([&] { Data_Special special(data); });
  Refusable([&] { RecordFields::FloatParse(data, "grade"); });
}

void BuildLists(const JsonValue& items) {
  if (!items.IsArray()) {
    // Not a list at all: refused whatever the rule.
    Refusable([&] {
      // Build has to throw JsonError here even under SkipElement. If it returns, the abort on the
      // next line is reached.
      RecordList::Build(items, ElementFailure::SkipElement, [](const JsonValue&, int) { return 0; });
      std::abort();
    });
    return;
  }
  int index = 0;
  // Elements are numbered from 0 in list order, and the records that keep an index are checked
  // against that number.
  for (JsonValue item : items.Items()) BuildElement(item, index++);
  // No element may vanish unreported: with 5 items of which 2 are refused, 3 films and 2 callback
  // calls must add up to 5.
  size_t skipped = 0;
  auto films = RecordList::Build(
      items, ElementFailure::SkipElement,
      [](const JsonValue& item, int) { return BaseAssetFillings::FilmListItem(item); },
      [&](const JsonError&) { ++skipped; });
  Check(films.size() + skipped == items.Size());
  // With StopDecode the list is all or nothing: one bad element may refuse the whole list, but a
  // list that is returned must be complete.
  Refusable([&] {
    auto episodes = RecordList::Build(items, ElementFailure::StopDecode,
                                      [](const JsonValue& item, int i) { return Data_FilmContent(i, item); });
    Check(episodes.size() == items.Size());
  });
}

// Every catalogue decoder on the whole reply text: each either delivers or refuses, never throws.
void DecodeReplies(std::string_view input) {
  const std::optional<std::string> reply{std::string(input)};
  using F = DataHandler_Film;
  using R = DataHandler_Read;
  using A = DataHandler_App;
  // An empty result is a valid refusal; the invariants are checked only on what a decoder
  // delivers.
  if (auto kinds = F::DecodeAssetsType(reply)) {
    for (const auto& k : *kinds) Check(k && k->M_Type == AssetType::MOVIE);
  }
  F::DecodeFilmRecommend(reply);
  F::DecodeFilmArea(reply);
  Data_AssetKind zone;
  F::DecodeAreaAsset(reply, zone);
  F::DecodeTeleplayInfo(reply);
  F::DecodeFilmsContentList(reply);
  F::DecodeAssetList(reply);
  F::DecodeRecommendByType(reply);
  if (auto hot = F::DecodeHotList(reply)) {
    for (const auto& a : *hot) Check(a->contentType == "1");
  }
  F::DecodePlainList(reply);
  R::DecodeAssetsType(reply);
  R::DecodeReadArea(reply);
  R::DecodeReadRecommend(reply);
  R::DecodeAreaAsset(reply);
  if (auto read = R::DecodeReadInfo(reply)) Check(!(*read)->Id.empty());
  R::DecodeContents(reply);
  R::DecodeAssetList(reply);
  R::DecodeRecommendByType(reply);
  R::DecodePlainList(reply);
  A::DecodeAssetsType(reply);
  A::DecodeAPPRecommend(reply);
  A::DecodeAPPArea(reply);
  A::DecodeAreaAsset(reply);
  A::DecodeAPPContent(reply);
  A::DecodeAssetList(reply);
  // Asked with 3, the decoder must give each delivered content item the type KTV.
  if (auto topic = DataHandler_Special::DecodeSpecialInfo(reply, 3)) {
    for (const auto& item : (*topic)->M_Contents) Check(item->type == AssetType::KTV);
  }
  if (auto topics = DataHandler_Special::DecodeSpecialContentInfo(reply)) {
    for (const auto& t : *topics) Check(t->contentType == "2");
  }
  DataHandler_Message::DecodeMessage(reply);
}

}  // namespace

void FuzzRecordBuilders(std::string_view input) {
  // Runs before the parse check so that text which is not JSON reaches the decoders too.
  DecodeReplies(input);
  JsonDocument doc = JsonDocument::Parse(input);
  if (!doc.Ok()) return;
  JsonValue root = doc.Root();
  JsonValue data = root["data"];
  // The root itself is tried as a detail and as an element, so an input without an enclosing
  // "data" member still exercises the builders.
  BuildDetail(root);
  BuildDetail(data);
  BuildElement(root, 0);
  // When the root is an object, this call takes the branch that expects a refusal; an array root
  // has its elements built.
  BuildLists(root);
  BuildLists(data["data"]);
  BuildLists(data["specialContentVoList"]);
  BuildLists(root["rows"]);
}

}  // namespace mirel
