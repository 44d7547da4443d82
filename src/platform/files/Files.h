#pragma once
// Whole-file reading and writing, existence, folders and listings. Every function returns a
// result value with an error text naming the path; none throws.
//
// WriteFileAtomic replaces a file through a temporary file in the same folder that is written,
// flushed to disk and renamed over the target, so after a crash the file holds either the old or
// the new content, never a torn mix.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileResult.h"

namespace mirel {

// Who may read a file or folder we create.
enum class FileAccess {
  Private,  // the user only: files 0600, folders 0700
  Shared,   // the user's umask decides (files 0666, folders 0777 before the umask)
};

enum class EntryKind { File, Directory, Other };

struct DirectoryEntry {
  std::string name;  // the entry's name inside the folder
  EntryKind kind;
  uintmax_t size;    // bytes, for files; 0 otherwise
};

class Files {
 public:
  // The bytes of a file.
  static FileResult<std::string> ReadFile(const std::filesystem::path& path);
  // The text of a file, without a leading UTF-8 byte-order mark.
  static FileResult<std::string> ReadText(const std::filesystem::path& path);

  // Replaces (or creates) `path` with `bytes` atomically. The folder must exist.
  static FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                                    FileAccess access = FileAccess::Private);

  // Appends `bytes` to `path` in one write, creating the file with the access given. A private file
  // that an earlier version left readable by others is made private again.
  static FileStatus AppendFile(const std::filesystem::path& path, std::string_view bytes,
                               FileAccess access = FileAccess::Private);

  static bool Exists(const std::filesystem::path& path);
  static bool IsFile(const std::filesystem::path& path);
  static bool IsDirectory(const std::filesystem::path& path);

  // Creates the folder and any missing parents; succeeds when it already exists.
  // Folders it creates get the access given; an existing folder is left as it is.
  static FileStatus CreateDirectories(const std::filesystem::path& path,
                                      FileAccess access = FileAccess::Private);

  // Removes a file or an empty folder; succeeds when nothing was there.
  static FileStatus Remove(const std::filesystem::path& path);

  // The entries of a folder sorted by name ("." and ".." excluded).
  static FileResult<std::vector<DirectoryEntry>> ListDirectory(const std::filesystem::path& path);
};

}  // namespace mirel
