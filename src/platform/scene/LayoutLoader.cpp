/*
 * Turns JSON layout text into a detached tree of nodes with components, and attaches it to a
 * parent only after the last step that can fail. Control goes from reading a file or name to a
 * Loader, which parses, expands "use" templates, builds the root and the template trees, then
 * resolves references and pictures. Reference fields are queued while building, because they may
 * name nodes that do not exist yet. The queue points into the parsed JSON and the expanded
 * templates, so both must stay alive until it is resolved. Errors inside the Loader travel as an
 * exception that Load turns into a failed result.
 */
#include "platform/scene/LayoutLoader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"
#include "platform/scene/RichText.h"

namespace mirel {

using Json = nlohmann::json;

std::string LayoutError::Text() const {
  std::string out = "layout " + file;
  if (!nodePath.empty()) out += ": node " + nodePath;
  if (!field.empty()) out += ": field " + field;
  out += ": " + message;
  return out;
}

// Looks up by string_view without building a std::string, which the map's std::less<> allows. The
// pointer is borrowed: the shared pointer in the map owns the tree.
const Node* LayoutResult::Template(std::string_view name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : it->second.get();
}

namespace {

// Thrown inside the loader only; turned into the result's error.
struct LoadFailure {
  LayoutError error;
};

// A reference field waiting for all trees to exist. The value points into the document or into
// expansions_, and treeRoot is the node its relative path starts from, recorded now because
// treeRoot_ has moved on by the time the path is looked up.
struct PendingRef {
  Behaviour* behaviour;
  const FieldInfo* field;
  std::string fieldLabel;
  const Json* value;
  Node* treeRoot;
  std::string nodePath;
};

class Loader {
 public:
  Loader(std::string file, const LayoutOptions& options) : file_(std::move(file)), options_(options) {}

  // Serves one load: the member pointers lead into the local document and are not reset
  // afterwards. All trees are held by local shared pointers, so a failure at any step frees them
  // during unwinding without the parent being touched.
  LayoutResult Load(std::string_view text, Node* parent) {
    LayoutResult result;
    try {
      Json doc;
      try {
        doc = Json::parse(text.begin(), text.end());
      } catch (const Json::parse_error& e) {
        // Thrown from within the inner handler, this leaves to the outer catch, so a syntax error
        // ends up in the same kind of result as any other fault.
        Fail("", "", std::string("broken JSON: ") + e.what());
      }
      if (!doc.is_object()) Fail("", "", "the layout must be a JSON object");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "root" && it.key() != "templates") Fail("", it.key(), "unknown member (expected root, templates)");
      if (!doc.contains("root")) Fail("", "root", "missing");

      if (doc.contains("templates")) {
        if (!doc["templates"].is_object()) Fail("", "templates", "expected an object of named templates");
        // Must be set before the root is built, since the root or its children may already use a
        // template.
        templatesJson_ = &doc["templates"];
      }
      // The file's stem names a root that has no name of its own: "layouts/home.json" gives
      // "home".
      std::string stem = std::filesystem::path(file_).stem().string();
      std::shared_ptr<Node> root = BuildTree(doc["root"], stem, "");
      // Kept for references with a leading '/', which lead to this tree even when they are written
      // inside a template.
      mainRoot_ = root.get();

      std::map<std::string, std::shared_ptr<Node>, std::less<>> templates;
      if (doc.contains("templates")) {
        const Json& t = doc["templates"];
        if (!t.is_object()) Fail("", "templates", "expected an object of named templates");
        for (auto it = t.begin(); it != t.end(); ++it) {
          if (it.key().empty()) Fail("", "templates", "a template needs a name");
          // The key in the file is the lookup name. The node itself may carry another name if the
          // template has a "name" member.
          templates[it.key()] = BuildTree(it.value(), it.key(), "templates/");
        }
      }
      // Has to wait for the last template, as references may point forward, and has to run inside
      // this block, while the document they point into is alive.
      ResolveRefs();
      // Runs after all fields are set, because it reads the sprite names that the fields filled
      // in.
      if (options_.pictures) ResolvePictures(*root);
      if (options_.pictures)
        for (auto& [name, t] : templates) ResolvePictures(*t);

      // Everything loaded: now, and only now, the tree joins the screen.
      result.ok = true;
      result.root = root.get();
      if (parent) {
        // From here the parent's child list owns the tree, so result.root stays valid without
        // result.detached being set.
        root->SetParent(parent);
        if (options_.registerTemplates && parent->GetScene())
          for (auto& [name, t] : templates) parent->GetScene()->AddTemplate(name, t);
      } else {
        // Without a parent nothing else would own the root once this function returns.
        result.detached = root;
      }
      // Moving the map comes last: the registration above still reads it and shares its trees with
      // the scene.
      result.templates = std::move(templates);
    } catch (const LoadFailure& f) {
      // Drops whatever was filled in before the failure, so a failed result holds no root and no
      // templates.
      result = LayoutResult{};
      result.error = f.error;
      Log::Error("{}", f.error.Text());
    }
    return result;
  }

 private:
  // Being [[noreturn]], it lets callers use a value right after its check and lets FindBehaviour
  // end without a return. It is const so that the const readers can call it.
  [[noreturn]] void Fail(std::string nodePath, std::string field, std::string message) const {
    throw LoadFailure{{file_, std::move(nodePath), std::move(field), std::move(message)}};
  }

  // Expansion comes before naming, since the name may come from the template. treeRoot_ is set
  // before FillNode because each reference queued there records it.
  std::shared_ptr<Node> BuildTree(const Json& given, const std::string& defaultName, const std::string& prefix) {
    const Json& j = Expanded(given, prefix + defaultName);
    std::string name = NodeName(j, defaultName, prefix);
    auto root = Node::CreateDetached(name);
    treeRoot_ = root.get();
    FillNode(*root, j, prefix + name);
    return root;
  }

  // ---- "use": a node made from a template of this file with overrides ------------------------

  // `j` itself when it uses no template; otherwise the template's node with the overrides of
  // `j` merged in, kept until the load ends (references point into it until they resolve).
  // Templates may use templates; a cycle is an error.
  const Json& Expanded(const Json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("use")) return j;
    return expansions_.emplace_back(Expand(j, path, 0));
  }

  // Resolves the chain from the inside out. If A uses B, B is the base, A's members go over it,
  // and the members of the using node go over that, so the outermost value wins.
  Json Expand(const Json& j, const std::string& path, int depth) {
    const Json& use = j["use"];
    if (!use.is_string()) Fail(path, "use", "expected the name of a template");
    const std::string name = use.get<std::string>();
    if (!templatesJson_ || !templatesJson_->contains(name))
      Fail(path, "use", "no template \"" + name + "\" in this layout");
    // Stops templates that use each other at their top level. For a template that uses itself,
    // depths 0 to 15 recurse and depth 16 fails; a chain that long without a repeat is refused
    // too.
    if (depth >= kMaxUseDepth) Fail(path, "use", "template \"" + name + "\" uses itself (through " + std::to_string(depth) + " templates)");
    const Json& base = (*templatesJson_)[name];
    if (!base.is_object()) Fail(path, "use", "template \"" + name + "\" is not a node");
    Json merged = base.contains("use") ? Expand(base, path, depth + 1) : base;
    // The template's key serves as name unless the template states one. The merge below can still
    // replace it, so an expanded node has a name in any case and a child that uses a template may
    // leave it out.
    if (!base.contains("name")) merged["name"] = name;
    Json overrides = j;
    // Already followed; left in, it would be merged into the result, and FillNode refuses it as a
    // member.
    overrides.erase("use");
    MergeNode(merged, overrides, path);
    merged["$instance"] = true;  // its references start at the instance (see FillNode)
    return merged;
  }

  // Members of `over` replace those of `base`, except: components merge into the first
  // component of the same type not merged yet (others are added), children merge into the child
  // of the same name (others are added; a child that uses a template replaces it whole).
  void MergeNode(Json& base, const Json& over, const std::string& path) {
    if (!over.is_object()) Fail(path, "", "a node must be a JSON object");
    for (auto it = over.begin(); it != over.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "components" && base.contains("components") && base["components"].is_array() && v.is_array()) {
        Json& comps = base["components"];
        // Marks the base components that already took an override, so that repeated types pair up
        // in order. With base [Image, Text, Image] and two Image overrides, the first goes to
        // index 0 and the second to index 2; a third would be appended.
        std::vector<bool> merged(comps.size(), false);
        for (const Json& c : v) {
          if (!c.is_object() || !c.contains("type")) Fail(path, "components", "every component needs a \"type\"");
          size_t k = 0;
          while (k < comps.size() && (merged[k] || !comps[k].is_object() || comps[k].value("type", Json()) != c["type"])) ++k;
          if (k < comps.size()) {
            // Replaces field by field: fields the override does not name keep the template's
            // value, while a list field is replaced as a whole.
            for (auto m = c.begin(); m != c.end(); ++m) comps[k][m.key()] = m.value();
            merged[k] = true;
          } else {
            comps.push_back(c);
            // Keeps the marks as long as the component list and stops a later override from
            // merging into the one just added.
            merged.push_back(true);
          }
        }
      } else if (key == "children" && base.contains("children") && base["children"].is_array() && v.is_array()) {
        Json& kids = base["children"];
        for (const Json& c : v) {
          if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
            Fail(path, "children", "an override of a child needs the child's name");
          // Takes the first child with that name; siblings of the same name further on cannot be
          // reached by an override.
          auto same = std::find_if(kids.begin(), kids.end(), [&](const Json& k) {
            return k.is_object() && k.value("name", Json()) == c["name"];
          });
          if (same == kids.end()) {
            kids.push_back(c);
          } else if (c.contains("use")) {
            *same = c;
          } else {
            // If the base child has a "use" of its own, it stays in place, and the members merged
            // here become overrides when FillNode expands that child.
            MergeNode(*same, c, path + "/" + c["name"].get<std::string>());
          }
        }
      } else {
        base[key] = v;
      }
    }
  }

  // An empty defaultName means that a name is required, as for children. The object check here
  // also covers FillNode, which iterates over the members without checking again.
  std::string NodeName(const Json& j, const std::string& defaultName, const std::string& parentPath) const {
    if (!j.is_object()) Fail(parentPath, "", "a node must be a JSON object");
    if (!j.contains("name")) {
      if (defaultName.empty()) Fail(parentPath, "name", "missing (every child needs a name)");
      return defaultName;
    }
    const Json& n = j["name"];
    if (!n.is_string()) Fail(parentPath, "name", "expected a string");
    // A '/' is refused because Node::FindChild splits paths at it and could never match such a
    // name.
    std::string name = n.get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos)
      Fail(parentPath, "name", "\"" + name + "\" is not a node name (not empty, no '/')");
    return name;
  }

  // The element types are checked before get, which would otherwise throw the JSON library's own
  // exception, and Load does not turn that into a LayoutError.
  Vec2 ReadVec2(const Json& v, const std::string& path, const std::string& field) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(path, field, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
  Vec3 ReadVec3(const Json& v, const std::string& path, const std::string& field) const {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(path, field, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }

  // Calls itself for children, extending the path used in error messages. The JSON library's
  // default object iterates in key order, not file order, so children are built before the node's
  // own components.
  void FillNode(Node& node, const Json& j, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "name" || key == "$instance") continue;
      if (key == "active") {
        if (!v.is_boolean()) Fail(path, key, "expected true or false");
        node.SetActive(v.get<bool>());
      } else if (key == "anchorMin") {
        node.anchorMin = ReadVec2(v, path, key);
      } else if (key == "anchorMax") {
        node.anchorMax = ReadVec2(v, path, key);
      } else if (key == "pivot") {
        node.pivot = ReadVec2(v, path, key);
      } else if (key == "anchoredPosition") {
        node.anchoredPosition = ReadVec2(v, path, key);
      } else if (key == "sizeDelta") {
        node.sizeDelta = ReadVec2(v, path, key);
      } else if (key == "scale") {
        node.localScale = ReadVec3(v, path, key);
      } else if (key == "rotation") {
        node.localRotation = ReadVec3(v, path, key);
      } else if (key == "components") {
        if (!v.is_array()) Fail(path, key, "expected a list of components");
        for (const Json& c : v) AddComponent(node, c, path);
      } else if (key == "children") {
        if (!v.is_array()) Fail(path, key, "expected a list of nodes");
        for (const Json& given : v) {
          // Can add to expansions_ while an outer call still iterates over an earlier entry, which
          // the deque allows.
          const Json& c = Expanded(given, path);
          std::string name = NodeName(c, "", path);
          // Appends to the node, so the order in the JSON list becomes the sibling order.
          Node* child = Node::Create(name, &node);
          // References inside a template instance start at the instance's own node.
          Node* outer = treeRoot_;
          // Applies to the whole subtree of the instance. For a "card" instance, the reference
          // "title" means the title inside this card, however many cards there are; the outer root
          // is restored before the next sibling.
          if (c.contains("$instance")) treeRoot_ = child;
          FillNode(*child, c, path + "/" + name);
          treeRoot_ = outer;
        }
      } else {
        Fail(path, key,
             "unknown member (expected name, use, active, anchorMin, anchorMax, pivot, anchoredPosition, "
             "sizeDelta, scale, rotation, components, children)");
      }
    }
  }

  // Sets plain fields at once and queues reference fields. The node owns the behaviour, so the raw
  // pointer in the queue holds until the references are resolved.
  void AddComponent(Node& node, const Json& c, const std::string& path) {
    if (!c.is_object()) Fail(path, "components", "a component must be a JSON object");
    if (!c.contains("type") || !c["type"].is_string()) Fail(path, "type", "every component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const BehaviourClass* cls = BehaviourRegistry::Instance().Find(type);
    if (!cls) Fail(path, "type", "unknown behaviour \"" + type + "\"");
    Behaviour* b = node.AddComponent(*cls);
    for (auto it = c.begin(); it != c.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      std::string label = type + "." + key;
      // Handled before the field lookup because it is a property of Behaviour itself, not a
      // declared field.
      if (key == "enabled") {
        if (!it.value().is_boolean()) Fail(path, label, "expected true or false");
        b->SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* field = cls->FindField(key);
      if (!field) {
        std::string known;
        // Opaque fields are left out of the hint because Convert refuses them anyway.
        for (const auto& f : cls->fields)
          if (f.kind != FieldKind::Opaque) known += (known.empty() ? "" : ", ") + f.name;
        Fail(path, label, "unknown field" + (known.empty() ? std::string(" (") + type + " has none)" : " (known: " + known + ")"));
      }
      if (IsRef(*field)) {
        pending_.push_back({b, field, label, &it.value(), treeRoot_, path});
        continue;
      }
      // Two stages can refuse a value: Convert checks the JSON type, then the setter checks the
      // content and returns a message, empty on success.
      FieldValue value = Convert(*field, field->kind, it.value(), path, label);
      std::string err = field->set(*b, value);
      if (!err.empty()) Fail(path, label, err);
    }
  }

  // A list of references counts as one, so the list is queued and later set as a whole rather than
  // element by element.
  static bool IsRef(const FieldInfo& f) {
    auto ref = [](FieldKind k) { return k == FieldKind::NodeRef || k == FieldKind::BehaviourRef; };
    return ref(f.kind) || (f.kind == FieldKind::List && ref(f.elementKind));
  }

  // The kind is passed apart from the field because list elements are converted with the field's
  // elementKind, while enum names still come from the field itself.
  FieldValue Convert(const FieldInfo& field, FieldKind kind, const Json& v, const std::string& path,
                     const std::string& label) const {
    FieldValue out;
    switch (kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) Fail(path, label, "expected true or false");
        out.value = v.get<bool>();
        break;
      case FieldKind::Int:
      case FieldKind::Float:
        if (!v.is_number()) Fail(path, label, kind == FieldKind::Int ? "expected a whole number" : "expected a number");
        // Both number kinds travel as double; the field's setter turns them into its own type.
        out.value = v.get<double>();
        break;
      case FieldKind::String:
      case FieldKind::Enum:
        if (!v.is_string()) {
          if (kind == FieldKind::String) Fail(path, label, "expected a string");
          // Only reached for a value that is not a string. A string goes to the setter as it is,
          // without being compared to these names here.
          std::string names;
          for (auto& [n, e] : field.enumNames) names += (names.empty() ? "" : ", ") + n;
          Fail(path, label, "expected one of " + names);
        }
        out.value = v.get<std::string>();
        break;
      case FieldKind::Color: {
        Color c;
        if (!v.is_string() || !ParseHexColor(v.get<std::string>(), c))
          Fail(path, label, "expected a colour \"#RRGGBBAA\" or \"#RRGGBB\"");
        out.value = c;
        break;
      }
      case FieldKind::Vec2: out.value = ReadVec2(v, path, label); break;
      case FieldKind::Vec3: out.value = ReadVec3(v, path, label); break;
      case FieldKind::List: {
        if (!v.is_array()) Fail(path, label, "expected a list");
        FieldValueList list;
        // The index goes into the label, so a fault in the third element of "items" is reported at
        // "items[2]".
        for (size_t i = 0; i < v.size(); ++i)
          list.push_back(Convert(field, field.elementKind, v[i], path, label + "[" + std::to_string(i) + "]"));
        out.value = std::move(list);
        break;
      }
      case FieldKind::NodeRef: {
        // A null reference leaves the value in its default state, and the setter still runs with
        // it.
        if (v.is_null()) break;
        if (!v.is_string()) Fail(path, label, "expected a node path");
        out.value = FindNode(v.get<std::string>(), path, label);
        break;
      }
      case FieldKind::BehaviourRef: {
        if (v.is_null()) break;
        if (!v.is_string()) Fail(path, label, "expected a behaviour reference \"path:ClassName\"");
        out.value = FindBehaviour(v.get<std::string>(), path, label);
        break;
      }
      case FieldKind::Opaque: Fail(path, label, "cannot be set from a layout");
    }
    return out;
  }

  // "" or "." is the root of the tree being declared; a leading '/' starts at the layout root.
  Node* FindNode(const std::string& ref, const std::string& path, const std::string& label) const {
    Node* base = currentRefRoot_;
    std::string_view p = ref;
    if (p.starts_with('/')) {
      base = mainRoot_;
      p.remove_prefix(1);
    }
    if (p == ".") p = "";
    Node* n = base->FindChild(p);
    if (!n) Fail(path, label, "no node at path \"" + ref + "\"");
    return n;
  }

  Behaviour* FindBehaviour(const std::string& ref, const std::string& path, const std::string& label) const {
    // Splits at the last colon, so a node name may contain one: "a:b:Button" is class Button on
    // node "a:b". ":Button" means the root of the tree.
    size_t colon = ref.rfind(':');
    if (colon == std::string::npos || colon + 1 == ref.size())
      Fail(path, label, "expected a behaviour reference \"path:ClassName\", got \"" + ref + "\"");
    std::string cls = ref.substr(colon + 1);
    Node* n = FindNode(ref.substr(0, colon), path, label);
    // Compares exact class names, so a base class name does not find a derived behaviour. With
    // several of the same class, the first in component order is taken.
    for (int i = 0; i < n->ComponentCount(); ++i)
      if (n->Component(i)->ClassName() == cls) return n->Component(i);
    Fail(path, label, "node \"" + ref.substr(0, colon) + "\" has no behaviour " + cls);
  }

  void ResolveRefs() {
    for (const PendingRef& r : pending_) {
      currentRefRoot_ = r.treeRoot;
      FieldValue value = Convert(*r.field, r.field->kind, *r.value, r.nodePath, r.fieldLabel);
      std::string err = r.field->set(*r.behaviour, value);
      if (!err.empty()) Fail(r.nodePath, r.fieldLabel, err);
    }
  }

  // Covers inactive nodes as well and keeps a sprite that is already set. A name for which the
  // callback returns null leaves the image without a sprite and does not fail the load.
  void ResolvePictures(Node& node) {
    for (auto* img : node.GetComponents<Image>())
      if (!img->spriteName.empty() && !img->sprite) img->sprite = options_.pictures(img->spriteName);
    for (int i = 0; i < node.ChildCount(); ++i) ResolvePictures(*node.Child(i));
  }

  static constexpr int kMaxUseDepth = 16;

  std::string file_;
  // Only borrowed: the Loader lives within one call of LoadLayoutFromString, whose caller keeps
  // the options alive.
  const LayoutOptions& options_;
  const Json* templatesJson_ = nullptr;
  // A deque because adding at the end leaves references to earlier elements valid. FillNode and
  // pending_ hold such references, which a growing vector would break.
  std::deque<Json> expansions_;
  Node* mainRoot_ = nullptr;
  // The root for references being queued during the build; currentRefRoot_ is its counterpart
  // while they are resolved.
  Node* treeRoot_ = nullptr;
  Node* currentRefRoot_ = nullptr;
  std::vector<PendingRef> pending_;
};

}  // namespace

LayoutResult LoadLayoutFromString(std::string_view json, std::string_view fileName, Node* parent,
                                  const LayoutOptions& options) {
  Loader loader{std::string(fileName), options};
  return loader.Load(json, parent);
}

LayoutResult LoadLayout(const std::filesystem::path& file, Node* parent, const LayoutOptions& options) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // The Loader is never reached here, so this failure has to be logged on the spot.
    LayoutResult result;
    result.error = {file.string(), "", "", "cannot read the file"};
    Log::Error("{}", result.error.Text());
    return result;
  }
  std::stringstream buffer;
  // An empty file yields empty text, which the parser then reports as broken JSON.
  buffer << in.rdbuf();
  return LoadLayoutFromString(buffer.str(), file.string(), parent, options);
}

// Checks the name part by part without touching the disk. "film/detail" gives
// layoutsDir/film/detail.json, while "film/", "a//b" and "../x" give nothing. The colon test rules
// out drive letters, and the leading slash test matters because appending an absolute path would
// replace layoutsDir.
std::optional<std::filesystem::path> LayoutAssetPath(const std::filesystem::path& layoutsDir, std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::filesystem::path path = layoutsDir;
  std::string_view rest = name;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= std::string(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
    // Something must follow the slash; without this test the loop would end and accept "film/" as
    // "film".
    if (rest.empty()) return std::nullopt;
  }
  // Appended rather than set as the extension, so a name with a dot keeps it: "v1.2" becomes
  // "v1.2.json".
  path += ".json";
  return path;
}

LayoutResult LoadLayoutAsset(const std::filesystem::path& layoutsDir, std::string_view name, Node* parent,
                             const LayoutOptions& options) {
  auto path = LayoutAssetPath(layoutsDir, name);
  if (!path) {
    LayoutResult result;
    result.error = {std::string(name), "", "", "not a layout name (a relative name such as \"film/detail\", no '..', '\\' or ':')"};
    Log::Error("{}", result.error.Text());
    return result;
  }
  return LoadLayout(*path, parent, options);
}

}  // namespace mirel
