// The playback area's host: the one way the film pages ask for a play address. Without a host
// bridge an address lookup answers "no address" at once (a page waiting on it would spin
// forever); a page finds the host of the area on its own scene, and a test's host stands in
// until it is taken away again.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/PortalContext.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "playback/PlaybackArea.h"
#include "playback/PlaybackBehaviours.h"
#include "playback/UI_MySlider.h"
#include "support/FakePlayHost.h"

namespace mirel::testing {
namespace {

TEST(PlaybackArea, WithoutAHostBridgeAnAddressLookupAnswersNoAddressAtOnce) {
  PortalContext portal;
  PlaybackArea area(portal);
  int answers = 0;
  std::optional<std::string> address = std::string("unchanged");
  const std::string asked = area.Host().GetVideoUrl(std::make_shared<TaskOwner>(), "film_1", 0, "片", VideoKind::Single,
                                                   [&](const std::optional<std::string>& a) {
                                                     ++answers;
                                                     address = a;
                                                   });
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(address, std::nullopt);
  EXPECT_EQ(asked, "") << "nothing was asked, so there is no request time";
}

TEST(PlaybackArea, APageFindsTheHostOfTheAreaOnItsSceneAndTheBridgeOnceTheTestHostIsGone) {
  Engine engine;
  RegisterPlaybackBehaviours();
  Node* node = Node::Create("Slider", &engine.GetScene().Root(Canvas::Glasses));
  auto* behaviour = node->AddComponent<UI_MySlider>();
  EXPECT_EQ(PlayHostOf(*behaviour), nullptr) << "no playback area on this scene";

  FakePlayHost host;
  std::string asked;
  host.getVideoUrl = [&](const TaskOwnerPtr&, const std::string& file, int index, const std::string&, VideoKind,
                         VideoUrlCallback) {
    asked = file + "#" + std::to_string(index);
    return std::string("2026-01-01 00:00:00");
  };
  {
    PlaybackAreaIn area(engine.Services(), host);
    PlayHost* found = PlayHostOf(*behaviour);
    ASSERT_EQ(found, &host);
    EXPECT_EQ(found->GetVideoUrl(nullptr, "film_2", 3, "片", VideoKind::Episode, nullptr), "2026-01-01 00:00:00");
    EXPECT_EQ(asked, "film_2#3");
    area.Area().SetHost(nullptr);
    EXPECT_NE(PlayHostOf(*behaviour), &host) << "the host bridge again";
  }
  EXPECT_EQ(PlayHostOf(*behaviour), nullptr) << "the area left the context with the helper";
}

}  // namespace
}  // namespace mirel::testing
