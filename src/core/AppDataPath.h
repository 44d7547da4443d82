#pragma once
// The persistent data folder as the product's behaviours see it. The app sets it once at start
// (after DataFolder::Open); behaviours that read "LogConfig.txt" or "config.txt" find it here.

#include <optional>

#include "platform/files/DataFolder.h"

namespace mirel {

class AppDataPath {
 public:
  static void Set(DataFolder folder);
  static void Clear();
  // The folder, or nullptr before Set.
  static const DataFolder* Get();
};

}  // namespace mirel
