/*
 * Holds the program's single table of behaviour classes, keyed by name, and the lookups on it and
 * on each class's fields. Classes enter through Add, which Register calls while static members are
 * being initialised, so the table has to be usable before main starts.
 */
#include "platform/scene/BehaviourRegistry.h"

// The built-in components register through their headers; including them here makes sure they
// are registered whenever the registry is linked in.
#include "platform/scene/ContentSizeFitter.h"
#include "platform/scene/GridLayoutGroup.h"
#include "platform/scene/HorizontalOrVerticalLayoutGroup.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutElement.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Text.h"

namespace mirel {

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "flag";
    case FieldKind::Int: return "whole number";
    case FieldKind::Float: return "number";
    case FieldKind::String: return "string";
    case FieldKind::Color: return "colour";
    case FieldKind::Vec2: return "2D vector";
    case FieldKind::Vec3: return "3D vector";
    case FieldKind::Enum: return "name";
    case FieldKind::NodeRef: return "node reference";
    case FieldKind::BehaviourRef: return "behaviour reference";
    case FieldKind::List: return "list";
    case FieldKind::Opaque: return "value";
  }
  return "value";
}

const FieldInfo* BehaviourClass::FindField(std::string_view fieldName) const {
  // Opaque fields are declared without a name; skipping them keeps an empty name from matching
  // one.
  for (const auto& f : fields)
    if (f.kind != FieldKind::Opaque && f.name == fieldName) return &f;
  return nullptr;
}

BehaviourRegistry::BehaviourRegistry() = default;

BehaviourRegistry& BehaviourRegistry::Instance() {
  // Built on first use, so a class registering from another source file finds it ready whatever
  // the order of static initialisation.
  static BehaviourRegistry registry;
  return registry;
}

const BehaviourClass* BehaviourRegistry::Find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

void BehaviourRegistry::Add(BehaviourClass cls) {
  // Copied out first, because `cls` is moved from in the next statement.
  std::string name = cls.name;
  // Adding a name again destroys the earlier BehaviourClass and leaves pointers from Find
  // dangling; Register checks Find first and so never replaces one.
  classes_[name] = std::make_unique<BehaviourClass>(std::move(cls));
}

std::vector<std::string> BehaviourRegistry::Names() const {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted, not in order of registration.
  for (const auto& [name, cls] : classes_) out.push_back(name);
  return out;
}

}  // namespace mirel
