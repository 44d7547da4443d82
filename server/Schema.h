#pragma once
// The store's tables. Creating them is idempotent, so every start runs it.

namespace mirel {

class Store;

void CreateSchema(Store& store);

}  // namespace mirel
