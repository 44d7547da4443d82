#pragma once
// The reference content server in-process with the portal's real HTTP client pointed at it: a
// curl transport, a preference store in the server's temporary folder and HttpUtility. Await()
// pumps the transport until a condition holds (bounded in real seconds).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>

#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "server/ServerFixture.h"
#include "support/StepUntil.h"

namespace mirel {

class LoginServerFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ProjectConfig::RestoreDefaults();
    ProjectConfigOverrides overrides;
    overrides.server = Base();
    ASSERT_TRUE(ProjectConfig::ApplyOverrides(overrides).Ok());
    prefs_ = PreferenceStore::Open(DataDir() / "portal-preferences.db").store;
    http_ = std::make_unique<HttpUtility>(transport_, *prefs_);
  }

  void TearDown() override {
    http_.reset();
    prefs_.reset();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port()); }

  // Pumps until `done` holds or the transport has nothing left in flight; false when `done`
  // never held.
  bool Await(const std::function<bool()>& done) {
    bool empty = false;
    StepUntil(
        [&] {
          empty = transport_.Pending() == 0;
          transport_.Pump();
        },
        [&] { return empty || done(); }, kRealIoLimitSeconds, [&] { transport_.Wait(std::chrono::milliseconds(20)); });
    return done();
  }

  // Everything in flight finished (callbacks ran, or were dropped as failed).
  void Drain() { Await([] { return false; }); }

  // The SMS code the server "sent" for the last request: it writes it to its log.
  std::string CodeFromServerLog() const {
    static const std::regex pattern(R"(SMS login code for \S+: (\d{6}))");
    std::string code;
    for (const auto& line : log_.Lines()) {
      std::smatch m;
      if (std::regex_search(line.text, m, pattern)) code = m[1];
    }
    return code;
  }

  LogCapture log_;
  // The owner the requests of these tests are sent for.
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
  CurlTransport transport_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<HttpUtility> http_;
};

}  // namespace mirel
