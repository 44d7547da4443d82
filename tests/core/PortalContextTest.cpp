/*
 * Checks that each Engine carries its own portal context, reached either from its services or from
 * a behaviour on its scene. An area set through one engine is visible to that engine's behaviours
 * and not to those of another. A behaviour outside a scene gets an empty context instead of a
 * failure.
 */
#include "core/PortalContext.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Node.h"

namespace mirel {
namespace {

class Probe : public Behaviour {};
struct SomeArea {
  int opened = 0;
};

TEST(PortalContextTest, BehavioursOfOneEngineShareItsContextAndAnotherEngineHasItsOwn) {
  Engine first;
  Engine second;
  SomeArea area;
  PortalOf(first.Services()).SetArea(&area);

  Node* a = Node::Create("a", &first.GetScene().Root(Canvas::Glasses));
  Node* b = Node::Create("b", &second.GetScene().Root(Canvas::Glasses));
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();

  EXPECT_EQ(PortalOf(*pa).Area<SomeArea>(), &area);
  EXPECT_EQ(PortalOf(*pb).Area<SomeArea>(), nullptr);
  // The type is spelled out because nullptr gives the template nothing to deduce it from.
  PortalOf(first.Services()).SetArea<SomeArea>(nullptr);
  EXPECT_EQ(PortalOf(*pa).Area<SomeArea>(), nullptr);
}

TEST(PortalContextTest, ABehaviourOnNoSceneSeesAnEmptyContext) {
  Engine engine;
  SomeArea area;
  PortalOf(engine.Services()).SetArea(&area);
  // Never added to a node, so it has no way to reach the engine above, whose area is set.
  Probe loose;
  EXPECT_EQ(PortalOf(loose).Area<SomeArea>(), nullptr);
  EXPECT_EQ(PortalOf(loose).stack, nullptr);
}

}  // namespace
}  // namespace mirel
