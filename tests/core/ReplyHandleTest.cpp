// The owner rule of replies, kept in one place (ReplyTicket), and the handle that cancels.

#include "core/ReplyHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/log/Log.h"

namespace mirel {
namespace {

TEST(ReplyHandle, AReplyIsDeliveredOnlyWhileItsOwnerLivesAndWasNotDisabledSinceTheRequest) {
  struct Case {
    const char* name;
    void (*between)(TaskOwnerPtr& owner);  // what happens to the owner while the request is out
    bool delivered;
  };
  const Case cases[] = {
      {"the owner is still there", [](TaskOwnerPtr&) {}, true},
      {"the owner was destroyed", [](TaskOwnerPtr& o) { o.reset(); }, false},
      {"the owner was disabled (its page hidden)", [](TaskOwnerPtr& o) { o->Disable(); }, false},
      {"the owner was disabled and enabled again", [](TaskOwnerPtr& o) { o->Disable(), o->Enable(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskOwnerPtr owner = std::make_shared<TaskOwner>();
    ReplyTicket ticket(owner);
    std::string got;
    auto deliver = ticket.Deliver<const std::string&>([&](const std::string& text) { got = text; });
    ReplyHandle handle = ticket.Handle();
    EXPECT_TRUE(handle.Pending());
    c.between(owner);
    deliver("answer");
    EXPECT_EQ(got, c.delivered ? "answer" : "");
    EXPECT_FALSE(handle.Pending()) << "either way the request is over";
  }
}

TEST(ReplyHandle, AnOwnerDisabledBeforeTheRequestStillGetsItsReply) {
  // The epoch is the one the owner had when the request went out.
  TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  owner->Disable();
  ReplyTicket ticket(owner);
  int calls = 0;
  ticket.Deliver<>([&] { ++calls; })();
  EXPECT_EQ(calls, 1);
}

TEST(ReplyHandle, CancelStopsTheTransferOnceAndForgetsTheCallback) {
  TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  ReplyTicket ticket(owner);
  int stops = 0, calls = 0;
  ticket.OnCancel([&] { ++stops; });
  auto deliver = ticket.Deliver<int>([&](int) { ++calls; });
  ReplyHandle handle = ticket.Handle();
  handle.Cancel();
  handle.Cancel();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(handle.Pending());
  deliver(1);
  EXPECT_EQ(calls, 0);
}

TEST(ReplyHandle, AnsweredOrMovedHandlesDoNotCancelAndDroppingOneDoesNotCancel) {
  TaskOwnerPtr owner = std::make_shared<TaskOwner>();
  {
    ReplyTicket ticket(owner);
    int stops = 0, calls = 0;
    ticket.OnCancel([&] { ++stops; });
    auto deliver = ticket.Deliver<>([&] { ++calls; });
    { ReplyHandle dropped = ticket.Handle(); }  // fire and forget
    deliver();
    deliver();  // a second answer for the same request is not delivered again
    EXPECT_EQ(calls, 1);
    ReplyHandle late = ticket.Handle();
    late.Cancel();
    EXPECT_EQ(stops, 0) << "an answered request has nothing to stop";
  }
  {
    ReplyTicket ticket(owner);
    int stops = 0;
    ticket.OnCancel([&] { ++stops; });
    ReplyHandle first = ticket.Handle();
    ReplyHandle moved = std::move(first);
    EXPECT_TRUE(moved.Pending());
    moved.Cancel();
    EXPECT_EQ(stops, 1);
  }
  ReplyHandle empty;
  EXPECT_FALSE(empty.Pending());
  empty.Cancel();  // names nothing: no effect
  // A request sent with no callback at all is answered into nothing.
  ReplyTicket silent(owner);
  EXPECT_NO_THROW(silent.Deliver<int>(std::function<void(int)>())(1));
  EXPECT_FALSE(silent.Handle().Pending());
}

TEST(ReplyHandle, ARequestWithoutAnOwnerIsRefusedAndLogged) {
  LogCapture log;
  ReplyTicket ticket(nullptr);
  EXPECT_TRUE(ticket.Refused());
  int calls = 0;
  ticket.Deliver<>([&] { ++calls; })();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ticket.Handle().Pending());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "without an owner"));
}

}  // namespace
}  // namespace mirel
