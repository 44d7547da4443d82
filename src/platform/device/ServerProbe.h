#pragma once
// Whether a server answers, checked on a worker thread: once a period it opens a TCP connection
// to host:port (bounded by a time-out) and closes it again. The main thread only reads the last
// answer, so asking costs nothing and never waits for the network.
//
//   ServerProbe probe("127.0.0.1", 9991);      // the first check starts at once
//   probe.Reachable();                         // the last answer (true until the first one)
//
// The desktop stands in for the phone's "internet reachable" flag with this: the portal's
// internet is its content server, so the flag turns false when the server stops answering and
// true again when it is back. Answers change only after a whole check, at most one period late.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace mirel {

class ServerProbe {
 public:
  ServerProbe(std::string host, uint16_t port, std::chrono::milliseconds period = std::chrono::seconds(1),
              std::chrono::milliseconds timeout = std::chrono::milliseconds(800));
  ~ServerProbe();  // stops the worker (within one time-out)
  ServerProbe(const ServerProbe&) = delete;
  ServerProbe& operator=(const ServerProbe&) = delete;

  // The last answer; true until the first check has finished.
  bool Reachable() const { return reachable_.load(); }
  // Checks finished so far (tests wait for a new one).
  uint64_t Checks() const { return checks_.load(); }
  const std::string& Host() const { return host_; }
  uint16_t Port() const { return port_; }

  // One check now, on the calling thread: a connection within `timeout`.
  static bool Connects(const std::string& host, uint16_t port, std::chrono::milliseconds timeout);

 private:
  void Run();

  std::string host_;
  uint16_t port_;
  std::chrono::milliseconds period_, timeout_;
  std::atomic<bool> reachable_{true};
  std::atomic<uint64_t> checks_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace mirel
