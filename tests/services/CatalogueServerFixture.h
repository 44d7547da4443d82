#pragma once
// The reference server with test faults on, the portal's HTTP client pointed at it, and a record
// of every request the server received (method, path, body, content type), for the catalogue
// clients' tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "LoginServerFixture.h"
#include "platform/json/JsonDocument.h"

namespace mirel {

class CatalogueServerFixture : public LoginServerFixture {
 protected:
  struct Seen {
    std::string method, path, body, contentType;
    int status = 0;  // of the server's answer
  };

  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  void SetUp() override {
    LoginServerFixture::SetUp();
    RecordRequests();
  }

  // Records what the server receives (again after StartServer()).
  void RecordRequests() {
    Application().Http().set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      if (req.path.rfind("/test/", 0) == 0) return;
      std::lock_guard lock(seenMutex_);
      seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"), res.status});
    });
  }

  // What the server received since the last call, once it has logged at least `atLeast`
  // requests (the server logs a request just after answering it) or 5 s have passed.
  std::vector<Seen> TakeSeen(size_t atLeast = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      {
        std::lock_guard lock(seenMutex_);
        if (seen_.size() >= atLeast || std::chrono::steady_clock::now() > deadline) return std::exchange(seen_, {});
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Makes `path` answer with `fault` ("500", "malformed", "truncated", "delay" by `delayMs`, …)
  // until ClearFaults(), or for the next `times` requests (0: every one).
  void Fault(const std::string& path, const std::string& fault, int delayMs = 0, int times = 0) {
    std::string body = R"({"path":")" + path + R"(","fault":")" + fault + R"(","delayMs":)" + std::to_string(delayMs);
    if (times > 0) body += R"(,"times":)" + std::to_string(times);
    auto res = Client().Post("/test/faults", body + "}", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
  // How many fault rules still wait for a request (a rule with `times` goes once used up).
  size_t FaultsLeft() {
    auto res = Client().Get("/test/faults");
    if (!res || res->status != 200) return SIZE_MAX;
    const JsonDocument doc = JsonDocument::Parse(res->body);
    return doc.Ok() && doc.Root()["data"].IsArray() ? doc.Root()["data"].Size() : SIZE_MAX;
  }
  void ClearFaults() {
    auto res = Client().Delete("/test/faults");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
  }

 private:
  std::mutex seenMutex_;
  std::vector<Seen> seen_;
};

}  // namespace mirel
