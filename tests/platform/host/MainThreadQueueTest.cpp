/*
 * Posts tasks to a MainThreadQueue and checks when they run: Post only stores them, and Drain runs
 * those stored when it began, in order, and returns their number.
 */
#include "platform/host/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace mirel {
namespace {

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsOnlyInDrainOnTheDrainingThread) {
  MainThreadQueue queue;
  std::vector<int> ran;
  std::thread::id where;
  // join() returns before the checks read ran and where, so the two need no lock.
  std::thread([&] {
    for (int i = 0; i < 3; ++i) queue.Post([&, i] {
      ran.push_back(i);
      where = std::this_thread::get_id();
    });
  }).join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue.Waiting(), 3u);
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(where, std::this_thread::get_id());
}

TEST(MainThreadQueueTest, WorkPostedWhileDrainingWaitsForTheNextDrain) {
  MainThreadQueue queue;
  int later = 0;
  // The outer task posts the inner one during the first Drain, which returns 1 and leaves later at
  // 0.
  queue.Post([&] { queue.Post([&] { ++later; }); });
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(later, 1);
}

TEST(MainThreadQueueTest, ClearForgetsWaitingWorkAndEmptyTasksAreIgnored) {
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([&] { ++ran; });
  queue.Post({});
  EXPECT_EQ(queue.Waiting(), 1u);
  queue.Clear();
  EXPECT_EQ(queue.Drain(), 0u);
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace mirel
