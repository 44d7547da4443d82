#include "imagecache/ImageCacheFolder.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <system_error>
#include <vector>

#include "platform/crypto/Digest.h"
#include "platform/files/Files.h"
#include "platform/files/SafePath.h"
#include "platform/log/Log.h"

namespace mirel {
namespace fs = std::filesystem;

namespace {

// Names left by an atomic write that never reached its rename (see Files::WriteFileAtomic).
bool IsLeftoverTemporary(const std::string& name) {
  static const std::regex pattern(R"(.*\.tmp-[0-9]+-[0-9]+$)");
  return std::regex_match(name, pattern);
}

}  // namespace

ImageCacheFolder::ImageCacheFolder(fs::path folder, uintmax_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {
  FileStatus made = Files::CreateDirectories(folder_);
  if (!made) {
    Log::Error("image cache: folder {} cannot be made: {}", folder_.string(), made.Error());
    return;
  }
  Scan();
  Trim("");
}

std::string ImageCacheFolder::FileName(std::string_view url) {
  // The whole address decides the name: two addresses never share a file, and no address can
  // name anything but a plain file in the folder.
  return Sha256Hex(url) + ".png";
}

fs::path ImageCacheFolder::PathFor(std::string_view url) const {
  FileResult<fs::path> joined = SafePath::JoinName(folder_, FileName(url));
  // FileName never gives a name JoinName refuses.
  return joined ? joined.Value() : folder_ / FileName(url);
}

void ImageCacheFolder::Scan() {
  auto listed = Files::ListDirectory(folder_);
  if (!listed) {
    Log::Error("image cache: {}", listed.Error());
    return;
  }
  struct Found {
    std::string name;
    uintmax_t size;
    fs::file_time_type used;
  };
  std::vector<Found> found;
  for (const DirectoryEntry& entry : listed.Value()) {
    if (entry.kind != EntryKind::File) continue;
    if (IsLeftoverTemporary(entry.name)) {
      Files::Remove(folder_ / entry.name);
      continue;
    }
    std::error_code error;
    fs::file_time_type used = fs::last_write_time(folder_ / entry.name, error);
    found.push_back({entry.name, entry.size, error ? fs::file_time_type::min() : used});
  }
  // Oldest first, so that indexing each at the front leaves the newest in front.
  std::stable_sort(found.begin(), found.end(),
                   [](const Found& a, const Found& b) { return a.used < b.used; });
  for (const Found& f : found) Index(f.name, f.size);
}

void ImageCacheFolder::Index(const std::string& name, uintmax_t size) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    bytes_ -= it->second->size;
    it->second->size = size;
    order_.splice(order_.begin(), order_, it->second);
  } else {
    order_.push_front(Entry{name, size});
    index_.emplace(name, order_.begin());
  }
  bytes_ += size;
}

void ImageCacheFolder::Touch(const fs::path& path) {
  std::string name = path.filename().string();
  auto it = index_.find(name);
  if (it == index_.end()) {
    std::error_code error;
    uintmax_t size = fs::file_size(path, error);
    if (error) return;
    Index(name, size);
  } else {
    order_.splice(order_.begin(), order_, it->second);
  }
  std::error_code ignored;
  fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
}

void ImageCacheFolder::Drop(const fs::path& path) {
  FileStatus removed = Files::Remove(path);
  if (!removed) Log::Error("image cache: {}", removed.Error());
  auto it = index_.find(path.filename().string());
  if (it == index_.end()) return;
  bytes_ -= it->second->size;
  order_.erase(it->second);
  index_.erase(it);
}

bool ImageCacheFolder::Store(const fs::path& path, std::string_view bytes) {
  if (!SaveFile(path.string(), bytes)) return false;
  std::string name = path.filename().string();
  Index(name, bytes.size());
  Trim(name);
  return true;
}

void ImageCacheFolder::Trim(const std::string& keep) {
  while (bytes_ > budget_ && !order_.empty()) {
    auto last = std::prev(order_.end());
    // The file just stored is indexed in front, so it is last only when it is alone.
    if (last->name == keep) break;
    FileStatus removed = Files::Remove(folder_ / last->name);
    if (!removed) {
      // Forget it all the same: a file we cannot remove must not stop the trim for ever.
      Log::Error("image cache: {}", removed.Error());
    }
    bytes_ -= last->size;
    index_.erase(last->name);
    order_.erase(last);
  }
}

bool ImageCacheFolder::SaveFile(std::string path, std::string_view bytes) {
  if (path.empty()) return false;
  std::replace(path.begin(), path.end(), '\\', '/');
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    FileStatus made = Files::CreateDirectories(path.substr(0, slash));
    if (!made) {
      Log::Error("{}", made.Error());
      return false;
    }
  }
  FileStatus written = Files::WriteFileAtomic(path, bytes);
  if (!written) {
    Log::Error("{}", written.Error());
    return false;
  }
  return true;
}

}  // namespace mirel
