/*
 * Turns a requested path into a file that may be served, and a Range header into an offset and a
 * length. Resolve() checks the text first, then lets the file system follow links, and only then
 * compares the real path with the real root, so the order of its steps matters. ParseRange() and
 * ContentTypeFor() open no files and keep no state; the object itself holds just the root path.
 */
#include "server/MediaFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <utility>

namespace mirel {
namespace {

// Suffixes must be lower case, as ContentTypeFor() lowers the name's extension before comparing.
// Keep the 18 in step with the list: a spare element would have an empty suffix and match files
// without an extension.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kTypes{{
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".txt", "text/plain; charset=utf-8"},
    {".lrc", "text/plain; charset=utf-8"},
    {".json", "application/json"},
    {".mp4", "video/mp4"},
    {".m4v", "video/mp4"},
    {".webm", "video/webm"},
    {".mkv", "video/x-matroska"},
    {".m3u8", "application/vnd.apple.mpegurl"},
    {".ts", "video/mp2t"},
    {".mp3", "audio/mpeg"},
    {".m4a", "audio/mp4"},
    {".ogg", "audio/ogg"},
    {".lk", "application/octet-stream"},
}};

// True when `path` is `root` or lies below it (both canonical).
bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& path) {
  // Compares whole components, so "/srv/media2" is not within "/srv/media", as a plain string
  // prefix would have it.
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p) {
    if (p == path.end() || *r != *p) return false;
  }
  return true;
}

}  // namespace

MediaFiles::MediaFiles(std::filesystem::path root) : root_(std::move(root)) {}

bool MediaFiles::IsPlainRelativePath(std::string_view relative) {
  if (relative.empty() || relative.size() > 1024) return false;
  if (relative.front() == '/') return false;
  if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
    return false;
  if (std::any_of(relative.begin(), relative.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return false;
  size_t start = 0;
  // The `<=` lets a trailing slash be seen: for "a/" the second pass starts at 2, the size, and
  // finds an empty segment.
  while (start <= relative.size()) {
    size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view segment = relative.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<MediaFiles::Resolved> MediaFiles::Resolve(std::string_view relative, Refusal& refusal,
                                                        std::string& why) const {
  refusal = Refusal::None;
  if (!IsPlainRelativePath(relative)) {
    refusal = Refusal::BadPath;
    why = "not a plain relative path";
    return std::nullopt;
  }
  std::error_code ec;
  // Looked up on each call, so a media folder created after construction is found.
  const std::filesystem::path root = std::filesystem::canonical(root_, ec);
  if (ec) {
    refusal = Refusal::NotFound;
    why = "media folder missing";
    return std::nullopt;
  }
  // canonical() fails for a path that does not exist. An absolute right-hand side would replace
  // `root` here, which the check above rules out.
  const std::filesystem::path file = std::filesystem::canonical(root / std::filesystem::path(relative), ec);
  if (ec) {
    refusal = Refusal::NotFound;
    why = "no such file";
    return std::nullopt;
  }
  if (!IsWithin(root, file)) {
    refusal = Refusal::Outside;
    why = "leads outside the media folder";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(file, ec)) {
    refusal = Refusal::NotFound;
    why = "not a file";
    return std::nullopt;
  }
  return Resolved{file, ContentTypeFor(file)};
}

MediaFiles::ByteRange MediaFiles::ParseRange(std::string_view header, uint64_t size) {
  ByteRange whole{ByteRange::Kind::Whole, 0, size};
  constexpr std::string_view prefix = "bytes=";
  if (header.substr(0, prefix.size()) != prefix) return whole;
  std::string_view spec = header.substr(prefix.size());
  if (spec.find(',') != std::string_view::npos) return whole;
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return whole;
  auto number = [](std::string_view text, uint64_t& out) {
    // With 19 digits at most, even 9999999999999999999 fits in 64 unsigned bits, so the sum below
    // cannot overflow.
    if (text.empty() || text.size() > 19) return false;
    out = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
  };
  const std::string_view first = spec.substr(0, dash);
  const std::string_view last = spec.substr(dash + 1);
  uint64_t a = 0;
  uint64_t b = 0;
  if (first.empty()) {  // "-n": the last n bytes
    if (!number(last, b)) return whole;
    if (b == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    // Asking for more than the file holds means all of it. For size 1000, "-200" gives offset 800
    // and length 200, and "-5000" gives offset 0 and length 1000.
    b = std::min(b, size);
    return {ByteRange::Kind::Partial, size - b, b};
  }
  if (!number(first, a)) return whole;
  if (last.empty()) {
    b = size == 0 ? 0 : size - 1;
  } else {
    if (!number(last, b) || b < a) return whole;
    // An end past the file is cut to the last byte: "900-2000" of 1000 bytes becomes 900 to 999,
    // length 100.
    if (size > 0) b = std::min(b, size - 1);
  }
  // Also covers every start in an empty file.
  if (a >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
  return {ByteRange::Kind::Partial, a, b - a + 1};
}

std::string MediaFiles::ContentTypeFor(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [suffix, type] : kTypes) {
    if (ext == suffix) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace mirel
