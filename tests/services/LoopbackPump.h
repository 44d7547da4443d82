#pragma once
// Helpers of the tests that run the portal's services against the reference server on loopback:
// pumping a transport until nothing is in flight (bounded in real seconds, so a loaded machine
// only makes it slower), and telling the server's test fault endpoint to fail a path.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>

#include "platform/http/HttpTransport.h"

namespace mirel {

inline void PumpUntilIdle(HttpTransport& transport, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (transport.Pending() > 0 && std::chrono::steady_clock::now() < end) {
    transport.Wait(std::chrono::milliseconds(20));
    transport.Pump();
  }
  transport.Pump();
}

// `fault` as the fault endpoint names it ("malformed", "drop", "500", ...).
inline void AddFault(httplib::Client& server, const std::string& path, const std::string& fault) {
  auto res = server.Post("/test/faults", R"({"path":")" + path + R"(","fault":")" + fault + R"("})", "application/json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
}

}  // namespace mirel
