#pragma once
// Fetches a file from the server once and stores it in the download folder "File" of the
// persistent data folder (one instance, LoadWebFile::Instance). The readers then load it from
// there with FileTools.
//
//   LoadWebFile::Instance->LoadAssetsForServer(Owner(), song.LyricUrl, song.Name + ".lrc",
//       [](const std::filesystem::path& file) { wheel.SetLrcUrl(file.string()); });
//
// The name is reduced by FileTools::SafeFileName, so a name from the server never leaves the
// folder, whatever it holds. A completed download replaces the file through a temporary file and
// a rename: the file is either the earlier one whole or the new one whole. A failed download (no
// connection, an HTTP error status, a transfer broken off) logs "Download Error:" with the fault,
// stores nothing and calls nothing. Downloads are independent and may complete in any order; the
// callbacks of downloads still running when the instance goes are dropped.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/http/HttpTransport.h"

namespace mirel {

class LoadWebFile {
 public:
  using StoredCallback = std::function<void(const std::filesystem::path& file)>;

  static inline LoadWebFile* Instance = nullptr;
  // The largest file accepted (lyrics and chapters are small texts).
  static constexpr size_t kMaxFileBytes = 16u << 20;

  // `dataFolder`: the persistent data folder; the downloads go to its "File".
  LoadWebFile(HttpTransport& transport, std::filesystem::path dataFolder);
  ~LoadWebFile();
  LoadWebFile(const LoadWebFile&) = delete;
  LoadWebFile& operator=(const LoadWebFile&) = delete;

  // Downloads `uri` (no headers of its own) and stores it as `fileName`; `callback` (optional)
  // gets the stored file while `owner` lives and has not been disabled since (the file is stored
  // either way). Cancel() on the handle stops the download.
  ReplyHandle LoadAssetsForServer(const TaskOwnerPtr& owner, const std::string& uri, const std::string& fileName,
                                  StoredCallback callback = {});

  // The download folder, and the file a name is stored as.
  std::filesystem::path Folder() const { return dataFolder_ / "File"; }
  std::filesystem::path FileFor(const std::string& fileName) const;

 private:
  void Finish(HttpRequestHandle handle, const std::string& fileName, const HttpResponse& response,
              const StoredCallback& callback);

  HttpTransport& transport_;
  std::filesystem::path dataFolder_;
  std::vector<HttpRequestHandle> inFlight_;  // cancelled by the destructor
  // This object's own life: a handle cancelled after it is gone does nothing.
  TaskOwnerPtr self_ = std::make_shared<TaskOwner>();
};

}  // namespace mirel
