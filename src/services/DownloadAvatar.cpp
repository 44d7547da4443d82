#include "services/DownloadAvatar.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "platform/crypto/Base64.h"
#include "platform/files/Files.h"
#include "platform/image/PictureCodec.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {

using PictureMap = std::map<std::string, std::shared_ptr<const Picture>, std::less<>>;

constexpr const char* kRectMembers[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                        "sizeDelta", "scale",     "rotation"};

// A colour of the package ([r, g, b, a] fractions, or already "#RRGGBB[AA]") as layout text.
bool ColourText(const JsonWriter& value, std::string& out, std::string& error) {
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
    double f = 1.0;
    if (i < value.size()) {
      if (!value[i].is_number()) {
        error = "color: expected numbers";
        return false;
      }
      f = value[i].get<double>();
    }
    if (!(f >= 0.0 && f <= 1.0)) {
      error = "color: fractions lie in [0, 1]";
      return false;
    }
    out += fmt::format("{:02X}", static_cast<int>(std::lround(f * 255.0)));
  }
  return true;
}

// Turns a package node into the layouts' node form; false with `error` naming the node path.
bool ConvertNode(JsonValue in, const std::string& path, const PictureMap& pictures, JsonWriter& out,
                 std::string& error, int depth) {
  if (depth > 64) {
    error = path + ": nodes nest too deeply";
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
        JsonWriter c = ToWriter(component);
        const std::string type(component["type"].AsString());
        if (type == "image" || type == "Image") {
          c["type"] = "Image";
          if (c.contains("picture")) {
            c["sprite"] = c["picture"];
            c.erase("picture");
          }
          if (c.contains("sprite")) {
            if (!c["sprite"].is_string() || !pictures.count(c["sprite"].get<std::string>())) {
              error = path + ": image: picture " + c["sprite"].dump() + " is not in the package";
              return false;
            }
          }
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
        const std::string name(child["name"].IsString() ? child["name"].AsString() : "?");
        JsonWriter converted;
        if (!ConvertNode(child, path + "/" + name, pictures, converted, error, depth + 1)) return false;
        out["children"].push_back(std::move(converted));
      }
    } else {
      out[member] = ToWriter(value);  // name, active and the layout form's own rect members
    }
  }
  return true;
}

AvatarPackage Fail(const std::string& source, const std::string& what) {
  AvatarPackage p;
  p.error = "avatar package " + source + ": " + what;
  return p;
}

}  // namespace

std::string DownloadAvatar::DecodeBase64(std::string_view text, bool& ok) {
  std::optional<std::string> bytes = Base64Decode(text, Base64Padding::Optional);
  ok = bytes.has_value();
  return bytes ? std::move(*bytes) : std::string();
}

AvatarPackage DownloadAvatar::ParsePackage(std::string_view text, const std::string& source) {
  const JsonDocument parsed = JsonDocument::Parse(text);
  if (!parsed.Ok()) return Fail(source, "not JSON");
  const JsonValue doc = parsed.Root();
  if (!doc.IsObject()) return Fail(source, "not a JSON object");
  if (doc["format"].AsString() != "mirel-avatar" || !doc["format"].IsString())
    return Fail(source, "format is not \"mirel-avatar\"");
  if (!doc["version"].IsNumber() || doc["version"].AsDouble() != 1) return Fail(source, "unsupported version");
  if (!doc.Has("root")) return Fail(source, "no root node");

  PictureMap pictures;
  if (doc.Has("pictures")) {
    if (!doc["pictures"].IsObject()) return Fail(source, "pictures: expected an object");
    for (auto [nameView, entry] : doc["pictures"].Members()) {
      const std::string name(nameView);
      if (!entry["data"].IsString()) return Fail(source, "picture \"" + name + "\": no Base64 data");
      bool ok = false;
      const std::string bytes = DecodeBase64(entry["data"].AsString(), ok);
      if (!ok) return Fail(source, "picture \"" + name + "\": the data is not Base64");
      DecodeResult decoded = PictureCodec::Decode(bytes, source + ":" + name);
      if (!decoded) return Fail(source, "picture \"" + name + "\": " + decoded.error);
      pictures.emplace(name, std::move(decoded.picture));
    }
  }

  JsonWriter root;
  std::string error;
  const std::string rootName(doc["root"]["name"].IsString() ? doc["root"]["name"].AsString() : "root");
  if (!ConvertNode(doc["root"], rootName, pictures, root, error, 0)) return Fail(source, error);
  if (!root.contains("name")) root["name"] = "Avatar";

  JsonWriter layout;
  layout["root"] = std::move(root);
  LayoutOptions options;
  options.registerTemplates = false;
  options.pictures = [&pictures](const std::string& name) -> std::shared_ptr<const Picture> {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : it->second;
  };
  LayoutResult built = LoadLayoutFromString(ToCompactString(layout), source, nullptr, options);
  if (!built) return Fail(source, built.error.Text());

  AvatarPackage package;
  package.model = std::move(built.detached);
  if (doc["name"].IsString()) package.name = std::string(doc["name"].AsString());
  return package;
}

AvatarPackage DownloadAvatar::OpenPackage(const std::filesystem::path& file) {
  auto bytes = Files::ReadFile(file);
  if (!bytes) return Fail(file.string(), bytes.Error());
  return ParsePackage(bytes.Value(), file.string());
}

DownloadAvatar::DownloadAvatar(HttpTransport& transport, std::filesystem::path dataFolder)
    : transport_(transport), dataFolder_(std::move(dataFolder)) {
  if (INS) Log::Error("DownloadAvatar: a second instance replaces the first");
  INS = this;
}

DownloadAvatar::~DownloadAvatar() {
  for (const InFlight& f : inFlight_) {
    transport_.Cancel(f.request);
    f.ticket.Close();
  }
  if (INS == this) INS = nullptr;
}

void DownloadAvatar::SetSceneRoot(Node* root) { sceneRoot_ = root; }

ReplyHandle DownloadAvatar::DownloadAvatar_(const TaskOwnerPtr& owner, const std::string& url, ModelCallback callback) {
  ReplyTicket ticket(owner);
  if (ticket.Refused()) return {};
  HttpRequest request = HttpRequest::Get(url).WithMaxBodyBytes(kMaxPackageBytes);
  if (std::string problem = request.Problem(); !problem.empty()) {
    Log::Error("DownloadAvatar: the avatar address cannot be requested: {}", problem);
    ticket.Close();
    Deliver(callback);
    return ticket.Handle();
  }
  auto handle = std::make_shared<HttpRequestHandle>();
  auto finish = ticket.Deliver<const HttpResponse&>([this, handle, url, callback = std::move(callback)](
                                                        const HttpResponse& response) {
    Finish(url, response, callback);
  });
  // The destructor cancels what is in flight, so `this` outlives every reply.
  *handle = transport_.Send(std::move(request), [this, handle, finish = std::move(finish)](HttpResponse response) {
    Forget(*handle);
    finish(response);
  });
  inFlight_.push_back(InFlight{*handle, ticket});
  ticket.OnCancel([this, handle] {
    Forget(*handle);
    transport_.Cancel(*handle);
  });
  return ticket.Handle();
}

void DownloadAvatar::Forget(HttpRequestHandle request) {
  std::erase_if(inFlight_, [request](const InFlight& f) { return f.request == request; });
}

void DownloadAvatar::Finish(const std::string& url, const HttpResponse& response, const ModelCallback& callback) {
  if (!response.ok()) {
    Log::Error("DownloadAvatar: the avatar download failed ({}); the earlier avatar is kept",
               response.FailureText());
  } else if (AvatarPackage check = ParsePackage(response.body, url); !check) {
    Log::Error("DownloadAvatar: the downloaded avatar does not open ({}); the earlier avatar is kept", check.error);
  } else if (FileStatus written = Files::WriteFileAtomic(AvatarFile(), response.body); !written) {
    Log::Error("DownloadAvatar: the avatar could not be stored: {}; the earlier avatar is kept", written.Error());
  }
  Deliver(callback);
}

void DownloadAvatar::Deliver(const ModelCallback& callback) {
  AvatarPackage package = OpenPackage(AvatarFile());
  if (!package) {
    Log::Error("DownloadAvatar: no avatar to show: {}", package.error);
    return;
  }
  Node* root = sceneRoot_.Get();
  if (!root) {
    Log::Error("DownloadAvatar: no scene root to make the avatar under; the avatar is not shown");
    return;
  }
  // The scene draws nodes on their canvas; it has no render layers, so the model is simply
  // copied into the scene for the caller to place.
  Node* copy = Node::Instantiate(*package.model, root);
  if (callback) callback(copy);
}

}  // namespace mirel
