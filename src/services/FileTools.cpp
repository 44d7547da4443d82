/*
 * Maps a content name to one file name and reads or looks for the file stored under it. LoadFile
 * and CheckFile both go through PathOf, and PathOf through SafeFileName, which splits off a plain
 * extension, reduces the stem one code point at a time and falls back to a digest of the whole
 * name. No state is kept between calls.
 */
#include "services/FileTools.h"

#include <cctype>
#include <cstdint>

#include "platform/crypto/Digest.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// The length of the UTF-8 sequence starting at `text[i]` and its code point; 0 when the bytes
// there are not well-formed UTF-8.
size_t Utf8At(std::string_view text, size_t i, uint32_t& cp) {
  const auto b = static_cast<unsigned char>(text[i]);
  // The lead byte's high bits give the length; a stray continuation byte (0x80 to 0xBF) gives 0.
  size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest code point allowed for each length. Bytes C0 AF decode to 0x2F, a slash spelled in
  // two bytes; that is below 0x80, so the sequence is refused.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool SafeCodePoint(uint32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return false;                // controls, NUL
  if (cp >= 0x80 && cp <= 0x9F) return false;               // C1 controls
  if (cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF) return false;
  if (cp >= 0x202A && cp <= 0x202E) return false;           // direction overrides
  if (cp < 0x80) {
    static constexpr std::string_view kRefused = "/\\:*?\"<>|";
    return kRefused.find(static_cast<char>(cp)) == std::string_view::npos;
  }
  return true;
}

std::string Reduce(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    size_t n = Utf8At(text, i, cp);
    // A malformed byte costs one "_" and one step, so reading resumes at the very next byte.
    if (n == 0) {
      out += '_';
      ++i;
      continue;
    }
    if (SafeCodePoint(cp)) {
      out.append(text.substr(i, n));
    } else {
      out += '_';
    }
    i += n;
  }
  size_t start = out.find_first_not_of(". ");
  if (start == std::string::npos) return {};
  size_t end = out.find_last_not_of(' ');
  return out.substr(start, end - start + 1);
}

// A short plain extension (".lrc", ".txt"), or "".
std::string_view PlainExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  // Leaves one to five characters after the dot. A leading dot starts no extension, so ".lrc" is
  // all stem and ends up as "lrc".
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot > 6 || name.size() - dot < 2) return {};
  for (char c : name.substr(dot + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return name.substr(dot);
}

}  // namespace

std::string FileTools::SafeFileName(std::string_view name) {
  const std::string_view ext = PlainExtension(name);
  const std::string stem = Reduce(name.substr(0, name.size() - ext.size()));
  const bool stemLeft = stem.find_first_not_of("_. ") != std::string::npos;
  if (stemLeft && stem.size() + ext.size() <= kMaxNameBytes) return stem + std::string(ext);
  return Md5Hex(name) + std::string(ext);
}

std::filesystem::path FileTools::PathOf(const std::filesystem::path& path, std::string_view name) {
  return path / SafeFileName(name);
}

std::string FileTools::LoadFile(const std::filesystem::path& path, std::string_view name) {
  auto text = Files::ReadText(PathOf(path, name));
  if (!text) {
    Log::Error("FileTools: {}", text.Error());
    return {};
  }
  return std::move(text).Value();
}

bool FileTools::CheckFile(const std::filesystem::path& path, std::string_view name) {
  return Files::IsFile(PathOf(path, name));
}

}  // namespace mirel
