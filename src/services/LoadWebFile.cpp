#include "services/LoadWebFile.h"

#include <algorithm>
#include <utility>

#include "platform/files/Files.h"
#include "platform/files/SafePath.h"
#include "platform/log/Log.h"
#include "services/FileTools.h"

namespace mirel {

LoadWebFile::LoadWebFile(HttpTransport& transport, std::filesystem::path dataFolder)
    : transport_(transport), dataFolder_(std::move(dataFolder)) {
  if (Instance) Log::Error("LoadWebFile: a second instance replaces the first");
  Instance = this;
}

LoadWebFile::~LoadWebFile() {
  for (HttpRequestHandle handle : inFlight_) transport_.Cancel(handle);
  if (Instance == this) Instance = nullptr;
}

std::filesystem::path LoadWebFile::FileFor(const std::string& fileName) const {
  return FileTools::PathOf(Folder(), fileName);
}

void LoadWebFile::LoadAssetsForServer(const std::string& uri, const std::string& fileName, StoredCallback callback) {
  HttpRequest request = HttpRequest::Get(uri).WithMaxBodyBytes(kMaxFileBytes);
  if (std::string problem = request.Problem(); !problem.empty()) {
    Log::Error("Download Error:{}", problem);
    return;
  }
  auto handle = std::make_shared<HttpRequestHandle>();
  *handle = transport_.Send(std::move(request), [this, life = std::weak_ptr<int>(life_), handle, fileName,
                                                 callback = std::move(callback)](HttpResponse response) {
    if (life.expired()) return;
    Finish(*handle, fileName, response, callback);
  });
  inFlight_.push_back(*handle);
}

void LoadWebFile::Finish(HttpRequestHandle handle, const std::string& fileName, const HttpResponse& response,
                         const StoredCallback& callback) {
  std::erase(inFlight_, handle);
  if (!response.ok()) {
    Log::Error("Download Error:{}", response.FailureText());
    return;
  }
  if (FileStatus folder = Files::CreateDirectories(Folder()); !folder) {
    Log::Error("Download Error:{}", folder.Error());
    return;
  }
  // The reduced name is one component; the join checks it once more.
  auto file = SafePath::JoinName(Folder(), FileTools::SafeFileName(fileName));
  if (!file) {
    Log::Error("Download Error:{}", file.Error());
    return;
  }
  if (FileStatus written = Files::WriteFileAtomic(file.Value(), response.body); !written) {
    Log::Error("Download Error:{}", written.Error());
    return;
  }
  if (callback) callback(file.Value());
}

}  // namespace mirel
