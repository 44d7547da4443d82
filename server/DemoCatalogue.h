#pragma once
// The demo catalogue: assets/demo/catalogue.json, then the karaoke additions of
// assets/demo/ktv_catalogue.json, loaded into the store on the first start (when the catalogue
// tables are empty). Each member of the file names a table and holds its rows as
// objects whose members are the table's columns. Chapter and lyric texts stored with the rows are
// written as files under <data>/media/ (chapters/…, lrc/…) whenever one is missing.

#include <filesystem>
#include <string>

namespace mirel {

class ServerContext;
class Store;

class DemoCatalogue {
 public:
  // Loads the catalogue when the store holds none yet; a store that has one is left untouched.
  // A missing or broken catalogue file is logged once and leaves the catalogue empty.
  static void LoadIfEmpty(ServerContext& ctx);
  // Loads the rows of `file` into the store in one transaction; throws with a message naming the
  // table, row and member that was wrong.
  static void Load(Store& store, const std::filesystem::path& file);
  // Writes the chapter and lyric files that are missing under `mediaDir`; returns how many.
  static int WriteTexts(Store& store, const std::filesystem::path& mediaDir);
};

}  // namespace mirel
