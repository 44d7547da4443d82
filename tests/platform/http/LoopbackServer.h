#pragma once
// Test helpers: an HTTP server on 127.0.0.1 (cpp-httplib, ephemeral port, own thread), a gate that
// holds a handler until the test opens it, and a pump loop bounded in real seconds.

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http/HttpTransport.h"
#include "support/StepUntil.h"

namespace mirel::testing_http {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.set_keep_alive_max_count(4);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs, so wait for it (bounded) before any test
    // could end and stop the server.
    StepUntil([] {}, [&] { return server_.is_running(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  httplib::Server& Http() { return server_; }
  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Holds server handlers until Open(); Entered() tells how many are waiting or went through.
class Gate {
 public:
  void Pass() {
    std::unique_lock lock(mutex_);
    ++entered_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Entered() {
    std::lock_guard lock(mutex_);
    return entered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int entered_ = 0;
};

// Pumps until `done` holds, for at most `limitSeconds` of real time; false when it never did.
inline bool PumpUntil(HttpTransport& transport, const std::function<bool()>& done,
                      double limitSeconds = kRealIoLimitSeconds) {
  return StepUntil([&] { transport.Pump(); }, done, limitSeconds,
                   [&] { transport.Wait(std::chrono::milliseconds(20)); });
}

}  // namespace mirel::testing_http
