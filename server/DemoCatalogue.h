#pragma once
// The demo catalogue: JSON sources under assets/demo/ loaded into the store on the first start
// (when the catalogue tables are empty), plus the lyric and chapter texts written under
// <data>/media/.

namespace mirel {

class ServerContext;

class DemoCatalogue {
 public:
  // Loads the catalogue when the store holds none yet; a store that has one is left untouched.
  static void LoadIfEmpty(ServerContext& ctx);
};

}  // namespace mirel
