/*
 * Sends downloads on the transport and writes the body of a good reply to the download folder.
 * LoadAssetsForServer sends and lists the request; Finish takes it off the list, stores the file
 * and then calls back. The cancel action and the destructor work on the same list of in-flight
 * handles, and the ticket ties the callback to the owner.
 */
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
  // An instance already replaced by a later one leaves the later one's pointer in place.
  if (Instance == this) Instance = nullptr;
}

std::filesystem::path LoadWebFile::FileFor(const std::string& fileName) const {
  return FileTools::PathOf(Folder(), fileName);
}

ReplyHandle LoadWebFile::LoadAssetsForServer(const TaskOwnerPtr& owner, const std::string& uri,
                                             const std::string& fileName, StoredCallback callback) {
  const ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  HttpRequest request = HttpRequest::Get(uri).WithMaxBodyBytes(kMaxFileBytes);
  if (std::string problem = request.Problem(); !problem.empty()) {
    Log::Error("Download Error:{}", problem);
    // Nothing was sent, so no reply will come to close the ticket.
    ticket.Close();
    return ticket.Handle();
  }
  // The ticket wraps the callback alone; Finish runs outside that wrapper, so storing does not
  // depend on the owner.
  if (callback) callback = ticket.Deliver<const std::filesystem::path&>(std::move(callback));
  // Shared because the lambda is built before Send returns the handle it needs. The reply has to
  // come after Send has returned: Finish erases a handle that must already be in the list.
  auto handle = std::make_shared<HttpRequestHandle>();
  // The destructor cancels what is in flight, so `this` outlives every reply.
  *handle = transport_.Send(std::move(request), [this, handle, fileName, ticket,
                                                 callback = std::move(callback)](HttpResponse response) {
    Finish(*handle, fileName, response, callback);
    ticket.Close();  // stored or failed, the download is over
  });
  inFlight_.push_back(*handle);
  ticket.OnCancel([this, self = TaskOwnerWeak(self_), handle] {
    if (!self.lock()) return;
    std::erase(inFlight_, *handle);
    transport_.Cancel(*handle);
  });
  return ticket.Handle();
}

void LoadWebFile::Finish(HttpRequestHandle handle, const std::string& fileName, const HttpResponse& response,
                         const StoredCallback& callback) {
  // Comes before the early returns, so a failed download leaves the list as well.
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
