#pragma once
// Small local-file functions of the readers: the text of a stored download and whether it is
// there. Names are content names (a chapter title, a song name, with ".txt" or ".lrc") and come
// from the server, so every name goes through SafeFileName before it touches the file system,
// the same way for storing (LoadWebFile) and reading: a name stored is found again.
//
//   std::string lrc = FileTools::LoadFile(folder, song.Name + ".lrc");   // "" when missing

#include <filesystem>
#include <string>
#include <string_view>

namespace mirel {

class FileTools {
 public:
  // Longest stored name in bytes; a longer name is stored under its digest.
  static constexpr size_t kMaxNameBytes = 180;

  // The whole text of `path`/`name` (a UTF-8 byte-order mark removed), or "" when it cannot be
  // read (the failure is logged).
  static std::string LoadFile(const std::filesystem::path& path, std::string_view name);
  // Whether a file exists at `path`/`name`.
  static bool CheckFile(const std::filesystem::path& path, std::string_view name);

  // `name` reduced to one safe component of a file name. Letters, digits and ordinary
  // punctuation of any script (Chinese included) are kept; "/", "\", controls, NUL, bytes that
  // are not UTF-8 and the characters file systems refuse (":*?\"<>|") become "_"; leading dots
  // and spaces and trailing spaces are dropped, so no name is hidden, "." or "..". When nothing
  // is left of the stem, or the result is longer than kMaxNameBytes, the name is the MD5 of the
  // original name, with the original extension kept when it is a short plain one (".lrc").
  static std::string SafeFileName(std::string_view name);
  // `path`/SafeFileName(`name`).
  static std::filesystem::path PathOf(const std::filesystem::path& path, std::string_view name);
};

}  // namespace mirel
