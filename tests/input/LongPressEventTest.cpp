/*
 * Checks how a long-press event keeps and calls its listeners: in the order added, with the
 * position raised, and removable by owner or by id. Changes made by a listener during a raise are
 * covered as well.
 */
#include "input/LongPressEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

TEST(LongPressEvent, CallsListenersInOrderWithThePosition) {
  LongPressEvent e;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  e.Add(&a, [&](Vec2 p) { calls.push_back("a" + std::to_string(int(p.x))); });
  e.Add(&b, [&](Vec2 p) { calls.push_back("b" + std::to_string(int(p.y))); });
  e.Raise({12, 34});
  EXPECT_EQ(calls, (std::vector<std::string>{"a12", "b34"}));
}

TEST(LongPressEvent, RaisingWithoutListenersDoesNothingAndEmptyHandlersAreRefused) {
  LongPressEvent e;
  e.Raise({1, 1});
  // An empty handler is refused with id 0 and leaves the count unchanged.
  EXPECT_EQ(e.Add(nullptr, {}), 0u);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(LongPressEvent, RemovalByOwnerAndByIdTakesOnlyThoseListeners) {
  LongPressEvent e;
  int a = 0, b = 0, calls = 0;
  e.Add(&a, [&](Vec2) { calls += 1; });
  e.Add(&a, [&](Vec2) { calls += 10; });
  auto id = e.Add(&b, [&](Vec2) { calls += 100; });
  // One owner may hold several listeners, and this removes both of a's; only b's 100 is added
  // afterwards.
  e.Remove(static_cast<const void*>(&a));
  e.Raise({});
  EXPECT_EQ(calls, 100);
  EXPECT_FALSE(e.Has(&a));
  e.Remove(id);
  e.Raise({});
  EXPECT_EQ(calls, 100);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(LongPressEvent, AListenerMayRemoveItselfOrALaterOneOrAddOneWhileRaised) {
  LongPressEvent e;
  int a = 0, b = 0, c = 0;
  std::vector<char> calls;
  // Removals take effect within the running raise, additions only from the next one.
  e.Add(&a, [&](Vec2) {
    calls.push_back('a');
    e.Remove(static_cast<const void*>(&a));
    e.Remove(static_cast<const void*>(&b));
    e.Add(&c, [&](Vec2) { calls.push_back('c'); });
  });
  e.Add(&b, [&](Vec2) { calls.push_back('b'); });
  e.Raise({});
  EXPECT_EQ(calls, (std::vector<char>{'a'})) << "b was removed before its turn; c joins next time";
  e.Raise({});
  EXPECT_EQ(calls, (std::vector<char>{'a', 'c'}));
}

}  // namespace
}  // namespace mirel
