#pragma once
// The behaviour registry: every behaviour class that layouts create by name or that templates
// copy is registered with its name, a factory and its fields. The layout loader sets fields by
// name; the copier copies them and remaps references that point into the copied subtree.
//
// Declaring a class takes a few lines:
//
//   class Mirel_Button : public Behaviour {
//     MIREL_BEHAVIOUR(Mirel_Button)
//    public:
//     float targetScale = 1.1f;
//     bool AutoOnTop = true;
//     NodeRef m_Image;
//     Ref<Image> image;
//     static void DeclareFields(Fields<Mirel_Button> f) {
//       f.Field("targetScale", &Mirel_Button::targetScale)
//        .Field("AutoOnTop", &Mirel_Button::AutoOnTop)
//        .Field("m_Image", &Mirel_Button::m_Image)
//        .Field("image", &Mirel_Button::image);
//     }
//   };
//
// A derived class calls `Base::DeclareFields(f)` first to keep the base's fields; a derived class
// without DeclareFields inherits the base's. Field types: bool, int, float, double, std::string,
// Color, Vec2, Vec3, NodeRef, Ref<T>, enums (Enum with names) and std::vector of those. Members
// that layouts cannot express (a picture pointer) are declared with Copied so copies keep them.
//
// Only registered fields are copied into an instantiated copy; other members start from their
// defaults, as in a freshly constructed behaviour.

#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Node.h"
#include "platform/scene/Handle.h"

namespace mirel {

enum class FieldKind { Bool, Int, Float, String, Color, Vec2, Vec3, Enum, NodeRef, BehaviourRef, List, Opaque };

std::string_view FieldKindName(FieldKind kind);

// A value on its way into a field: what the layout loader decoded for it.
struct FieldValue;
using FieldValueList = std::vector<FieldValue>;
struct FieldValue {
  std::variant<std::monostate, bool, double, std::string, Color, Vec2, Vec3, Node*, Behaviour*, FieldValueList> value;
};

// Maps references of a copied subtree to the copy (identity for anything outside it).
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual Node* MapNode(Node* node) const = 0;
  virtual Behaviour* MapBehaviour(Behaviour* behaviour) const = 0;
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Float;
  FieldKind elementKind = FieldKind::Float;       // for lists
  std::string refClass;                           // behaviour references: the class wanted
  std::vector<std::pair<std::string, int>> enumNames;  // enums (and lists of enums)
  // Sets the field; returns an error text (empty on success) for a value of the wrong kind.
  std::function<std::string(Behaviour&, const FieldValue&)> set;
  // Copies the field from `src` into `dst` (same class), remapping references.
  std::function<void(Behaviour& dst, const Behaviour& src, const RefRemap&)> copy;
};

struct BehaviourClass {
  std::string name;
  std::function<std::shared_ptr<Behaviour>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

namespace field_detail {

template <typename V>
struct Traits;

template <>
struct Traits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static std::string Set(bool& out, const FieldValue& v) {
    if (auto* b = std::get_if<bool>(&v.value)) { out = *b; return {}; }
    return "expected true or false";
  }
  static void Remap(bool&, const RefRemap&) {}
};
template <typename V>
  requires(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>)
struct Traits<V> {
  static constexpr FieldKind kind = std::is_integral_v<V> ? FieldKind::Int : FieldKind::Float;
  static std::string Set(V& out, const FieldValue& v) {
    auto* d = std::get_if<double>(&v.value);
    if (!d) return "expected a number";
    if constexpr (std::is_integral_v<V>) {
      if (*d != static_cast<double>(static_cast<long long>(*d))) return "expected a whole number";
    }
    out = static_cast<V>(*d);
    return {};
  }
  static void Remap(V&, const RefRemap&) {}
};
template <>
struct Traits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static std::string Set(std::string& out, const FieldValue& v) {
    if (auto* s = std::get_if<std::string>(&v.value)) { out = *s; return {}; }
    return "expected a string";
  }
  static void Remap(std::string&, const RefRemap&) {}
};
template <typename V>
  requires(std::is_same_v<V, Color> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>)
struct Traits<V> {
  static constexpr FieldKind kind = std::is_same_v<V, Color> ? FieldKind::Color
                                    : std::is_same_v<V, Vec2> ? FieldKind::Vec2
                                                              : FieldKind::Vec3;
  static std::string Set(V& out, const FieldValue& v) {
    if (auto* x = std::get_if<V>(&v.value)) { out = *x; return {}; }
    return std::is_same_v<V, Color> ? "expected a colour \"#RRGGBBAA\""
           : std::is_same_v<V, Vec2> ? "expected [x, y]"
                                     : "expected [x, y, z]";
  }
  static void Remap(V&, const RefRemap&) {}
};
template <>
struct Traits<NodeRef> {
  static constexpr FieldKind kind = FieldKind::NodeRef;
  static std::string Set(NodeRef& out, const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v.value)) { out.Reset(); return {}; }
    if (auto* n = std::get_if<Node*>(&v.value)) { out.Reset(*n); return {}; }
    return "expected a node path";
  }
  static void Remap(NodeRef& ref, const RefRemap& m) {
    if (Node* n = ref.Get()) ref.Reset(m.MapNode(n));
  }
};

template <typename T>
constexpr std::string_view RefClassName() {
  if constexpr (requires { T::StaticClassName(); }) return T::StaticClassName();
  else return {};
}

template <typename T>
  requires std::derived_from<T, Behaviour>
struct Traits<Weak<T>> {
  static constexpr FieldKind kind = FieldKind::BehaviourRef;
  static std::string Set(Weak<T>& out, const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v.value)) { out.Reset(); return {}; }
    auto* b = std::get_if<Behaviour*>(&v.value);
    if (!b) return "expected a behaviour reference \"path:ClassName\"";
    auto* t = dynamic_cast<T*>(*b);
    if (!t) return "the referenced behaviour is not a " + std::string(RefClassName<T>());
    out.Reset(t);
    return {};
  }
  static void Remap(Weak<T>& ref, const RefRemap& m) {
    if (T* t = ref.Get()) ref.Reset(dynamic_cast<T*>(m.MapBehaviour(t)));
  }
};
template <typename V>
struct Traits<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static std::string Set(std::vector<V>& out, const FieldValue& v) {
    auto* list = std::get_if<FieldValueList>(&v.value);
    if (!list) return "expected a list";
    std::vector<V> result(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      std::string err = Traits<V>::Set(result[i], (*list)[i]);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    out = std::move(result);
    return {};
  }
  static void Remap(std::vector<V>& list, const RefRemap& m) {
    for (auto& item : list) Traits<V>::Remap(item, m);
  }
};

}  // namespace field_detail

// Builds the field list of a class; a Fields<Derived> converts to Fields<Base> so that a derived
// class can hand it to the base's DeclareFields.
template <typename T>
class Fields {
 public:
  explicit Fields(BehaviourClass& cls) : cls_(&cls) {}
  template <typename D>
    requires(std::derived_from<D, T> && !std::is_same_v<D, T>)
  Fields(Fields<D> derived) : cls_(derived.Class()) {}  // NOLINT: implicit on purpose

  template <typename C, typename V>
    requires std::derived_from<T, C>
  Fields& Field(std::string name, V C::*member) {
    using Tr = field_detail::Traits<V>;
    FieldInfo info;
    info.name = std::move(name);
    info.kind = Tr::kind;
    if constexpr (Tr::kind == FieldKind::List && requires { typename V::value_type; }) {
      using E = typename V::value_type;
      info.elementKind = field_detail::Traits<E>::kind;
      if constexpr (field_detail::Traits<E>::kind == FieldKind::BehaviourRef)
        info.refClass = std::string(field_detail::RefClassName<typename RefTarget<E>::type>());
    }
    if constexpr (Tr::kind == FieldKind::BehaviourRef)
      info.refClass = std::string(field_detail::RefClassName<typename RefTarget<V>::type>());
    info.set = [member](Behaviour& b, const FieldValue& v) {
      return Tr::Set(static_cast<T&>(b).*member, v);
    };
    info.copy = [member](Behaviour& dst, const Behaviour& src, const RefRemap& m) {
      V value = static_cast<const T&>(src).*member;
      Tr::Remap(value, m);
      static_cast<T&>(dst).*member = std::move(value);
    };
    Replace(std::move(info));
    return *this;
  }

  // An enum field, set in layouts by one of the given names.
  template <typename C, typename E>
    requires(std::derived_from<T, C> && std::is_enum_v<E>)
  Fields& Enum(std::string name, E C::*member, std::initializer_list<std::pair<const char*, E>> names) {
    FieldInfo info;
    info.name = std::move(name);
    info.kind = FieldKind::Enum;
    for (auto& [n, e] : names) info.enumNames.emplace_back(n, static_cast<int>(e));
    auto table = info.enumNames;
    info.set = [member, table](Behaviour& b, const FieldValue& v) -> std::string {
      auto* s = std::get_if<std::string>(&v.value);
      if (!s) return "expected one of " + JoinNames(table);
      for (auto& [n, e] : table)
        if (n == *s) {
          static_cast<T&>(b).*member = static_cast<E>(e);
          return {};
        }
      return "unknown value \"" + *s + "\", expected one of " + JoinNames(table);
    };
    info.copy = [member](Behaviour& dst, const Behaviour& src, const RefRemap&) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    Replace(std::move(info));
    return *this;
  }

  // A member that copies keep but layouts cannot set (no name in layouts).
  template <typename C, typename V>
    requires std::derived_from<T, C>
  Fields& Copied(V C::*member) {
    FieldInfo info;
    info.kind = FieldKind::Opaque;
    info.copy = [member](Behaviour& dst, const Behaviour& src, const RefRemap&) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    cls_->fields.push_back(std::move(info));
    return *this;
  }

  BehaviourClass* Class() const { return cls_; }

 private:
  template <typename R>
  struct RefTarget;
  template <typename U>
  struct RefTarget<Weak<U>> {
    using type = U;
  };
  static std::string JoinNames(const std::vector<std::pair<std::string, int>>& table) {
    std::string out;
    for (auto& [n, e] : table) out += (out.empty() ? "" : ", ") + n;
    return out;
  }
  // A derived class may redeclare a base field; the later declaration wins.
  void Replace(FieldInfo info) {
    for (auto& f : cls_->fields)
      if (f.kind != FieldKind::Opaque && f.name == info.name) {
        f = std::move(info);
        return;
      }
    cls_->fields.push_back(std::move(info));
  }
  BehaviourClass* cls_;
};

class BehaviourRegistry {
 public:
  static BehaviourRegistry& Instance();

  // Registers T (once; later calls do nothing). T needs a default constructor and
  // MIREL_BEHAVIOUR in its body; fields come from T::DeclareFields when present.
  template <typename T>
  static bool Register() {
    BehaviourRegistry& r = Instance();
    if (r.Find(T::StaticClassName())) return true;
    BehaviourClass cls;
    cls.name = std::string(T::StaticClassName());
    cls.create = [] { return std::shared_ptr<Behaviour>(std::make_shared<T>()); };
    if constexpr (requires { T::DeclareFields(Fields<T>(cls)); }) T::DeclareFields(Fields<T>(cls));
    r.Add(std::move(cls));
    return true;
  }

  const BehaviourClass* Find(std::string_view name) const;
  void Add(BehaviourClass cls);
  std::vector<std::string> Names() const;

 private:
  BehaviourRegistry();
  std::map<std::string, std::unique_ptr<BehaviourClass>, std::less<>> classes_;
};

}  // namespace mirel

// Names a behaviour class and registers it when the program starts.
#define MIREL_BEHAVIOUR(Class)                                                                \
 public:                                                                                      \
  static constexpr std::string_view StaticClassName() { return #Class; }                     \
  std::string_view ClassName() const override { return StaticClassName(); }                 \
                                                                                              \
 private:                                                                                     \
  inline static const bool mirelRegistered_ = ::mirel::BehaviourRegistry::Register<Class>(); \
                                                                                              \
 public:
