// The behaviour registry: classes by name, their fields, and fields set by value.

#include <gtest/gtest.h>

#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/Image.h"

namespace mirel {
namespace {

enum class Mode { Slow, Fast };

// Has one field for each sort of value tested: a number, an enum, a list and a reference. The
// tests look it up by name and make no call to register it.
class BaseForRegistry : public Behaviour {
  MIREL_BEHAVIOUR(BaseForRegistry)
 public:
  float speed = 1;
  Mode mode = Mode::Slow;
  std::vector<int> steps;
  Ref<Image> image;
  // Being static, it describes the class without needing an object. Each call ties a name to a
  // member pointer, and the enum also lists its values by name, since C++ does not keep enumerator
  // names at run time.
  static void DeclareFields(Fields<BaseForRegistry> f) {
    f.Field("speed", &BaseForRegistry::speed)
        .Enum("mode", &BaseForRegistry::mode, {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}})
        .Field("steps", &BaseForRegistry::steps)
        .Field("image", &BaseForRegistry::image);
  }
};

// No DeclareFields of its own: it has the base's.
class PlainDerivedForRegistry : public BaseForRegistry {
  MIREL_BEHAVIOUR(PlainDerivedForRegistry)
};

// Numbers are handed over as doubles even for int fields, so the conversion to the member's type
// happens when the field is set.
FieldValue Number(double d) { return {d}; }
FieldValue Str(const char* s) { return {std::string(s)}; }

TEST(BehaviourRegistryTest, RegisteredClassesAreFoundByNameWithTheirFields) {
  auto& registry = BehaviourRegistry::Instance();
  const BehaviourClass* cls = registry.Find("BaseForRegistry");
  // Fatal, because the lines below use the pointer.
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(registry.Find("NoSuchClass"), nullptr);
  ASSERT_NE(cls->FindField("speed"), nullptr);
  EXPECT_EQ(cls->FindField("speed")->kind, FieldKind::Float);
  EXPECT_EQ(cls->FindField("mode")->kind, FieldKind::Enum);
  EXPECT_EQ(cls->FindField("steps")->kind, FieldKind::List);
  EXPECT_EQ(cls->FindField("steps")->elementKind, FieldKind::Int);
  // The class a reference accepts is known by name, taken from a member declared as Ref<Image>.
  EXPECT_EQ(cls->FindField("image")->refClass, "Image");
  EXPECT_EQ(cls->FindField("Speed"), nullptr);  // names are exact
  const BehaviourClass* derived = registry.Find("PlainDerivedForRegistry");
  ASSERT_NE(derived, nullptr);
  // The derived class declares nothing itself, so finding "mode" here shows that the base's fields
  // carry over.
  EXPECT_NE(derived->FindField("mode"), nullptr);
  for (const char* builtIn : {"Image", "Text", "RectMask", "OpacityGroup", "HorizontalLayoutGroup",
                              "VerticalLayoutGroup", "GridLayoutGroup", "ContentSizeFitter", "LayoutElement"})
    EXPECT_NE(registry.Find(builtIn), nullptr) << builtIn;
}

TEST(BehaviourRegistryTest, FieldsAcceptValuesOfTheirKindAndRefuseOthers) {
  const BehaviourClass* cls = BehaviourRegistry::Instance().Find("PlainDerivedForRegistry");
  auto b = cls->create();
  // The class creates an object behind a base pointer. The cast proves its real type and lets the
  // test read the members directly, while b keeps ownership.
  auto* d = dynamic_cast<PlainDerivedForRegistry*>(b.get());
  ASSERT_NE(d, nullptr);
  // set returns an empty string on success and a message on refusal. The field was declared by the
  // base but is written on a derived object.
  EXPECT_EQ(cls->FindField("speed")->set(*b, Number(2.5)), "");
  EXPECT_EQ(d->speed, 2.5f);
  EXPECT_EQ(cls->FindField("mode")->set(*b, Str("Fast")), "");
  EXPECT_EQ(d->mode, Mode::Fast);
  FieldValue list{FieldValueList{Number(1), Number(2)}};
  EXPECT_EQ(cls->FindField("steps")->set(*b, list), "");
  EXPECT_EQ(d->steps, (std::vector<int>{1, 2}));

  EXPECT_NE(cls->FindField("speed")->set(*b, Str("fast")), "");
  // "Medium" is a string like "Fast", but it is not among the names declared for the enum.
  EXPECT_NE(cls->FindField("mode")->set(*b, Str("Medium")), "");
  // The first element is a valid int and the second is not whole. The list must therefore be
  // checked completely before the member is touched, or steps would end up holding only the 1.
  FieldValue badList{FieldValueList{Number(1), Number(2.5)}};
  EXPECT_NE(cls->FindField("steps")->set(*b, badList), "");
  EXPECT_EQ(d->steps, (std::vector<int>{1, 2}));  // a refused list leaves the old value
  EXPECT_EQ(d->speed, 2.5f);
  EXPECT_EQ(d->mode, Mode::Fast);
  EXPECT_EQ(d->ClassName(), "PlainDerivedForRegistry");
}

}  // namespace
}  // namespace mirel
