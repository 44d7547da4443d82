// Decoding a catalogue-like reply of about 1 MB (1,000 records of 20 members, Chinese texts,
// some nulls) and reading every member: our reader (simdjson DOM) against nlohmann::json, in the
// same run. Compare the two "ReadEveryMember" times for the ratio.
//
// links: mirel_json nlohmann_json::nlohmann_json

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonWriter.h"

namespace {

// Times four passes over one generated JSON text: a full typed read with each of two parsers, a
// read through the field accessors, and a bare parse. The reply is built once and shared, and each
// benchmark fetches it before its timed loop, so building it is never measured. Inside the loop a
// pass parses afresh, walks data.data and folds what it reads into a total that is kept alive.
// This list drives the lookups, so its spellings must match the keys written below, and "id" must
// stay first because the accessor pass treats index 0 as the integer.
constexpr std::array<std::string_view, 20> kMembers = {
    "id",         "teleplayCode", "name",     "synopsis",    "posterUrl",    "grade",       "lableIds",
    "categoryIds", "costTypes",   "director", "protagonist", "region",       "showEpoch",   "language",
    "spell",      "lableNames",   "costTypeNams", "categoryNames", "towCategory", "collectStatus"};

// The function-local static runs the lambda on the first call only; later calls return a reference
// to the same string, so the benchmarks parse identical bytes.
const std::string& CatalogueReply() {
  static const std::string reply = [] {
    const char* titles[] = {"流浪地球", "长安十二时辰", "庆余年", "隐秘的角落", "觉醒年代"};
    const char* people[] = {"郭帆", "曹盾", "孙皓", "辛爽", "张永新"};
    // Whole sentences are appended until 600 bytes are reached: one is 30 characters of 3 bytes in
    // UTF-8, so seven are needed and the text ends at 630 bytes.
    std::string synopsis;
    while (synopsis.size() < 600) synopsis += "在不远的未来，太阳急速衰老膨胀，人类开启了逃离太阳系的计划。";
    mirel::JsonWriter records = mirel::JsonWriter::array();
    for (int i = 0; i < 1000; ++i) {
      mirel::JsonWriter r;
      r["id"] = 100000 + i;
      r["teleplayCode"] = "TP" + std::to_string(900000 + i);
      r["name"] = std::string(titles[i % 5]) + " 第" + std::to_string(i % 40 + 1) + "季";
      r["synopsis"] = synopsis;
      r["posterUrl"] = "http://127.0.0.1:8080/media/posters/" + std::to_string(i) + ".jpg";
      // Dividing by 10.0 keeps the fraction: i = 7 gives 6.7, and the range is 6.0 to 9.9.
      r["grade"] = 6.0 + (i % 40) / 10.0;
      r["lableIds"] = "3,7,12";
      r["categoryIds"] = std::to_string(i % 9 + 1) + ",21";
      r["costTypes"] = i % 3 == 0 ? "1," : "2,";
      r["director"] = people[i % 5];
      // Both arms are wrapped because a bare nullptr beside a literal would make the expression a
      // null const char* instead of a JSON null. The different divisors (7, 11, 5, 4) spread the
      // nulls unevenly over the records.
      r["protagonist"] = i % 7 == 0 ? mirel::JsonWriter(nullptr) : mirel::JsonWriter("吴京,屈楚萧,李光洁");
      r["region"] = "中国大陆";
      r["showEpoch"] = std::to_string(2000 + i % 24);
      r["language"] = i % 11 == 0 ? mirel::JsonWriter(nullptr) : mirel::JsonWriter("普通话");
      r["spell"] = "lldq";
      r["lableNames"] = "科幻,冒险,灾难";
      // Uses the same i % 3 test as costTypes, so code and name agree within a record.
      r["costTypeNams"] = i % 3 == 0 ? "免费" : "会员";
      r["categoryNames"] = i % 5 == 0 ? mirel::JsonWriter(nullptr) : mirel::JsonWriter("电影,科幻");
      r["towCategory"] = i % 4 == 0 ? mirel::JsonWriter(nullptr) : mirel::JsonWriter("剧集");
      r["collectStatus"] = i % 2;
      records.push_back(std::move(r));
    }
    mirel::JsonWriter envelope;
    envelope["code"] = "0";
    envelope["msg"] = "";
    envelope["data"]["totalCount"] = 1000;
    envelope["data"]["data"] = std::move(records);
    return mirel::ToCompactString(envelope);
  }();
  return reply;
}

// Parses the reply and reads every member of every record with its natural type.
void BM_MirelReader_ReadEveryMember(benchmark::State& state) {
  const std::string& reply = CatalogueReply();
  for (auto _ : state) {
    mirel::JsonDocument doc = mirel::JsonDocument::Parse(reply);
    size_t total = 0;
    for (mirel::JsonValue record : doc.Root()["data"]["data"].Items()) {
      for (std::string_view name : kMembers) {
        mirel::JsonValue value = record[name];
        switch (value.Type()) {
          case mirel::JsonType::String: total += value.AsString().size(); break;
          case mirel::JsonType::Integer: total += static_cast<size_t>(value.AsInt()); break;
          case mirel::JsonType::Float: total += static_cast<size_t>(value.AsDouble()); break;
          // Nulls land here and count as 1, as in the nlohmann loop, so both readers do the same
          // summing.
          default: ++total; break;
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_MirelReader_ReadEveryMember)->Unit(benchmark::kMillisecond);

// Mirrors the typed read above branch by branch, parse included, so that the two times differ by
// the parser and its access calls.
void BM_Nlohmann_ReadEveryMember(benchmark::State& state) {
  const std::string& reply = CatalogueReply();
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(reply);
    size_t total = 0;
    for (const nlohmann::json& record : doc["data"]["data"]) {
      for (std::string_view name : kMembers) {
        auto it = record.find(name);
        // Every generated record has all the listed keys, so this skip is not taken with the
        // present reply.
        if (it == record.end()) continue;
        if (it->is_string()) {
          // Taking a reference avoids copying each text, which would otherwise be timed as well.
          total += it->get_ref<const std::string&>().size();
        } else if (it->is_number_integer()) {
          // is_number_integer also accepts unsigned values, which is how nlohmann stores parsed
          // non-negative integers such as id.
          total += static_cast<size_t>(it->get<int64_t>());
        } else if (it->is_number_float()) {
          total += static_cast<size_t>(it->get<double>());
        } else {
          ++total;
        }
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_Nlohmann_ReadEveryMember)->Unit(benchmark::kMillisecond);

// The way record decoders read: every member through the field accessors, as owned texts.
void BM_MirelReader_DecodeRecordsAsTexts(benchmark::State& state) {
  const std::string& reply = CatalogueReply();
  for (auto _ : state) {
    mirel::JsonDocument doc = mirel::JsonDocument::Parse(reply);
    size_t total = 0;
    for (mirel::JsonValue record : doc.Root()["data"]["data"].Items()) {
      total += static_cast<size_t>(mirel::JsonFields::StrictInt(record, "id"));
      // Starts at 1 because id was read above; grade and collectStatus are numbers in the reply
      // but are requested as text here.
      for (size_t i = 1; i < kMembers.size(); ++i) {
        total += mirel::JsonFields::SafeText(record, kMembers[i]).size();
      }
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_MirelReader_DecodeRecordsAsTexts)->Unit(benchmark::kMillisecond);

// Reads no member, so subtracting this time from a full read estimates the cost of access alone.
// The document is destroyed within each iteration, so its release is timed too.
void BM_MirelReader_ParseOnly(benchmark::State& state) {
  const std::string& reply = CatalogueReply();
  for (auto _ : state) {
    mirel::JsonDocument doc = mirel::JsonDocument::Parse(reply);
    benchmark::DoNotOptimize(doc.Ok());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_MirelReader_ParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
