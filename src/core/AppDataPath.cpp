/*
 * Keeps the folder in a function-local static, built on first use; the pointer from Get refers
 * into it, so Clear ends its validity.
 */
#include "core/AppDataPath.h"

namespace mirel {
namespace {

std::optional<DataFolder>& Slot() {
  static std::optional<DataFolder> folder;
  return folder;
}

}  // namespace

void AppDataPath::Set(DataFolder folder) { Slot() = std::move(folder); }
void AppDataPath::Clear() { Slot().reset(); }
const DataFolder* AppDataPath::Get() { return Slot() ? &*Slot() : nullptr; }

}  // namespace mirel
