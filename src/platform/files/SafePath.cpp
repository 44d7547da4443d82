#include "platform/files/SafePath.h"

#include <fmt/format.h>

namespace mirel {
namespace {

// Printable form of an outside name for error texts: control characters become '?', long names
// are cut, so a hostile name cannot forge log lines.
std::string Printable(std::string_view name) {
  std::string out;
  for (char c : name.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
  if (name.size() > 120) out += "…";
  return out;
}

}  // namespace

FileResult<std::filesystem::path> SafePath::Join(const std::filesystem::path& folder,
                                                 std::string_view relative) {
  if (relative.empty()) return FileError{"empty file name"};
  if (relative.find('\0') != std::string_view::npos) {
    return FileError{fmt::format("file name \"{}\" holds a NUL byte", Printable(relative))};
  }
  if (relative.front() == '/' || relative.front() == '\\') {
    return FileError{fmt::format("file name \"{}\" is absolute", Printable(relative))};
  }
  // Walk the components by hand so "a/../../b" is refused even though it normalises to "../b",
  // and "a/../b" is refused too: an outside name has no business naming a parent.
  std::filesystem::path joined = folder;
  size_t start = 0;
  bool any = false;
  while (start <= relative.size()) {
    size_t end = relative.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") {
      return FileError{fmt::format("file name \"{}\" leaves its folder", Printable(relative))};
    }
    if (!part.empty() && part != ".") {
      joined /= std::filesystem::path(std::string(part));
      any = true;
    }
    start = end + 1;
  }
  if (!any) return FileError{fmt::format("file name \"{}\" names no file", Printable(relative))};
  return joined;
}

FileResult<std::filesystem::path> SafePath::JoinName(const std::filesystem::path& folder,
                                                     std::string_view name) {
  if (name.find_first_of("/\\") != std::string_view::npos) {
    return FileError{fmt::format("file name \"{}\" holds a path separator", Printable(name))};
  }
  if (name == ".") return FileError{"file name \".\" names no file"};
  return Join(folder, name);
}

}  // namespace mirel
