#pragma once
// Test faults: with the server's test flag, a loopback-only control endpoint tells a path to fail
// in a chosen way, so that the portal's tests can show that nothing breaks.
//
//   POST   /test/faults  {"path":"/api/open/portal/v1/film/getFilmListPage","fault":"500"}
//          faults: "404", "500", "malformed" (a body that is not JSON), "truncated" (the reply's
//          JSON cut in half), "delay" (with "delayMs", at most 10000), "drop" (the connection
//          closes after the headers, before any body). "times": n limits the fault to n requests.
//          A path ending in "*" matches every path with that prefix.
//   DELETE /test/faults  removes every fault.
//   GET    /test/faults  lists the faults in force.
// Without the flag none of this exists: the control path is an unknown path like any other.

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirel {

enum class FaultKind { NotFound, ServerError, Malformed, Truncated, Delay, Drop };

struct FaultRule {
  std::string path;
  FaultKind kind = FaultKind::ServerError;
  int delayMs = 0;
  int remaining = -1;  // -1: until cleared
};

class FaultInjector {
 public:
  static constexpr int kMaxDelayMs = 10000;

  // Installs the control endpoint and the pre- and post-routing hooks on `http`.
  explicit FaultInjector(httplib::Server& http);

  void Add(FaultRule rule);
  void Clear();
  // Whether any fault is in force (kept replies are not answered then: every request is routed).
  bool Armed();
  // The rule that applies to `path` (consuming one use of it), if any.
  std::optional<FaultRule> Take(const std::string& path);

  static std::optional<FaultKind> ParseKind(const std::string& text);
  // Whether a peer address is this machine's loopback (the only peers the control path serves).
  static bool IsLoopback(const std::string& address);
  static const char* KindName(FaultKind kind);

 private:
  std::mutex mutex_;
  std::vector<FaultRule> rules_;
};

}  // namespace mirel
