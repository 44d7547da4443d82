// Decoding a film list reply of 1,000 items into shared list records (parse, then the poster list
// constructor and its guarded group for each item), 1,000 film details into Data_Film, and one
// page of 100 tiles through the film service's own list decoder.
//
// links: mirel_services mirel_json mirel_log

#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "services/BaseAssetFillings.h"
#include "services/DataHandler_Film.h"
#include "services/Data_Film.h"
#include "services/RecordList.h"

namespace {

const char* kTitles[] = {"流浪地球", "长安十二时辰", "庆余年", "隐秘的角落", "觉醒年代"};

// The film list page as the server sends it: {"code":0,"data":{"totalCount":n,"data":[...]}}.
std::string FilmListReply(int count) {
  mirel::JsonWriter items = mirel::JsonWriter::array();
  for (int i = 0; i < count; ++i) {
    mirel::JsonWriter item;
    item["id"] = 100000 + i;
    item["name"] = std::string(kTitles[i % 5]) + " 第" + std::to_string(i % 40 + 1) + "季";
    item["posterUrl"] = "http://127.0.0.1:8080/files/posters/film_" + std::to_string(i) + ".jpg";
    item["categoryNames"] = "动作,科幻";
    item["categoryIds"] = "3,5,";
    // Every tenth item lacks its cost types, so the guarded group also takes its quiet path.
    if (i % 10 != 0) item["costTypes"] = "1,";
    items.push_back(std::move(item));
  }
  mirel::JsonWriter reply;
  reply["code"] = 0;
  reply["msg"] = "success";
  reply["data"]["totalCount"] = count;
  reply["data"]["data"] = std::move(items);
  return mirel::ToCompactString(reply);
}

std::string FilmDetails(int count) {
  mirel::JsonWriter items = mirel::JsonWriter::array();
  for (int i = 0; i < count; ++i) {
    mirel::JsonWriter f;
    f["id"] = std::to_string(i);
    f["teleplayCode"] = "TP" + std::to_string(i);
    f["name"] = kTitles[i % 5];
    f["synopsis"] = "在不远的未来，太阳急速衰老膨胀，人类开启了逃离太阳系的计划。";
    f["posterUrl"] = "http://127.0.0.1:8080/files/posters/film.jpg";
    f["grade"] = "8.5";
    for (const char* key : {"lableIds", "categoryIds", "costTypes", "director", "protagonist", "region",
                            "showEpoch", "language", "spell", "lableNames", "costTypeNams", "categoryNames"}) {
      f[key] = "值";
    }
    f["towCategory"] = nullptr;
    f["collectStatus"] = "0";
    f["showContentName"] = "1";
    f["channelType"] = "1";
    items.push_back(std::move(f));
  }
  return mirel::ToCompactString(items);
}

void FilmListIntoRecords(benchmark::State& state) {
  const std::string reply = FilmListReply(1000);
  for (auto _ : state) {
    mirel::JsonDocument doc = mirel::JsonDocument::Parse(reply);
    mirel::BaseAssetList films = mirel::RecordList::Build(
        doc.Root()["data"]["data"], mirel::ElementFailure::StopDecode,
        [](const mirel::JsonValue& item, int) { return mirel::BaseAssetFillings::FilmListItem(item); });
    benchmark::DoNotOptimize(films.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(FilmListIntoRecords)->Unit(benchmark::kMicrosecond);

void FilmDetailsIntoRecords(benchmark::State& state) {
  const std::string details = FilmDetails(1000);
  for (auto _ : state) {
    mirel::JsonDocument doc = mirel::JsonDocument::Parse(details);
    int built = 0;
    for (mirel::JsonValue item : doc.Root().Items()) {
      mirel::Data_Film film(item);
      built += film.towCategory.empty() ? 0 : 1;
    }
    benchmark::DoNotOptimize(built);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FilmDetailsIntoRecords)->Unit(benchmark::kMicrosecond);

// A page of 100 tiles as a list page receives it: the reply text through
// DataHandler_Film::DecodeAssetList (parse, code and total checks, one record per tile). The
// decoder's debug copy of the reply is left out (log level info), as in a release run.
void FilmPageOf100Tiles(benchmark::State& state) {
  mirel::Log::SetLevel(mirel::LogLevel::Info);
  const std::string reply = FilmListReply(100);
  size_t tiles = 0;
  for (auto _ : state) {
    std::optional<mirel::BaseAssetList> page = mirel::DataHandler_Film::DecodeAssetList(reply);
    tiles = page ? page->size() : 0;
    benchmark::DoNotOptimize(tiles);
  }
  if (tiles != 100) state.SkipWithError("the page did not decode into 100 tiles");
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(FilmPageOf100Tiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
