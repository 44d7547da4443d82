#include "server/DemoCatalogue.h"

#include "server/ServerContext.h"

namespace mirel {

void DemoCatalogue::LoadIfEmpty(ServerContext& ctx) { (void)ctx; }

}  // namespace mirel
