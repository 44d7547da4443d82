// The watch records and resume points across two real starts of the portal on one data folder:
// a deleted resume point stays deleted, and watch records that could not be sent in the first
// run reach the server, once and in order, after the login of the second.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "PortalServerFixture.h"
#include "app/PortalApp.h"
#include "core/GameManager.h"
#include "services/DataHandler_Record.h"
#include "services/UserRecordCtrl.h"
#include "services/WatchRecordOutbox.h"

namespace mirel {
namespace {

class PortalRecordsTest : public PortalServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  void FailWatchRecords(bool fail) {
    const std::string path = "/api/portal/v1/watchRecord/addWathRecord";
    auto res = fail ? Client().Post("/test/faults", R"({"path":")" + path + R"(","fault":"500","delayMs":0})",
                                    "application/json")
                    : Client().Delete("/test/faults");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
  // The films in the server's watch history, in the order their records arrived.
  std::vector<std::string> ServerHistory() {
    std::vector<std::string> ids;
    for (const auto& row : Context().Data().Query("SELECT watch_id, progress FROM watch_records ORDER BY id"))
      ids.push_back(row.Text(0) + ":" + row.Text(1));
    return ids;
  }
  // Counts the watch records the server is sent from now on.
  void CountWatchRecords() {
    Application().Http().set_logger([this](const httplib::Request& req, const httplib::Response&) {
      if (req.path == "/api/portal/v1/watchRecord/addWathRecord") ++sent_;
    });
  }
  std::atomic<int> sent_{0};
  static bool LoggedIn() { return GameManager::Instance && GameManager::Instance->IsLogined(); }
};

TEST_F(PortalRecordsTest, ResumePointsAndUnsentWatchRecordsOutliveARestart) {
  DataFolder folder = PortalFolder();
  {
    Engine engine;
    PortalApp app(engine, folder, Options());
    ASSERT_TRUE(StepUntil(engine, LoggedIn));
    UserRecordCtrl::SetFilmRecord("1", 0, "第1集", 0.5f);
    UserRecordCtrl::SetFilmRecord("2", 3, "第4集", 0.25f);
    UserRecordCtrl::DeleteRecord("1");

    FailWatchRecords(true);
    DataHandler_Record::AddWathRecord("13", 2, "35%", 1);
    ASSERT_TRUE(StepUntil(engine, [] { return !WatchRecordOutbox::Sending(); }));
    DataHandler_Record::AddWathRecord("14", 1, "80%", 1);
    ASSERT_TRUE(StepUntil(engine, [] { return !WatchRecordOutbox::Sending(); }));
    EXPECT_EQ(WatchRecordOutbox::Waiting(), 2u);
  }
  EXPECT_TRUE(ServerHistory().empty());
  FailWatchRecords(false);
  CountWatchRecords();

  Engine engine;
  PortalApp app(engine, folder, Options());
  ASSERT_TRUE(StepUntil(engine, [] { return LoggedIn() && WatchRecordOutbox::Waiting() == 0 && !WatchRecordOutbox::Sending(); }));
  EXPECT_EQ(ServerHistory(), (std::vector<std::string>{"13:35%", "14:80%"}));
  EXPECT_EQ(UserRecordCtrl::GetRecordById("1"), nullptr) << "the deleted resume point stays deleted";
  ASSERT_NE(UserRecordCtrl::GetRecordById("2"), nullptr);
  EXPECT_EQ(UserRecordCtrl::GetRecordById("2")->contentIndex, 3);
  // Each was sent once.
  StepUntil(engine, [] { return false; }, 1);
  EXPECT_EQ(sent_.load(), 2);
}

}  // namespace
}  // namespace mirel
