#pragma once
// A media file on this machine that the portal chose itself: a relative name resolved inside a
// folder the portal owns (its data folder, e.g. a downloaded clip under "File/"). The name may
// not leave the folder, neither by ".." nor through a link, and it must name a regular file:
// a FIFO (which would hold the player open for ever), a device such as /dev/zero, a socket or
// a folder is refused. Addresses named by the content server never become local files: the
// player opens those only over http(s) (VideoPlayer::OpenMedia).
//
//   auto clip = LocalMediaFile::Resolve(folder, "File/song_001.mp4");
//   if (clip) player.OpenLocalFile(clip.Value());

#include <filesystem>
#include <string_view>

#include "platform/files/DataFolder.h"
#include "platform/files/FileResult.h"

namespace mirel {

class LocalMediaFile {
 public:
  static FileResult<LocalMediaFile> Resolve(const DataFolder& folder, std::string_view relative);
  // The same inside any folder the portal made (a test's own folder, a preview's clip folder).
  static FileResult<LocalMediaFile> Resolve(const std::filesystem::path& folder, std::string_view relative);

  // The file's absolute path, its links resolved.
  const std::filesystem::path& Path() const { return path_; }

 private:
  explicit LocalMediaFile(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace mirel
