#pragma once
// The HTTP server with a front that multiplexes connections. The library serves one connection
// per worker thread for the whole life of the connection, so idle keep-alive connections and
// clients that send slowly would each hold a worker. Here the workers share one epoll set of
// every connection: a worker takes a connection only when bytes have arrived, reads what is there
// without blocking and gives the connection back at once unless a whole request (headers and
// body) is there; then it runs the library's routing on it, writes the reply and gives the
// connection back. A further thread enforces the deadlines. So:
//   - an idle keep-alive connection costs a file descriptor, not a worker, and is closed after
//     `idleSeconds` of silence;
//   - a request must arrive whole within `requestSeconds` of its first byte (else 408 and close);
//   - every body, whether framed by Content-Length or chunked, is limited to `maxBodyBytes`
//     (413 and close before more is read); a chunked body reaches the routes re-framed with a
//     Content-Length;
//   - requests that carry both framings, or several lengths, are refused (400) rather than
//     guessed at;
//   - one client address is served by at most all workers but a reserve (an eighth, at least
//     one, in each group of workers), so clients that read their replies slowly cannot hold
//     every worker; its further whole requests wait until one of its own ends;
//   - replies kept by a ReplyCache are sent without routing, several ready connections per
//     wake-up of a worker (workers form groups of about eight, each with an epoll set of its
//     own; each connection belongs to one group).
// Routes are registered exactly as on httplib::Server (Get, Post, ...).

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mirel {

class ReplyCache;

struct FrontLimits {
  int workers = 32;
  int idleSeconds = 3;
  int requestSeconds = 10;
  int writeSeconds = 10;
  size_t maxBodyBytes = 1024 * 1024;
  size_t maxHeaderBytes = 32 * 1024;
  size_t maxRequestsPerConnection = 100;
  size_t maxConnections = 4096;
};

class FrontServer : public httplib::Server {
 public:
  explicit FrontServer(FrontLimits limits);
  ~FrontServer() override;

  // Stops the front: closes every connection after the requests being served have been answered.
  // Call after stop() once the listening loop has returned (App::Stop does).
  void StopFront();

  // Connections open right now (for tests and benchmarks).
  size_t OpenConnections();
  // Answers requests from the replies kept there (and keeps the replies it may keep) before
  // any routing; set before the server starts. Null: every request is routed.
  void SetReplyCache(ReplyCache* cache) { cache_ = cache; }

  struct Connection;

 private:
  // Called by the library's accept loop for each new connection: the front takes it over.
  bool process_and_close_socket(socket_t sock) override;

  void EnsureStarted();
  void WorkerLoop(int set);
  void DeadlineLoop();
  // Reads what has arrived and serves what is whole; `handOff` gives the connections this
  // worker took with this one back to the others, before anything that may take long.
  void OnReadable(const std::shared_ptr<Connection>& conn, const std::function<void()>& handOff);
  enum class Kept { NotKept, Answered, Failed };
  // Answers the whole request in the connection's `request` from a kept reply, if there is one.
  Kept AnswerKept(const std::shared_ptr<Connection>& conn, const std::function<void()>& handOff);
  // Serves the connection's whole request within its address's share of the workers.
  void Serve(std::shared_ptr<Connection> conn);
  void ServeHeld(const std::shared_ptr<Connection>& conn);
  void Rearm(const std::shared_ptr<Connection>& conn);
  void Close(const std::shared_ptr<Connection>& conn);
  void SweepDeadlines();
  // Answers a request the front refuses by itself, then closes the connection.
  void Refuse(const std::shared_ptr<Connection>& conn, int status, const char* reason);

  FrontLimits limits_;
  ReplyCache* cache_ = nullptr;
  std::once_flag started_;
  std::atomic<bool> stopping_{false};
  std::vector<int> epolls_;
  // Connections are dealt to the groups in turn as they are taken, so a client's connections
  // spread evenly whatever numbers the other sockets of the process (the store's) happen to take.
  std::atomic<size_t> nextGroup_{0};
  int wake_ = -1;
  std::vector<std::thread> workers_;
  std::thread deadlines_;
  std::mutex mutex_;  // guards shares_; stopped_ waits on it
  std::condition_variable stopped_;
  // Open connections by descriptor, spread over slots so that workers taking and giving back
  // connections rarely meet on one lock. A slot's mutex also guards its connections' `owned`
  // and `closed`.
  struct Slot {
    std::mutex mutex;
    std::unordered_map<int, std::shared_ptr<Connection>> connections;
  };
  static constexpr size_t kSlots = 64;
  Slot& SlotOf(int fd) { return slots_[static_cast<size_t>(fd) % kSlots]; }
  Slot slots_[kSlots];
  std::atomic<size_t> open_{0};
  struct Share {
    int busy = 0;
    std::vector<std::shared_ptr<Connection>> waiting;  // whole requests, in arrival order
  };
  std::unordered_map<std::string, Share> shares_;  // by client address and worker group
};

}  // namespace mirel
