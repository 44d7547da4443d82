/*
 * Turns a relative name into the resolved path of an existing regular file inside a folder, or an
 * error naming the check that refused it; links are resolved before the paths are compared.
 */
#include "platform/media/LocalMediaFile.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/files/SafePath.h"

namespace mirel {
namespace fs = std::filesystem;

FileResult<LocalMediaFile> LocalMediaFile::Resolve(const DataFolder& folder, std::string_view relative) {
  return Resolve(folder.Root(), relative);
}

FileResult<LocalMediaFile> LocalMediaFile::Resolve(const fs::path& folder, std::string_view relative) {
  auto joined = SafePath::Join(folder, relative);
  if (!joined) return FileError{joined.Error()};
  std::error_code error;
  // The folder is resolved as well: if it were itself reached through a link, the resolved file
  // path would not begin with it.
  const fs::path root = fs::canonical(folder, error);
  if (error) return FileError{fmt::format("the folder {} cannot be read: {}", folder.string(), error.message())};
  const fs::path path = fs::canonical(joined.Value(), error);
  if (error) return FileError{fmt::format("the media file {} cannot be read: {}", joined.Value().string(), error.message())};
  // A link inside the folder may point anywhere: the file itself must lie inside.
  const auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  // Whole path components are compared, so with root /data/File the path /data/File2/a.mp4 is
  // refused, though it begins with the same text.
  if (rootEnd != root.end() || path == root)
    return FileError{fmt::format("the media file {} lies outside {}", joined.Value().string(), root.string())};
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return FileError{fmt::format("the media file {} is not a regular file", path.string())};
  return LocalMediaFile(path);
}

}  // namespace mirel
