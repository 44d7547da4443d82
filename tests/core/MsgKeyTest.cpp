/*
 * Checks the typed message keys on an EventBus: their texts, the argument types they accept, and
 * delivery to listeners until those are removed. It also covers the mapping from an asset kind to
 * the key that announces its filter results, and the helper component that empties the bus when
 * its node is deactivated. The bus is a local object in each test that uses one, so no listener
 * carries over to another test.
 */
#include "core/MsgKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessengerHelper.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace mirel {
namespace {

// The key AssetsLoadSucceed has the text "AssetLoadSucceed", without the first s. Correcting the
// spelling in the key would fail here.
TEST(MsgKey, KeyTextsAreInTheDocumentedOrderAndOnlyTheFirstDiffersFromItsName) {
  const std::vector<std::string_view> expected = {
      "AssetLoadSucceed", "TouchX", "TouchY", "TouchClick", "AssetsLoad_MOVIE", "AssetsLoad_Read",
      "AssetsLoad_KTV", "AssetsLoad_App", "ShowPanel", "Special", "HotMovie", "UserRecord",
      "RefreshData", "AssetDetails", "SearchRefresh", "over", "DeleteRecord", "UserCollect",
      "ErrorPanel", "SelectMovieType", "SelectOtherTitleType", "SingerContents", "UpdateSongLike",
      "SetSongOnTop", "DeleteSong"};
  // Compares the whole table in order, so a key that is added, dropped or moved fails as well as
  // one whose text changed.
  EXPECT_EQ(std::vector<std::string_view>(std::begin(MsgKey::AllTexts), std::end(MsgKey::AllTexts)),
            expected);
}

// Whether Send compiles for a key with the given arguments.
template <typename Key, typename... Args>
concept Sendable = requires(EventBus& bus, const Key& key, Args... args) { MsgKey::Send(bus, key, args...); };

// The checks run at compile time. Sendable turns a call that does not compile into false, which
// lets the refused combinations be asserted too: a missing argument, an int for an AssetType, an
// extra argument, a string for a bool.
TEST(MsgKey, PayloadTypesAreFixedByTheKey) {
  static_assert(Sendable<EventKey<int>, int>);
  static_assert(!Sendable<EventKey<int>>);
  static_assert(!Sendable<EventKey<AssetType>, int>);
  static_assert(!Sendable<EventKey<>, int>);
  static_assert(Sendable<EventKey<int, bool>, int, bool>);
  static_assert(!Sendable<EventKey<int, bool>, int, std::string>);
  SUCCEED();
}

TEST(MsgKey, ListenersReceiveTheTypedPayloadsOnTheBus) {
  EventBus bus;
  // Only the address matters: it is the token under which both listeners are registered and later
  // removed together.
  int owner = 0;
  std::vector<std::string> seen;
  MsgKey::Listen(bus, MsgKey::AssetsLoadSucceed, &owner,
                 [&](AssetType t) { seen.push_back("loaded " + AssetTypeName(t)); });
  MsgKey::Listen(bus, MsgKey::UpdateSongLike, &owner,
                 [&](int id, bool liked) { seen.push_back(std::to_string(id) + (liked ? " liked" : " unliked")); });
  MsgKey::Send(bus, MsgKey::AssetsLoadSucceed, AssetType::KTV);
  MsgKey::Send(bus, MsgKey::UpdateSongLike, 7, true);
  MsgKey::Send(bus, MsgKey::TouchX, 1);  // nobody listens: nothing happens
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded KTV", "7 liked"}));
  bus.RemoveAllListeners(&owner);
  // Sent again after the removal; the size staying at 2 shows that the listener is gone.
  MsgKey::Send(bus, MsgKey::AssetsLoadSucceed, AssetType::KTV);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(MsgKey, FilterResultsAnnounceByKindAndUnknownKindsAreLogged) {
  struct Case {
    AssetType type;
    // Compared by address, so the function must return the key object itself and not an equal
    // copy. Null means that the kind has no key.
    const EventKey<>* key;
    bool logged;
  };
  // HOT and Null both give no key, but only Null is logged: HOT is a known kind without an
  // announcement. The cast value 9 goes the same way as Null.
  const Case cases[] = {{AssetType::MOVIE, &MsgKey::AssetsLoad_MOVIE, false},
                        {AssetType::READ, &MsgKey::AssetsLoad_Read, false},
                        {AssetType::KTV, &MsgKey::AssetsLoad_KTV, false},
                        {AssetType::APP, &MsgKey::AssetsLoad_App, false},
                        {AssetType::HOT, nullptr, false},
                        {AssetType::Null, nullptr, true},
                        {static_cast<AssetType>(9), nullptr, true}};
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(MsgKey::AssetsLoadKeyFor(c.type), c.key) << static_cast<int>(c.type);
    EXPECT_EQ(log.Contains(LogLevel::Error, "未处理资源类型>"), c.logged) << static_cast<int>(c.type);
  }
  // A new capture, since those in the loop ended with their iterations. This one checks that the
  // message also names the kind.
  LogCapture log;
  MsgKey::AssetsLoadKeyFor(AssetType::Null);
  EXPECT_TRUE(log.Contains("未处理资源类型>Null"));
}

TEST(MessengerHelper, DeactivationClearsEveryListenerOfTheBus) {
  EventBus bus;
  EngineServices services;
  services.bus = &bus;
  Scene scene;
  // The helper is handed no bus directly; the services of its scene are the link to it.
  scene.SetServices(&services);
  Node* keeper = scene.CreateNode("Messenger");
  keeper->AddComponent<MessengerHelper>();
  int calls = 0;
  // Registered with a null owner, so the clearing can't depend on who owns a listener.
  MsgKey::Listen(bus, MsgKey::TouchClick, nullptr, [&] { ++calls; });
  MsgKey::Listen(bus, MsgKey::TouchY, nullptr, [&](int) { ++calls; });
  keeper->SetActive(false);
  EXPECT_FALSE(bus.HasListeners(MsgKey::TouchClick));
  EXPECT_FALSE(bus.HasListeners(MsgKey::TouchY));
  MsgKey::Send(bus, MsgKey::TouchClick);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace mirel
