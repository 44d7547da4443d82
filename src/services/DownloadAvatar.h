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
// DownloadAvatar_ fetches the address on the transport (the frame goes on meanwhile). The package
// is then checked against AvatarLimits (bytes, nodes, depth, pictures and their sizes), parsed
// and its pictures decoded on the picture decoder's workers, never on the main thread; only the
// bounded node tree is built in the frame. A package that passes replaces "Avatar.lk" through a
// temporary file and a rename, so the file is always either the old package whole or the new one
// whole, and its model replaces the avatar shown before: a live copy is made under the scene root,
// the earlier copy is destroyed, and the new copy goes to the callback. A failed download (no
// connection, an HTTP error, a broken transfer, bytes that are not a package, a package beyond the
// bounds) is logged and keeps the earlier avatar: the copy already shown goes to the callback
// again, or, when none is shown yet, the stored file is opened (under the same bounds). When there
// is no usable avatar the callback is not called.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReplyHandle.h"
#include "platform/http/HttpTransport.h"
#include "platform/scene/Handle.h"
#include "services/AvatarLimits.h"

namespace mirel {

class Node;
class PictureDecoder;
struct PreparedAvatar;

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
  // `transport` (and `worker`, when given) must outlive the object; `dataFolder` is the persistent
  // data folder. Without a worker the package is opened on the calling thread (tools, tests).
  DownloadAvatar(HttpTransport& transport, std::filesystem::path dataFolder, PictureDecoder* worker = nullptr,
                 AvatarLimits limits = {});
  ~DownloadAvatar();
  DownloadAvatar(const DownloadAvatar&) = delete;
  DownloadAvatar& operator=(const DownloadAvatar&) = delete;

  // Where live copies of the model are made before the callback places them.
  void SetSceneRoot(Node* root);

  // Downloads `url` into "Avatar.lk", then opens it and hands a live copy of its model to
  // `callback` (see above). Sent for `owner`: the callback runs only while it lives and has not
  // been disabled since; Cancel() on the handle stops the download.
  ReplyHandle DownloadAvatar_(const TaskOwnerPtr& owner, const std::string& url, ModelCallback callback);

  std::filesystem::path AvatarFile() const { return dataFolder_ / FileName; }
  // Downloads and package openings not yet finished.
  size_t Pending() const { return inFlight_.size() + working_; }
  // The copy of the avatar now shown (null when none is).
  Node* Shown() const { return shown_.Get(); }
  const AvatarLimits& Limits() const { return limits_; }

  // Opens a package file, or package text (`source` names it in errors), within `limits`.
  static AvatarPackage OpenPackage(const std::filesystem::path& file, const AvatarLimits& limits = {});
  static AvatarPackage ParsePackage(std::string_view text, const std::string& source,
                                    const AvatarLimits& limits = {});
  static std::string DecodeBase64(std::string_view text, bool& ok);

 private:
  void Finish(HttpRequestHandle handle, const std::string& url, HttpResponse response, ModelCallback callback);
  // The earlier avatar: the copy shown, or else the stored file.
  void KeepEarlier(ModelCallback callback);
  // Runs `work` on the worker (or here without one), then `done` in the frame.
  void OffTheFrame(std::function<std::shared_ptr<PreparedAvatar>()> work,
                   std::function<void(std::shared_ptr<PreparedAvatar>)> done);
  void Show(AvatarPackage package, const ModelCallback& callback);

  HttpTransport& transport_;
  std::filesystem::path dataFolder_;
  PictureDecoder* worker_ = nullptr;
  AvatarLimits limits_;
  NodeHandle sceneRoot_;
  NodeHandle shown_;
  std::vector<HttpRequestHandle> inFlight_;  // cancelled by the destructor
  size_t working_ = 0;
  // This object's own life: work handed back from the worker, and cancels of handles that
  // outlive it, do nothing once it is gone.
  TaskOwnerPtr self_ = std::make_shared<TaskOwner>();
};

}  // namespace mirel
