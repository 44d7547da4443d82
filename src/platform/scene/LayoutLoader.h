#pragma once
// Layouts as data: JSON files that describe a node tree, its components, behaviour fields and
// named templates (see docs/layouts.md). A layout is built detached and attached only when all
// of it loaded, so a broken file changes nothing on screen; the error names the file, the node
// path and the field, and is logged once.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Scene.h"

namespace mirel {

class Picture;

struct LayoutOptions {
  // Resolves picture names of images ("sprite" fields) after the tree is built; optional.
  std::function<std::shared_ptr<const Picture>(const std::string& name)> pictures;
  // Also register the templates on the parent's scene (Scene::FindTemplate).
  bool registerTemplates = true;
};

struct LayoutError {
  std::string file;
  std::string nodePath;  // "" for the layout root or the file as a whole
  std::string field;     // "" when the fault is not about one field
  std::string message;
  // "layout FILE: node PATH: field FIELD: MESSAGE" (parts left out when empty)
  std::string Text() const;
};

struct LayoutResult {
  bool ok = false;
  LayoutError error;  // when !ok
  // The root of the built tree: a child of the parent given, or owned by `detached` when the
  // layout was loaded without a parent.
  Node* root = nullptr;
  std::shared_ptr<Node> detached;
  // Named templates of the file; they are off-tree and dormant.
  std::map<std::string, std::shared_ptr<Node>, std::less<>> templates;

  explicit operator bool() const { return ok; }
  const Node* Template(std::string_view name) const;
};

// Loads a layout file and attaches its root as the last child of `parent` (may be nullptr).
LayoutResult LoadLayout(const std::filesystem::path& file, Node* parent, const LayoutOptions& options = {});
// Loads the layout `name` (e.g. "home" or "film/detail", without ".json") from `layoutsDir`.
// Names that would leave the folder (absolute, "..", backslashes, empty parts) are refused.
LayoutResult LoadLayoutAsset(const std::filesystem::path& layoutsDir, std::string_view name, Node* parent,
                             const LayoutOptions& options = {});
// The file of a layout name under `layoutsDir`; empty for a name that is refused.
std::optional<std::filesystem::path> LayoutAssetPath(const std::filesystem::path& layoutsDir, std::string_view name);
// The same from text; `fileName` is used in messages.
LayoutResult LoadLayoutFromString(std::string_view json, std::string_view fileName, Node* parent,
                                  const LayoutOptions& options = {});

}  // namespace mirel
