/*
 * Drives the home request's retry logic with a fake sender and an engine stepped by hand, so waits
 * of many seconds pass without real time. The fake keeps the callbacks of each request in the
 * order sent, and a test fails or answers a request by its index. Failing one starts a wait, and
 * running the stack's frames past that wait must make a further request appear. The tests
 * therefore read the back-off from how many requests were sent just before and just after a wait
 * ends, and read results from the sizes of the delivered lists.
 */
#include "shell/HomeRequestRetry.h"

#include <gtest/gtest.h>

#include "ShellStack.h"
#include "platform/log/Log.h"
#include "platform/scene/Text.h"

namespace mirel::testing {
namespace {

// A home request that answers when the test says so.
struct FakeHome {
  struct Pending {
    HomeRequestRetry::Arrived done;
    std::function<void()> failed;
  };
  // Entries are never removed, so an index stays valid for the whole test and an old request can
  // still be answered late or a second time.
  std::vector<Pending> sent;
  HomeRequestRetry::Sender Sender() {
    // The sender captures this object's address, so the fake must stay in place and outlive the
    // retry that holds the sender.
    return [this](HomeRequestRetry::Arrived done, std::function<void()> failed) {
      sent.push_back({std::move(done), std::move(failed)});
    };
  }
  // A request that was never sent makes at() throw, which fails the test instead of reading past
  // the end.
  void Fail(size_t i) { sent.at(i).failed(); }
  void Answer(size_t i, size_t records) {
    BaseAsset_HomeList list(records);
    sent.at(i).done(list);
  }
};

class HomeRequestRetryTest : public ::testing::Test {
 protected:
  ShellStack s;
  FakeHome home;
  // Declared after the fake and the stack, so it is destroyed before both of them.
  HomeRequestRetry retry{home.Sender()};
  std::vector<size_t> arrived;
  void Start(HomeRequestRetry::Notice notice = HomeRequestRetry::Notice::Shown) {
    // One entry for each delivery, so records delivered twice would show as a second entry.
    retry.Start(*s.manager, [this](const BaseAsset_HomeList& records) { arrived.push_back(records.size()); }, notice);
  }
};

TEST_F(HomeRequestRetryTest, AFailedRequestShowsANoticeAndAsksAgainWithADoublingBackOffUntilTheRecordsArrive) {
  LogCapture log;
  Start();
  ASSERT_EQ(home.sent.size(), 1u);
  EXPECT_FALSE(retry.NoticeShown()) << "nothing to tell while the first request runs";
  home.Fail(0);
  ASSERT_TRUE(retry.NoticeShown());
  Text* text = retry.NoticeNode()->FindChild("Text")->GetComponent<Text>();
  EXPECT_EQ(text->text, HomeRequestRetry::kNotice);
  EXPECT_GE(text->fontSize, 28);
  EXPECT_EQ(retry.NoticeNode()->Parent(), &s.manager->GetNode()) << "on the glasses, over the pages";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "asking again in 2 s"));

  // The steps add up: after 1.9 s the 2 s wait is still running, and 0.2 s more brings it to 2.1
  // s, when the second request must be out.
  struct Step {
    float seconds;
    size_t sent;
  } steps[] = {{1.9f, 1}, {0.2f, 2}};
  for (const Step& step : steps) {
    s.Run(step.seconds);
    EXPECT_EQ(home.sent.size(), step.sent) << "after " << step.seconds << " s";
  }
  home.Fail(1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "asking again in 4 s"));
  // The second failure doubles the wait from 2 to 4 s, checked again 0.1 s before and 0.1 s after
  // its end.
  s.Run(3.9f);
  EXPECT_EQ(home.sent.size(), 2u);
  s.Run(0.2f);
  ASSERT_EQ(home.sent.size(), 3u);
  EXPECT_TRUE(retry.NoticeShown()) << "the notice stays while the portal waits";
  home.Answer(2, 5);
  EXPECT_EQ(arrived, std::vector<size_t>{5});
  EXPECT_FALSE(retry.NoticeShown());
  EXPECT_FALSE(retry.Waiting());
  // Far longer than the 8 s another doubling would give, so a retry left pending would have fired
  // by now.
  s.Run(60);
  EXPECT_EQ(home.sent.size(), 3u) << "no more requests once the records arrived";
}

TEST_F(HomeRequestRetryTest, ARoundForAHomePageThatAlreadyShowsRecordsAsksAgainWithoutANotice) {
  Start();
  home.Fail(0);
  ASSERT_TRUE(retry.NoticeShown());
  Start(HomeRequestRetry::Notice::Quiet);  // a later login: the home page shows records
  EXPECT_FALSE(retry.NoticeShown()) << "the earlier round's notice goes";
  home.Fail(1);
  EXPECT_FALSE(retry.NoticeShown());
  s.Run(2.1f);
  // Requests 0 and 1 are the two rounds' first ones and 2 is the retry. A retry left over from the
  // first round would come due in the same 2.1 s and make it 4.
  ASSERT_EQ(home.sent.size(), 3u) << "asked again all the same";
  home.Answer(2, 4);
  EXPECT_EQ(arrived, std::vector<size_t>{4});
}

TEST_F(HomeRequestRetryTest, TheBackOffStopsGrowingAtItsLongestWait) {
  retry.firstDelay = 1;
  // Not a power of two times the first delay, so the cap itself is tested: 4 would double to 8 but
  // is held at 5.
  retry.maxDelay = 5;
  Start();
  // Waits of 1, 2, 4, then 5, 5: each failure is answered at once.
  const float waits[] = {1, 2, 4, 5, 5};
  for (size_t i = 0; i < std::size(waits); ++i) {
    // For i = 2 the third request fails, 3 are sent after 3.9 s and 4 after 4.1 s. The extra 0.1 s
    // does not add up over the rounds, because the next wait starts only with the next failure.
    home.Fail(i);
    s.Run(waits[i] - 0.1f);
    EXPECT_EQ(home.sent.size(), i + 1) << "wait " << i;
    s.Run(0.2f);
    EXPECT_EQ(home.sent.size(), i + 2) << "wait " << i;
  }
}

TEST_F(HomeRequestRetryTest, ANewLoginReplacesTheRoundBefore_ItsLateAnswersAndRetriesDoNothing) {
  Start();
  home.Fail(0);  // a retry of the first round is pending
  Start();       // the next login
  ASSERT_EQ(home.sent.size(), 2u);
  // Index 1 is the second round's request; index 0 belongs to the round it replaced.
  home.Answer(0 + 1, 3);
  EXPECT_EQ(arrived, std::vector<size_t>{3});
  EXPECT_FALSE(retry.NoticeShown());
  s.Run(10);
  EXPECT_EQ(home.sent.size(), 2u) << "the first round's retry was dropped";
  home.Fail(0);  // a late failure of the first round (already answered once) is ignored
  EXPECT_FALSE(retry.NoticeShown());
}

}  // namespace
}  // namespace mirel::testing
