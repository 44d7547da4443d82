#pragma once
// The store's tables. Creating them is idempotent, so every start runs it; several processes
// starting at once on one database agree: the creation runs as one transaction, and a process
// that meets another's creation half done waits and runs it again (by then a no-op).

#include <string>

#include "server/Store.h"

namespace mirel {

void CreateSchema(Store& store);
// The schema's text in the SQL of `dialect` (tests and tools).
std::string SchemaText(StoreDialect dialect);

}  // namespace mirel
