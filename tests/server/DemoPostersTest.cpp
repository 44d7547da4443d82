// The demo catalogue's pictures: every karaoke singer and song (of both catalogue files) shows a
// poster of its own, and the media manifest draws each of them with that record's name, so no
// singer or song shows another one's picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace mirel {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(MIREL_ASSETS_DIR) / "demo";

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(DemoPosters, EveryKaraokeSingerAndSongHasAPosterOfItsOwnDrawnWithItsName) {
  const nlohmann::json manifest = ReadJson(kDemo / "media.json");
  ASSERT_TRUE(manifest.is_array());
  std::map<std::string, nlohmann::json> drawn;  // file -> manifest entry
  for (const auto& entry : manifest) drawn[entry["file"].get<std::string>()] = entry;

  std::map<std::string, std::string> owner;  // poster file -> the record that shows it
  int records = 0;
  for (const char* file : {"catalogue.json", "ktv_catalogue.json"}) {
    const nlohmann::json catalogue = ReadJson(kDemo / file);
    ASSERT_TRUE(catalogue.is_object()) << file;
    for (const char* table : {"singers", "songs"}) {
      for (const auto& row : catalogue[table]) {
        const std::string name = row["name"].get<std::string>();
        const std::string poster = row["poster"].get<std::string>();
        const std::string who = std::string(file) + " " + table + " " + name;
        ++records;
        auto [it, fresh] = owner.emplace(poster, who);
        EXPECT_TRUE(fresh) << who << " shows " << poster << ", the poster of " << it->second;
        auto entry = drawn.find(poster);
        ASSERT_NE(entry, drawn.end()) << who << ": " << poster << " is not in the media manifest";
        EXPECT_EQ(entry->second["kind"], "poster") << poster;
        EXPECT_EQ(entry->second["title"], name) << poster << " is drawn with another name";
      }
    }
  }
  EXPECT_GE(records, 90) << "both catalogues' singers and songs were read";
}

}  // namespace
}  // namespace mirel
