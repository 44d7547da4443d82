#pragma once
// Downloads the user's avatar package and opens it (one instance, DownloadAvatar::INS).
//
// The package ("Avatar.lk" in the persistent data folder) is an asset format of ours: JSON with
// a layout subtree and the pictures it names embedded,
//
//   {"format":"mirel-avatar","version":1,"name":"…",
//    "root":{"name":"Avatar","rect":{"anchorMin":[…],…},
//            "components":[{"type":"image","picture":"face","color":[1,1,1,1]}],"children":[…]},
//    "pictures":{"face":{"type":"png","data":"<Base64>"}}}
//
// DownloadAvatar_ fetches the address on the transport (the frame goes on meanwhile). A download
// that completed and holds a package that opens replaces "Avatar.lk" through a temporary file and
// a rename, so the file is always either the old package whole or the new one whole; a failed
// download (no connection, an HTTP error, a broken transfer, bytes that are not a package) is
// logged and keeps the earlier file. Either way the file is then opened, a live copy of its model
// is made under the scene root, and the copy goes to the callback; when there is no usable file
// the callback is not called.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/http/HttpTransport.h"
#include "platform/scene/Handle.h"

namespace mirel {

class Node;

// An opened package: the model (detached, owned here) or what was wrong.
struct AvatarPackage {
  std::shared_ptr<Node> model;
  std::string name;   // the package's "name"
  std::string error;  // names the file and the fault
  explicit operator bool() const { return model != nullptr; }
};

class DownloadAvatar {
 public:
  using ModelCallback = std::function<void(Node*)>;

  static inline DownloadAvatar* INS = nullptr;
  static inline const std::string FileName = "Avatar.lk";
  // Largest package accepted, in bytes.
  static constexpr size_t kMaxPackageBytes = 32u * 1024u * 1024u;

  // `transport` must outlive the object; `dataFolder` is the persistent data folder.
  DownloadAvatar(HttpTransport& transport, std::filesystem::path dataFolder);
  ~DownloadAvatar();
  DownloadAvatar(const DownloadAvatar&) = delete;
  DownloadAvatar& operator=(const DownloadAvatar&) = delete;

  // Where live copies of the model are made before the callback places them.
  void SetSceneRoot(Node* root);

  // Downloads `url` into "Avatar.lk", then opens it and hands a live copy of its model to
  // `callback` (see above).
  // Sent for `owner`: the callback runs only while it lives and has not been disabled since.
  ReplyHandle DownloadAvatar_(const TaskOwnerPtr& owner, const std::string& url, ModelCallback callback);

  std::filesystem::path AvatarFile() const { return dataFolder_ / FileName; }
  // Downloads not yet finished.
  size_t Pending() const { return inFlight_.size(); }

  // Opens a package file, or package text (`source` names it in errors).
  static AvatarPackage OpenPackage(const std::filesystem::path& file);
  static AvatarPackage ParsePackage(std::string_view text, const std::string& source);
  static std::string DecodeBase64(std::string_view text, bool& ok);

 private:
  void Finish(const std::string& url, const HttpResponse& response, const ModelCallback& callback);
  void Deliver(const ModelCallback& callback);

  HttpTransport& transport_;
  std::filesystem::path dataFolder_;
  NodeHandle sceneRoot_;
  struct InFlight {
    HttpRequestHandle request;
    ReplyTicket ticket;
  };
  // Cancelled and closed by the destructor, so no reply or handle outlives this object.
  std::vector<InFlight> inFlight_;
  void Forget(HttpRequestHandle request);
};

}  // namespace mirel
