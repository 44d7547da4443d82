#pragma once
// Joining a folder and a relative name that may come from outside (a file name taken from a URL,
// a chapter title, a song name). The join refuses anything that could leave the folder: an
// absolute name, a ".." component, an empty name, a NUL byte. Names that are fine for the file
// system but odd ("a:b", "歌.lrc", "v1.2") pass unchanged.

#include <filesystem>
#include <string_view>

#include "platform/files/FileResult.h"

namespace mirel {

class SafePath {
 public:
  // `folder` joined with `relative` ("File/song.lrc" is allowed, "../x" and "/etc/x" are not).
  static FileResult<std::filesystem::path> Join(const std::filesystem::path& folder,
                                                std::string_view relative);
  // Like Join, but `name` must be a single component: no "/" at all.
  static FileResult<std::filesystem::path> JoinName(const std::filesystem::path& folder,
                                                    std::string_view name);
};

}  // namespace mirel
