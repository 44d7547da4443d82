#pragma once
// The files served by address under /files/: where a requested path may lead, and what type of
// content it is. A request names a path relative to the media folder; it is refused when it is
// empty, absolute, holds a NUL, a backslash, an empty, "." or ".." segment, or when the file it
// reaches (symbolic links followed) lies outside the media folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mirel {

class MediaFiles {
 public:
  explicit MediaFiles(std::filesystem::path root);

  struct Resolved {
    std::filesystem::path file;  // canonical path of an existing regular file
    std::string contentType;
  };
  enum class Refusal { None, BadPath, Outside, NotFound };

  // The file for a relative request path; on refusal `why` says which, in plain words.
  std::optional<Resolved> Resolve(std::string_view relative, Refusal& refusal, std::string& why) const;

  // What a "Range" header asks of a file of `size` bytes. Only a single byte range is honoured;
  // a header that is absent, malformed or asks for several ranges gets the whole file.
  struct ByteRange {
    enum class Kind { Whole, Partial, Unsatisfiable } kind = Kind::Whole;
    uint64_t offset = 0;
    uint64_t length = 0;
  };
  static ByteRange ParseRange(std::string_view header, uint64_t size);

  // The type for a file name, by its extension (case-insensitive).
  static std::string ContentTypeFor(const std::filesystem::path& file);
  // The syntactic check alone (no file system access).
  static bool IsPlainRelativePath(std::string_view relative);

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace mirel
