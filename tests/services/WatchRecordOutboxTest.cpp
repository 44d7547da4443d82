// The watch-record outbox on its own, with a sender whose answers the test gives: which answers
// count as the record delivered and which leave it waiting for the next try.

#include "services/WatchRecordOutbox.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/PreferenceStore.h"

namespace mirel {
namespace {

class WatchRecordOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-outbox-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real
    // folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db").store;
    ASSERT_TRUE(prefs_);
    // The sender answers nothing by itself: it keeps the body and the wrapped reply, and the test
    // calls that reply when it wants the answer to arrive. Each send adds one entry to both sent_
    // and replies_, so equal indexes belong together.
    WatchRecordOutbox::Attach(
        prefs_.get(),
        [this](const TaskOwnerPtr& owner, const std::string& body, WatchRecordOutbox::Reply reply) {
          ReplyTicket ticket(owner);
          sent_.push_back(body);
          replies_.push_back(ticket.Deliver<const std::optional<std::string>&>(std::move(reply)));
          return ticket.Handle();
        },
        [] { return std::string("7"); });
  }
  void TearDown() override {
    // Detach before the store goes: the outbox was given a raw pointer to it and a sender that
    // captures this fixture.
    WatchRecordOutbox::Attach(nullptr, {}, {});
    prefs_.reset();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::vector<std::string> sent_;
  std::vector<std::function<void(const std::optional<std::string>&)>> replies_;
};

TEST_F(WatchRecordOutboxTest, AServerErrorInTheEnvelopeKeepsTheRecord_ARefusalOfTheRecordDoesNot) {
  struct Case {
    const char* what;
    std::optional<std::string> reply;
    bool waits;  // the record stays for the next try
  };
  // Codes 0, -1 and 400 settle the record, while 500 and 503 keep it. The code may be a number or
  // a text, and a reply without a readable envelope counts like no answer at all.
  const Case cases[] = {
      {"accepted", R"({"code":"0","msg":"success","data":null})", false},
      {"accepted, number code", R"({"code":0})", false},
      {"the record refused", R"({"code":"-1","msg":"参数错误"})", false},
      {"the record refused with a 4xx-like code", R"({"code":400,"msg":"bad"})", false},
      {"server error, number code", R"({"code":500,"msg":"服务器内部错误"})", true},
      {"server error, text code", R"({"code":"503","msg":"busy"})", true},
      {"a page that is not JSON", "<html>Bad Gateway</html>", true},
      {"JSON that is no object", "[]", true},
      {"no answer", std::nullopt, true},
  };
  // The cases share one outbox. A record that waits is accepted at the end of its own round, so
  // the next case starts from zero.
  for (const Case& c : cases) {
    sent_.clear();
    replies_.clear();
    WatchRecordOutbox::Add(std::string("{\"watchId\":\"") + c.what + "\"}");
    // Add sends at once, without a Pump, so one reply is already pending.
    ASSERT_EQ(replies_.size(), 1u) << c.what;
    replies_.back()(c.reply);
    EXPECT_EQ(WatchRecordOutbox::Waiting(), c.waits ? 1u : 0u) << c.what;
    // The stored key exists only while a record waits; an emptied outbox removes it.
    EXPECT_EQ(prefs_->HasKey(WatchRecordOutbox::kOutboxKey), c.waits) << c.what;
    // The sending state must end after a failed try too, or the Pump below would not send again.
    EXPECT_FALSE(WatchRecordOutbox::Sending()) << c.what;
    if (c.waits) {  // the next pump sends it again; accepted, it is gone
      WatchRecordOutbox::Pump();
      ASSERT_EQ(replies_.size(), 2u) << c.what;
      EXPECT_EQ(sent_[1], sent_[0]) << c.what;
      replies_.back()(std::string(R"({"code":"0"})"));
      EXPECT_EQ(WatchRecordOutbox::Waiting(), 0u) << c.what;
    }
  }
}

}  // namespace
}  // namespace mirel
