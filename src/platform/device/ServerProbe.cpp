/*
 * Keeps a recent yes or no about a TCP server without making the reader wait. The worker in Run()
 * calls Connects(), publishes the result through atomics, then sleeps on the condition variable
 * for a period. The mutex guards only the stop flag, which the destructor sets before it wakes and
 * joins the worker.
 */
#include "platform/device/ServerProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/log/Log.h"

namespace mirel {

ServerProbe::ServerProbe(std::string host, uint16_t port, std::chrono::milliseconds period,
                         std::chrono::milliseconds timeout)
    : host_(std::move(host)), port_(port), period_(period), timeout_(timeout) {
  worker_ = std::thread([this] { Run(); });
}

ServerProbe::~ServerProbe() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void ServerProbe::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Unlocked during the network check, so the destructor can set the flag meanwhile.
    lock.unlock();
    const bool now = Connects(host_, port_, timeout_);
    // The old value starts as true, so a failing first check is logged and a successful one is
    // not.
    if (now != reachable_.exchange(now)) {
      Log::Info("network: {}:{} {}", host_, port_, now ? "answers again" : "does not answer");
    }
    checks_.fetch_add(1);
    lock.lock();
    wake_.wait_for(lock, period_, [this] { return stop_; });
  }
}

bool ServerProbe::Connects(const std::string& host, uint16_t port, std::chrono::milliseconds timeout) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int r = connect(fd, a->ai_addr, a->ai_addrlen);
    if (r == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, static_cast<int>(timeout.count())) == 1) {
        int err = 0;
        socklen_t len = sizeof err;
        // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
    }
    close(fd);
  }
  freeaddrinfo(found);
  return ok;
}

}  // namespace mirel
