/*
 * Locates the shipped data folder by climbing from the program's binary, and derives the demo
 * folder from the result.
 */
#include "server/InstallPaths.h"

namespace mirel {

std::filesystem::path ShareDir() {
  // The search runs once, on the first call, so a folder created later is not noticed until the
  // program restarts.
  static const std::filesystem::path found = [] {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::path();
    std::filesystem::path dir = exe.parent_path();
    for (int up = 0; up <= 4 && !dir.empty(); ++up) {
      std::filesystem::path candidate = dir / "share" / "mirel";
      if (std::filesystem::is_directory(candidate / "demo", ec)) return candidate;
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
    return std::filesystem::path();
  }();
  return found;
}

std::filesystem::path DefaultDemoDir() {
  std::filesystem::path share = ShareDir();
  return share.empty() ? std::filesystem::path("demo") : share / "demo";
}

}  // namespace mirel
