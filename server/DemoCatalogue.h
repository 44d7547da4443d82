#pragma once
// The demo catalogue: assets/demo/catalogue.json, then the karaoke additions of
// assets/demo/ktv_catalogue.json, loaded into the store on the first start of the first server
// process on it (once, whichever starts first). Each member of the file names a table and holds
// its rows as objects whose members are the table's columns. Chapter and lyric texts stay in the
// store with their rows; /files/ serves them from there (see MediaRoutes).

#include <filesystem>
#include <string>

namespace mirel {

class ServerContext;
class Store;

class DemoCatalogue {
 public:
  // Loads the catalogue when the store holds none yet; a store that has one is left untouched.
  // Several processes starting at once on one store load it once; the later ones wait for it.
  // A missing or broken catalogue file is logged once and leaves the catalogue empty.
  static void LoadIfEmpty(ServerContext& ctx);
  // Loads the rows of `file` into the store in one transaction; throws with a message naming the
  // table, row and member that was wrong.
  static void Load(Store& store, const std::filesystem::path& file);
};

}  // namespace mirel
