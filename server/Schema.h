#pragma once
// The store's tables. Creating them is idempotent, so every start runs it; several processes
// starting at once on one database agree: the creation runs as one transaction, and a process
// that meets another's creation half done waits and runs it again (by then a no-op).

#include <string>
#include <string_view>

#include "server/Store.h"

namespace mirel {

void CreateSchema(Store& store);
// The schema's text in the SQL of `dialect` (tests and tools).
std::string SchemaText(StoreDialect dialect);
// Whether a table holds catalogue rows (whose changes drop the replies kept from them).
bool IsCatalogueTable(std::string_view table);
// The PostgreSQL notification channel on which every catalogue change is announced at commit.
inline constexpr const char* kCatalogueChannel = "catalogue_changed";

}  // namespace mirel
