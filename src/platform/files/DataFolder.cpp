/*
 * Finds the per-user data folder from the environment, creates it and turns relative names into
 * paths below it. A path goes from DefaultPath, or from the caller, into Open, which hands out the
 * handle; Resolve and Subfolder then work from the root kept in it. Failures come back as
 * FileError values.
 */
#include "platform/files/DataFolder.h"

#include <fmt/format.h>

#include <cstdlib>

#include "platform/files/Files.h"
#include "platform/files/SafePath.h"

namespace mirel {
namespace fs = std::filesystem;

std::optional<std::string> DataFolder::SystemEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

FileResult<fs::path> DataFolder::DefaultPath(const EnvLookup& env) {
  // The XDG rules: a relative XDG_DATA_HOME is invalid and must be ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
    return fs::path(*xdg) / "mirel";
  }
  // Reached when XDG_DATA_HOME is unset, empty or relative: XDG_DATA_HOME=data with HOME=/home/u
  // gives /home/u/.local/share/mirel.
  if (auto home = env("HOME"); home && !home->empty() && home->front() == '/') {
    return fs::path(*home) / ".local" / "share" / "mirel";
  }
  return FileError{
      "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path; set the data folder "
      "explicitly"};
}

FileResult<DataFolder> DataFolder::Open(const fs::path& root) {
  if (root.empty()) return FileError{"the data folder path is empty"};
  if (Files::Exists(root) && !Files::IsDirectory(root)) {
    return FileError{fmt::format("the data folder {} exists but is not a folder", root.string())};
  }
  if (auto made = Files::CreateDirectories(root, FileAccess::Private); !made) {
    return FileError{made.Error()};
  }
  return DataFolder(root);
}

FileResult<fs::path> DataFolder::Resolve(std::string_view relative) const {
  return SafePath::Join(root_, relative);
}

// The name is checked before the disk is touched, so a refused name leaves no folder behind.
FileResult<fs::path> DataFolder::Subfolder(std::string_view relative) const {
  auto path = Resolve(relative);
  if (!path) return path;
  if (auto made = Files::CreateDirectories(path.Value(), FileAccess::Private); !made) {
    return FileError{made.Error()};
  }
  return path;
}

}  // namespace mirel
