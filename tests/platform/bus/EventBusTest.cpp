/*
 * Exercises string-keyed message delivery: listeners run in registration order, and the first
 * listener on a key fixes the argument types it carries. A mismatch, when adding or when
 * broadcasting, is logged as an error and has no other effect. Several tests change the listeners
 * or broadcast again from inside a running listener, where the order of effects matters most. Each
 * test builds its own bus, so no registration carries over from one to the next.
 */
#include "platform/bus/EventBus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(EventBusTest, BroadcastCallsListenersInRegistrationOrder) {
  EventBus bus;
  std::vector<int> order;
  // The index is captured by value; a reference would dangle once the loop ends.
  for (int i = 0; i < 4; ++i) bus.AddListener("TouchClick", [&order, i] { order.push_back(i); });
  bus.Broadcast("TouchClick");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(EventBusTest, ListenersReceiveZeroOneOrTwoTypedArguments) {
  EventBus bus;
  int clicks = 0, step = 0, song = 0;
  bool liked = false;
  std::string text;
  bus.AddListener("TouchClick", [&] { ++clicks; });
  bus.AddListener<int>("TouchX", [&](int s) { step += s; });
  bus.AddListener<int, bool>("UpdateSongLike", [&](int id, bool l) { song = id; liked = l; });
  bus.AddListener<std::string>("Name", [&](std::string s) { text = s; });
  bus.Broadcast("TouchClick");
  bus.Broadcast<int>("TouchX", 1);
  bus.Broadcast<int>("TouchX", -1);
  bus.Broadcast<int>("TouchX", -1);
  bus.Broadcast<int, bool>("UpdateSongLike", 42, true);
  // The type is spelled out because signatures must match exactly, and the literal alone is a
  // const char*.
  bus.Broadcast<std::string>("Name", "歌手");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(step, -1);
  EXPECT_EQ(song, 42);
  EXPECT_TRUE(liked);
  EXPECT_EQ(text, "歌手");
}

TEST(EventBusTest, BroadcastWithoutListenersDoesNothingAndLogsNothing) {
  LogCapture capture;
  EventBus bus;
  bus.Broadcast<int>("TouchX", 1);
  bus.Broadcast("Nobody");
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(EventBusTest, AListenerOfAnotherSignatureIsLoggedAndIgnored) {
  LogCapture capture;
  EventBus bus;
  int calls = 0;
  bus.AddListener<int>("TouchX", [&](int) { ++calls; });
  // Refused listeners would add 100, so one that was wrongly kept and called could not pass for
  // the single expected call.
  EXPECT_EQ(bus.AddListener("TouchX", [&] { calls += 100; }), kNoListener);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((bus.AddListener<int, int>("TouchX", [&](int, int) { calls += 100; })), kNoListener);
  EXPECT_EQ(bus.AddListener<float>("TouchX", [&](float) { calls += 100; }), kNoListener);
  EXPECT_EQ(bus.ListenerCount("TouchX"), 1u);
  bus.Broadcast<int>("TouchX", 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"TouchX\" takes (float) but the key carries (int)"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "takes (int, int)"));
}

TEST(EventBusTest, ABroadcastOfAnotherSignatureIsLoggedAndCallsNobody) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this pointer type, which lets one table hold broadcasts
    // with different template arguments.
    void (*send)(EventBus&);
    const char* logged;
  };
  const Case cases[] = {
      {"no arguments", [](EventBus& b) { b.Broadcast("DeleteSong"); }, "carries () but its listeners take (int, int)"},
      {"one argument", [](EventBus& b) { b.Broadcast<int>("DeleteSong", 1); }, "carries (int)"},
      {"other types", [](EventBus& b) { b.Broadcast<int, bool>("DeleteSong", 1, true); }, "carries (int, bool)"},
      {"same count", [](EventBus& b) { b.Broadcast<long, int>("DeleteSong", 1, 2); }, "carries (long, int)"},
  };
  for (const auto& c : cases) {
    // A fresh capture and bus for each case, so the single expected error belongs to that case
    // alone.
    LogCapture capture;
    EventBus bus;
    int calls = 0;
    // Fixes the key at (int, int). Even (long, int) is then refused: argument types are compared,
    // not converted.
    bus.AddListener<int, int>("DeleteSong", [&](int, int) { ++calls; });
    c.send(bus);
    EXPECT_EQ(calls, 0) << c.name;
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.name;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"DeleteSong\"")) << c.name;
  }
}

TEST(EventBusTest, AKeyWhoseListenersAreAllRemovedTakesANewSignature) {
  LogCapture capture;
  EventBus bus;
  auto id = bus.AddListener<int>("Key", [](int) {});
  // Removing the last listener also releases the key's signature, so bool is accepted below where
  // int was used before.
  bus.RemoveListener(id);
  bool called = false;
  EXPECT_NE(bus.AddListener<bool>("Key", [&](bool b) { called = b; }), kNoListener);
  bus.Broadcast<bool>("Key", true);
  EXPECT_TRUE(called);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(EventBusTest, ListenersAreRemovedByIdByKeyAndOwnerAndByOwnerEverywhere) {
  EventBus bus;
  int a = 0, b = 0, c = 0;
  int ownerA = 0, ownerB = 0;  // any address serves as an owner
  auto idA = bus.AddListener("Show", &ownerA, [&] { ++a; });
  bus.AddListener<int>("Step", &ownerA, [&](int) { ++a; });
  bus.AddListener("Show", &ownerB, [&] { ++b; });
  bus.AddListener("Show", [&] { ++c; });

  // Removal by key and owner is limited to that key: the same owner's "Show" listener still runs
  // below and brings a to 1.
  bus.RemoveListener("Step", &ownerA);
  bus.Broadcast<int>("Step", 1);
  EXPECT_EQ(a, 0);
  bus.Broadcast("Show");
  EXPECT_EQ(a, 1);

  bus.RemoveListener(idA);
  bus.Broadcast("Show");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);

  bus.RemoveAllListeners(&ownerB);
  bus.Broadcast("Show");
  EXPECT_EQ(b, 2);
  // The listener without an owner ran in all three "Show" broadcasts, untouched by the removals by
  // id and by owner.
  EXPECT_EQ(c, 3);
  bus.RemoveAllListeners(nullptr);  // does not touch listeners without an owner
  bus.RemoveListener(kNoListener);
  EXPECT_EQ(bus.ListenerCount("Show"), 1u);
}

TEST(EventBusTest, ListenersAddedDuringABroadcastWaitForTheNextOne) {
  EventBus bus;
  int late = 0;
  // Each broadcast adds one more listener. The first leaves late at 0; the second runs the one
  // added before it and adds another that does not run yet, so late is 1, not 2.
  bus.AddListener("K", [&] { bus.AddListener("K", [&] { ++late; }); });
  bus.Broadcast("K");
  EXPECT_EQ(late, 0);
  bus.Broadcast("K");
  EXPECT_EQ(late, 1);
}

TEST(EventBusTest, AListenerRemovedDuringABroadcastBeforeItsTurnIsNotCalled) {
  EventBus bus;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference; the real id is filled in
  // before the broadcast.
  ListenerId second = kNoListener;
  // The lambda captures the very variable being initialized. By reference this works, since the id
  // is assigned by the time the listener runs; a copy would hold an indeterminate value.
  ListenerId first = bus.AddListener("K", [&] {
    calls.push_back("first");
    bus.RemoveListener(first);   // itself: it is running, the call finishes
    bus.RemoveListener(second);  // not yet called
  });
  second = bus.AddListener("K", [&] { calls.push_back("second"); });
  bus.AddListener("K", [&] { calls.push_back("third"); });
  bus.Broadcast("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  bus.Broadcast("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(EventBusTest, NestedBroadcastsRunFullyInsideTheOuterOne) {
  EventBus bus;
  std::vector<std::string> calls;
  bus.AddListener<int>("Outer", [&](int depth) {
    calls.push_back("outer " + std::to_string(depth));
    // The limit ends the recursion at depth 2. Depth 1 records itself, then depth 2 records itself
    // and sends "Inner", and only then does depth 1 send its own "Inner".
    if (depth < 2) bus.Broadcast<int>("Outer", depth + 1);
    bus.Broadcast("Inner");
  });
  bus.AddListener("Inner", [&] { calls.push_back("inner"); });
  bus.Broadcast<int>("Outer", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer 1", "outer 2", "inner", "inner"}));
}

TEST(EventBusTest, ClearAllDuringABroadcastStopsTheRemainingListeners) {
  EventBus bus;
  int later = 0;
  // The bus is emptied while this listener is still running, so the broadcast must cope with its
  // own list vanishing.
  bus.AddListener("K", [&] { bus.ClearAll(); });
  bus.AddListener("K", [&] { ++later; });
  bus.Broadcast("K");
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(bus.HasListeners("K"));
}

TEST(EventBusTest, CleanupKeepsPermanentKeysAndClearAllRemovesEverything) {
  EventBus bus;
  int kept = 0, dropped = 0;
  // The mark belongs to the key and may be set before the key has a listener.
  bus.MarkAsPermanent("Keep");
  bus.AddListener("Keep", [&] { ++kept; });
  bus.AddListener("Drop", [&] { ++dropped; });
  bus.Cleanup();
  bus.Broadcast("Keep");
  bus.Broadcast("Drop");
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
  // Unlike Cleanup, this ignores the permanent mark, so the next "Keep" broadcast reaches nobody
  // and kept stays at 1.
  bus.ClearAll();
  bus.Broadcast("Keep");
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace mirel
