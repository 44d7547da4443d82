/*
 * Downloads an avatar package, checks it, stores it and puts its model into the scene. The work is
 * split in two: Prepare does the parsing, picture decoding and node conversion and may run on a
 * worker, while Build and Show make scene nodes and must run in the frame. A download goes through
 * Finish, Prepare, Build, the file write and Show, in that order. When the download or the package
 * fails, KeepEarlier falls back to the model already shown or to the stored file. A PreparedAvatar
 * carries the data, and any error, between the two sides.
 */
#include "services/DownloadAvatar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "platform/crypto/Base64.h"
#include "platform/files/Files.h"
#include "platform/image/PictureDecoder.h"
#include "platform/image/PictureCodec.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {

using PictureMap = std::map<std::string, std::shared_ptr<const Picture>, std::less<>>;

// The names allowed inside a node's "rect". ConvertNode lifts them to the node itself, so a name
// outside this list could otherwise overwrite another node member.
constexpr const char* kRectMembers[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                        "sizeDelta", "scale",     "rotation"};

// A colour of the package ([r, g, b, a] fractions, or already "#RRGGBB[AA]") as layout text.
bool ColourText(const JsonWriter& value, std::string& out, std::string& error) {
  // Text is passed on as it stands; its form is not checked here.
  if (value.is_string()) {
    out = value.get<std::string>();
    return true;
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    error = "color: expected [r, g, b, a] fractions";
    return false;
  }
  out = "#";
  for (size_t i = 0; i < 4; ++i) {
    // Stands for the alpha that a three-number colour leaves out.
    double f = 1.0;
    if (i < value.size()) {
      if (!value[i].is_number()) {
        error = "color: expected numbers";
        return false;
      }
      f = value[i].get<double>();
    }
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (!(f >= 0.0 && f <= 1.0)) {
      error = "color: fractions lie in [0, 1]";
      return false;
    }
    // Rounds to the nearest step: [1, 0.5, 0] gives 255, 127.5 rounded to 128, 0 and the default
    // alpha 255, so "#FF8000FF".
    out += fmt::format("{:02X}", static_cast<int>(std::lround(f * 255.0)));
  }
  return true;
}

// Turns a package node into the layouts' node form; false with `error` naming the node path.
// `nodes` counts the nodes converted so far, against the limits.
bool ConvertNode(JsonValue in, const std::string& path, const PictureMap& pictures, JsonWriter& out,
                 std::string& error, int depth, int& nodes, const AvatarLimits& limits) {
  // The root has depth 0, so a limit of 2 admits the root, its children and its grandchildren.
  if (depth > limits.maxDepth) {
    error = fmt::format("{}: nodes nest deeper than {} levels", path, limits.maxDepth);
    return false;
  }
  // The counter is shared by the whole recursion, so the limit holds for the tree and not for one
  // branch. It is checked before the node is converted.
  if (++nodes > limits.maxNodes) {
    error = fmt::format("more than {} nodes", limits.maxNodes);
    return false;
  }
  if (!in.IsObject()) {
    error = path + ": a node is a JSON object";
    return false;
  }
  out = JsonWriter::object();
  for (auto [memberName, value] : in.Members()) {
    const std::string member(memberName);
    if (member == "rect") {
      if (!value.IsObject()) {
        error = path + ": rect: expected an object";
        return false;
      }
      for (auto [nameView, v] : value.Members()) {
        const std::string name(nameView);
        if (std::find(std::begin(kRectMembers), std::end(kRectMembers), name) == std::end(kRectMembers)) {
          error = path + ": rect: unknown member \"" + name + "\"";
          return false;
        }
        // The rect's members land directly on the node, the form the layout uses. If the node also
        // has the same member outside "rect", the one visited later stays.
        out[name] = ToWriter(v);
      }
    } else if (member == "components") {
      if (!value.IsArray()) {
        error = path + ": components: expected a list";
        return false;
      }
      out["components"] = JsonWriter::array();
      for (JsonValue component : value.Items()) {
        if (!component["type"].IsString()) {
          error = path + ": components: each needs a \"type\"";
          return false;
        }
        // Works on a copy, so the renaming and colour changes below do not touch the parsed
        // package.
        JsonWriter c = ToWriter(component);
        const std::string type(component["type"].AsString());
        if (type == "image" || type == "Image") {
          c["type"] = "Image";
          // Packages may say "picture" where layouts say "sprite". If a component has both,
          // "picture" wins, and the check below then covers either spelling.
          if (c.contains("picture")) {
            c["sprite"] = c["picture"];
            c.erase("picture");
          }
          if (c.contains("sprite")) {
            // The string test must come first, because get on another JSON type would throw. Names
            // are matched against the package's own pictures only, so a sprite known elsewhere in
            // the program is refused.
            if (!c["sprite"].is_string() || !pictures.count(c["sprite"].get<std::string>())) {
              error = path + ": image: picture " + c["sprite"].dump() + " is not in the package";
              return false;
            }
          }
          // Colours are converted for images alone; components of other types are copied with
          // their members unchanged.
          if (c.contains("color")) {
            std::string text, why;
            if (!ColourText(c["color"], text, why)) {
              error = path + ": image: " + why;
              return false;
            }
            c["color"] = text;
          }
        }
        out["components"].push_back(std::move(c));
      }
    } else if (member == "children") {
      if (!value.IsArray()) {
        error = path + ": children: expected a list";
        return false;
      }
      out["children"] = JsonWriter::array();
      for (JsonValue child : value.Items()) {
        // Used for the error path only, for example "root/body/arm". A child without a text name
        // shows as "?" and is still converted.
        const std::string name(child["name"].IsString() ? child["name"].AsString() : "?");
        JsonWriter converted;
        // The failing node has already written its full path into the error, so the levels above
        // just pass the failure up.
        if (!ConvertNode(child, path + "/" + name, pictures, converted, error, depth + 1, nodes, limits)) return false;
        out["children"].push_back(std::move(converted));
      }
    } else {
      out[member] = ToWriter(value);  // name, active and the layout form's own rect members
    }
  }
  return true;
}

// Gives refusals one wording. The package it returns has no model, only the error.
AvatarPackage Fail(const std::string& source, const std::string& what) {
  AvatarPackage p;
  p.error = "avatar package " + source + ": " + what;
  return p;
}

// The deepest nesting of arrays and objects in a JSON text (strings skipped), stopping once it
// passes `limit`: checked before parsing, since copying a value nested a million deep would
// exhaust the stack.
int Nesting(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so the quote in "a\"[" does not end the string and the
      // bracket after it is not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Stops at limit + 1, which is enough for the caller's comparison and spares scanning the
      // rest of a long text.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

// A package checked, parsed and decoded, ready for its nodes to be built in the frame.
struct PreparedAvatar {
  std::string source;
  // Kept as text because the layout loader that Build calls takes a string.
  std::string layout;  // the model in the layouts' form
  // Must stay alive while Build runs, as the loader looks pictures up in this very map.
  PictureMap pictures;
  std::string name;
  std::string error;       // refused: what was wrong
  std::string bytes;       // the package as downloaded, to be stored once it opened
  std::string storeError;  // opened, but the file could not be written
};

namespace {

// The thread-free part of opening a package: bounds, JSON, pictures, the node conversion.
std::shared_ptr<PreparedAvatar> Prepare(std::string_view text, const std::string& source, const AvatarLimits& limits) {
  // The checks run from cheap to costly: size, nesting, JSON, header fields, pictures, nodes. The
  // first one that fails ends the work with its message in p->error, and the caller gets a
  // non-null result in either case.
  auto p = std::make_shared<PreparedAvatar>();
  p->source = source;
  auto fail = [&](const std::string& what) {
    p->error = Fail(source, what).error;
    return p;
  };
  if (text.size() > limits.maxBytes) {
    return fail(fmt::format("{} bytes, more than the {} allowed", text.size(), limits.maxBytes));
  }
  // Each node level takes two JSON levels (the node and its children), and a node's members a
  // few more (rect, components, a component, a colour).
  const int maxNesting = 2 * limits.maxDepth + 8;
  // With maxDepth 10 the bound is 2 * 10 + 8 = 28, so a text reaching level 29 is refused without
  // being parsed.
  if (Nesting(text, maxNesting) > maxNesting) return fail(fmt::format("nodes nest deeper than {} levels", limits.maxDepth));
  const JsonDocument parsed = JsonDocument::Parse(text);
  if (!parsed.Ok()) return fail("not JSON");
  const JsonValue doc = parsed.Root();
  if (!doc.IsObject()) return fail("not a JSON object");
  if (!doc["format"].IsString() || doc["format"].AsString() != "mirel-avatar")
    return fail("format is not \"mirel-avatar\"");
  // Compared as a double, so 1 and 1.0 are both accepted.
  if (!doc["version"].IsNumber() || doc["version"].AsDouble() != 1) return fail("unsupported version");
  if (!doc.Has("root")) return fail("no root node");

  // Pictures come before the nodes because ConvertNode checks sprite names against the finished
  // map. A package without pictures is valid as long as no image names one.
  if (doc.Has("pictures")) {
    if (!doc["pictures"].IsObject()) return fail("pictures: expected an object");
    // The count is checked before the first picture is decoded.
    if (doc["pictures"].Size() > static_cast<size_t>(limits.maxPictures)) {
      return fail(fmt::format("{} pictures, more than the {} allowed", doc["pictures"].Size(), limits.maxPictures));
    }
    for (auto [nameView, entry] : doc["pictures"].Members()) {
      const std::string name(nameView);
      if (!entry["data"].IsString()) return fail("picture \"" + name + "\": no Base64 data");
      bool ok = false;
      const std::string bytes = DownloadAvatar::DecodeBase64(entry["data"].AsString(), ok);
      if (!ok) return fail("picture \"" + name + "\": the data is not Base64");
      DecodeResult decoded = PictureCodec::Decode(bytes, source + ":" + name, limits.pictures);
      if (!decoded) return fail("picture \"" + name + "\": " + decoded.error);
      // If a name occurs twice, emplace keeps the first picture.
      p->pictures.emplace(name, std::move(decoded.picture));
    }
  }

  JsonWriter root;
  std::string error;
  int nodes = 0;
  const std::string rootName(doc["root"]["name"].IsString() ? doc["root"]["name"].AsString() : "root");
  if (!ConvertNode(doc["root"], rootName, p->pictures, root, error, 0, nodes, limits)) return fail(error);
  // The "root" used above is only for error paths; this is the name a nameless root node really
  // gets.
  if (!root.contains("name")) root["name"] = "Avatar";
  JsonWriter layout;
  layout["root"] = std::move(root);
  p->layout = ToCompactString(layout);
  // Optional: without a text name the package opens with an empty one.
  if (doc["name"].IsString()) p->name = std::string(doc["name"].AsString());
  return p;
}

// Builds the nodes of a prepared package (main thread: the layout loader makes scene nodes).
AvatarPackage Build(const PreparedAvatar& prepared) {
  // Passes on an error from Prepare, so callers need to test only the returned package, whichever
  // half failed.
  if (!prepared.error.empty()) {
    AvatarPackage failed;
    failed.error = prepared.error;
    return failed;
  }
  LayoutOptions options;
  options.registerTemplates = false;
  const PictureMap& pictures = prepared.pictures;
  // Holds the map by reference, which is enough because it is used during the load call below. A
  // null answer means the name is unknown.
  options.pictures = [&pictures](const std::string& name) -> std::shared_ptr<const Picture> {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
  };
  LayoutResult built = LoadLayoutFromString(prepared.layout, prepared.source, nullptr, options);
  if (!built) return Fail(prepared.source, built.error.Text());
  AvatarPackage package;
  package.model = std::move(built.detached);
  package.name = prepared.name;
  return package;
}

std::shared_ptr<PreparedAvatar> PrepareFile(const std::filesystem::path& file, const AvatarLimits& limits) {
  std::error_code ec;
  // Looks at the size before reading, so an oversized file is not loaded into memory. On failure
  // file_size returns the largest possible value, hence the test of ec below: without it a missing
  // file would be reported as too large. The read then gives the real reason.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (!ec && size > limits.maxBytes) {
    auto p = std::make_shared<PreparedAvatar>();
    p->error = Fail(file.string(), fmt::format("{} bytes, more than the {} allowed", size, limits.maxBytes)).error;
    return p;
  }
  auto bytes = Files::ReadFile(file);
  if (!bytes) {
    auto p = std::make_shared<PreparedAvatar>();
    p->error = Fail(file.string(), bytes.Error()).error;
    return p;
  }
  return Prepare(bytes.Value(), file.string(), limits);
}

}  // namespace

// The flag is needed because an empty result can also be the valid decoding of empty text.
std::string DownloadAvatar::DecodeBase64(std::string_view text, bool& ok) {
  std::optional<std::string> bytes = Base64Decode(text, Base64Padding::Optional);
  ok = bytes.has_value();
  return bytes ? std::move(*bytes) : std::string();
}

// Runs both halves in the calling thread, so it must be called where scene nodes may be made.
AvatarPackage DownloadAvatar::ParsePackage(std::string_view text, const std::string& source,
                                           const AvatarLimits& limits) {
  return Build(*Prepare(text, source, limits));
}

// Also runs both halves at once, including the file read, and blocks until they are done.
AvatarPackage DownloadAvatar::OpenPackage(const std::filesystem::path& file, const AvatarLimits& limits) {
  return Build(*PrepareFile(file, limits));
}

// Without a worker the same steps run in the frame, in the same order.
DownloadAvatar::DownloadAvatar(HttpTransport& transport, std::filesystem::path dataFolder, PictureDecoder* worker,
                               AvatarLimits limits)
    : transport_(transport), dataFolder_(std::move(dataFolder)), worker_(worker), limits_(limits) {
  if (INS) Log::Error("DownloadAvatar: a second instance replaces the first");
  INS = this;
}

DownloadAvatar::~DownloadAvatar() {
  for (HttpRequestHandle handle : inFlight_) transport_.Cancel(handle);
  // INS may already point to a later instance, which must not be cleared.
  if (INS == this) INS = nullptr;
}

// The root is looked up only when an avatar is shown, so it may be set or changed while a download
// is under way.
void DownloadAvatar::SetSceneRoot(Node* root) { sceneRoot_ = root; }

ReplyHandle DownloadAvatar::DownloadAvatar_(const TaskOwnerPtr& owner, const std::string& url,
                                            ModelCallback callback) {
  const ReplyTicket ticket(owner);
  // A refused owner ends the call before anything is sent or loaded.
  if (ticket.Refused()) return {};
  // Whichever way the avatar comes (downloaded, or the earlier one kept), it reaches the caller
  // under the owner rule.
  if (callback) callback = ticket.Deliver<Node*>(std::move(callback));
  // The body is capped at the same size that Prepare allows.
  HttpRequest request = HttpRequest::Get(url).WithMaxBodyBytes(limits_.maxBytes);
  if (std::string problem = request.Problem(); !problem.empty()) {
    Log::Error("DownloadAvatar: the avatar address cannot be requested: {}", problem);
    KeepEarlier(std::move(callback));
    return ticket.Handle();
  }
  // Shared because the reply lambda is made before Send returns the handle it needs. The value is
  // filled in by the assignment below, so the reply must not arrive before Send has returned.
  auto handle = std::make_shared<HttpRequestHandle>();
  // The destructor cancels what is in flight, so `this` outlives every reply.
  *handle = transport_.Send(std::move(request), [this, handle, url, callback = std::move(callback)](
                                                    HttpResponse response) mutable {
    Finish(*handle, url, std::move(response), std::move(callback));
  });
  inFlight_.push_back(*handle);
  // The cancel action can outlive this object. It therefore holds self_ weakly and tests it before
  // using inFlight_ or transport_.
  ticket.OnCancel([this, self = TaskOwnerWeak(self_), handle] {
    if (!self.lock()) return;
    std::erase(inFlight_, *handle);
    transport_.Cancel(*handle);
  });
  return ticket.Handle();
}

void DownloadAvatar::Finish(HttpRequestHandle handle, const std::string& url, HttpResponse response,
                            ModelCallback callback) {
  // Done first, whatever the outcome: the request is over and must not be cancelled later.
  std::erase(inFlight_, handle);
  if (!response.ok()) {
    Log::Error("DownloadAvatar: the avatar download failed ({}); the earlier avatar is kept",
               response.FailureText());
    KeepEarlier(std::move(callback));
    return;
  }
  // The work gets copies of the address and limits and owns the body, so it does not use this
  // object from the worker.
  OffTheFrame(
      [body = std::move(response.body), url, limits = limits_]() mutable {
        std::shared_ptr<PreparedAvatar> prepared = Prepare(body, url, limits);
        // Moved only after Prepare, which reads the body through a view. A refused package keeps
        // no bytes, as it will not be stored.
        if (prepared->error.empty()) prepared->bytes = std::move(body);
        return prepared;
      },
      [this, callback = std::move(callback)](std::shared_ptr<PreparedAvatar> prepared) mutable {
        AvatarPackage package = Build(*prepared);
        // Building can still fail after a good Prepare, since the layout loader makes its own
        // checks on the converted model.
        if (!package) {
          Log::Error("DownloadAvatar: the downloaded avatar is refused ({}); the earlier avatar is kept",
                     package.error);
          KeepEarlier(std::move(callback));
          return;
        }
        // Only a package that opened whole is kept for later runs; it is shown once stored.
        auto model = std::make_shared<AvatarPackage>(std::move(package));
        // AvatarFile() is evaluated here in the frame, and the worker receives just the path. The
        // model waits in a shared pointer, because std::function needs captures that can be
        // copied, and it is not touched by the worker.
        OffTheFrame(
            [prepared, file = AvatarFile()] {
              if (FileStatus written = Files::WriteFileAtomic(file, prepared->bytes); !written) {
                // A write failure is only noted; the model is already built and is shown
                // regardless.
                prepared->storeError = written.Error();
              }
              // The download is no longer needed, so its memory is released before the result goes
              // back.
              prepared->bytes.clear();
              return prepared;
            },
            [this, model, callback = std::move(callback)](std::shared_ptr<PreparedAvatar> stored) {
              if (!stored->storeError.empty()) {
                Log::Error("DownloadAvatar: the avatar could not be stored: {}; it is shown for this run",
                           stored->storeError);
              }
              Show(std::move(*model), callback);
            });
      });
}

// Tries the model on screen first and answers at once with it, without reading the file. Otherwise
// the stored package goes through the same checks as a download. If that fails too and nothing is
// on screen, the callback is not called.
void DownloadAvatar::KeepEarlier(ModelCallback callback) {
  if (Node* shown = shown_.Get()) {
    if (callback) callback(shown);
    return;
  }
  OffTheFrame([file = AvatarFile(), limits = limits_] { return PrepareFile(file, limits); },
              [this, callback = std::move(callback)](std::shared_ptr<PreparedAvatar> prepared) {
                Show(Build(*prepared), callback);
              });
}

// Runs work on the worker and then done in the frame with its result. Work must not touch this
// object or the scene; done may do both.
void DownloadAvatar::OffTheFrame(std::function<std::shared_ptr<PreparedAvatar>()> work,
                                 std::function<void(std::shared_ptr<PreparedAvatar>)> done) {
  if (!worker_) {
    // Both steps finish before this returns, so callers must not rely on done coming later.
    done(work());
    return;
  }
  ++working_;
  const ReplyTicket back(self_);  // made here, in the frame; claimed in the frame
  worker_->Run([this, back, work = std::move(work), done = std::move(done)]() mutable {
    // Runs on the worker; the function returned below carries the result back.
    std::shared_ptr<PreparedAvatar> prepared = work();
    // Back in the frame, unless this object is gone by then.
    return std::function<void()>(back.Deliver<>([this, prepared = std::move(prepared), done = std::move(done)] {
      // Lowered before done runs, because done may start another job and raise it again, as
      // storing a downloaded avatar does.
      --working_;
      done(prepared);
    }));
  });
}

void DownloadAvatar::Show(AvatarPackage package, const ModelCallback& callback) {
  if (!package) {
    Log::Error("DownloadAvatar: no avatar to show: {}", package.error);
    // An avatar may have been shown while this one was being loaded; the caller then gets that
    // one.
    if (Node* shown = shown_.Get(); shown && callback) callback(shown);
    return;
  }
  Node* root = sceneRoot_.Get();
  // Here the callback is not called, and a model shown before is left alone.
  if (!root) {
    Log::Error("DownloadAvatar: no scene root to make the avatar under; the avatar is not shown");
    return;
  }
  // The scene draws nodes on their canvas; it has no render layers, so the model is simply
  // copied into the scene for the caller to place. It replaces the copy shown before: a login
  // after another never adds a second avatar.
  Node* copy = Node::Instantiate(*package.model, root);
  // The earlier copy is removed only once the new one is in the scene. The package's own model is
  // separate from the copy and goes away with the package at the end of this call.
  if (Node* earlier = shown_.Get(); earlier && earlier != copy) earlier->Destroy();
  // Remembered for KeepEarlier, which returns this node when a later download fails.
  shown_ = copy;
  if (callback) callback(copy);
}

}  // namespace mirel
