#pragma once
// The image cache's folder on disk ("ImageCache" in the data folder): one PNG file per address,
// named after the address, with a budget of bytes. Files are used least-recently-first out: a
// store that takes the folder past its budget removes the files used longest ago (never the one
// just written). A file's modification time is its last use, so the order survives a restart.
//
// File names: the SHA-256 digest of the whole address in hexadecimal, followed by ".png", so
// addresses that differ only in characters a file name cannot hold ("http://h/a/b.png" and
// "http://h/ab.png") have files of their own, and no name leaves the folder. Files named the
// older way (the address without its reserved characters) are no longer looked up: their
// pictures are fetched again, and the old files age out of the folder under its budget.

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mirel {

class ImageCacheFolder {
 public:
  // Creates `folder` when missing (an error is logged once when it cannot be), indexes the files
  // in it, removes temporary files an interrupted write left behind, and trims to the budget.
  ImageCacheFolder(std::filesystem::path folder, uintmax_t budgetBytes);

  static std::string FileName(std::string_view url);
  // The file of `url` inside the folder.
  std::filesystem::path PathFor(std::string_view url) const;

  // Marks the file as just used.
  void Touch(const std::filesystem::path& path);
  // Removes the file and forgets it.
  void Drop(const std::filesystem::path& path);
  // Writes the file atomically, indexes it and trims the folder to its budget; false (logged)
  // when it could not be written.
  bool Store(const std::filesystem::path& path, std::string_view bytes);

  // Writes bytes to a file, creating its folder: false for an empty path; "\" counts as "/";
  // the file is replaced through a temporary file and a rename, so a reader never sees half a
  // picture. Any failure is logged with its message.
  static bool SaveFile(std::string path, std::string_view bytes);

  const std::filesystem::path& Folder() const { return folder_; }
  size_t Count() const { return index_.size(); }
  uintmax_t BytesHeld() const { return bytes_; }
  uintmax_t Budget() const { return budget_; }

 private:
  struct Entry {
    std::string name;
    uintmax_t size;
  };
  void Scan();
  void Index(const std::string& name, uintmax_t size);
  void Trim(const std::string& keep);

  std::filesystem::path folder_;
  uintmax_t budget_;
  uintmax_t bytes_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace mirel
