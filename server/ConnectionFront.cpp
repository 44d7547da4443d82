#include "server/ConnectionFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "server/Envelope.h"
#include "server/LogText.h"
#include "server/ReplyCache.h"

namespace mirel {

using Clock = std::chrono::steady_clock;

struct FrontServer::Connection {
  enum class State { Idle, Reading, Busy };
  enum class Framing { None, Length, Chunked };
  enum class Chunk { Size, Data, Trailer };

  int fd = -1;
  int group = 0;   // the worker group that serves it
  int epoll = -1;  // that group's epoll set
  bool closed = false;
  bool owned = false;  // a worker is reading or serving it (guarded by its slot's mutex)
  State state = State::Idle;
  Clock::time_point deadline;
  size_t served = 0;
  bool peerDone = false;  // the peer sent FIN; serve what is whole, then close
  std::string remoteIp, localIp;
  int remotePort = 0, localPort = 0;

  ReplyCache::Ticket ticket;  // of the request in `request`, when its reply may be kept
  std::string buffer;   // bytes received and not yet served
  std::string request;  // the whole request handed to the routes, re-framed when needed

  // Parse state of the request at the front of `buffer`.
  size_t scanFrom = 0;   // where to look for the end of the headers next
  size_t headerEnd = 0;  // 0 until the blank line has arrived; else the offset after it
  Framing framing = Framing::None;
  size_t bodyLength = 0;
  bool expectContinue = false;
  std::string head;  // request line and headers to pass on (without the blank line)
  Chunk chunk = Chunk::Size;
  size_t chunkPos = 0;   // offset in `buffer` of the next chunk element
  size_t chunkNeed = 0;  // bytes of the current chunk's data
  std::string chunkBody;

  void ResetParse() {
    scanFrom = headerEnd = bodyLength = chunkPos = chunkNeed = 0;
    framing = Framing::None;
    expectContinue = false;
    head.clear();
    chunk = Chunk::Size;
    chunkBody.clear();
  }
};

namespace {

// The library's own task queue only hands each accepted socket to the front: that is quick, so
// it runs on the accept thread itself.
class InlineQueue : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    default: return "Error";
  }
}

std::string LowerTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

void Address(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, text, sizeof(text));
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof(text));
    port = ntohs(a->sin6_port);
  }
  ip = text;
}

// Sends all of `data`, waiting for room up to `timeoutMs` each time the socket is full.
bool SendAll(int fd, const char* data, size_t size, int timeoutMs) {
  while (size > 0) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int ready = ::poll(&p, 1, timeoutMs);
      if (ready > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL))) continue;
      if (ready < 0 && errno == EINTR) continue;
    }
    return false;
  }
  return true;
}

// One request as the library's routing sees it: reads come from the request the front has
// gathered, writes go to the client's socket.
class FrontStream : public httplib::Stream {
 public:
  FrontStream(const FrontServer::Connection& conn, const std::string& request, int writeTimeoutMs)
      : conn_(conn), request_(request), writeTimeoutMs_(writeTimeoutMs) {}

  bool is_readable() const override { return pos_ < request_.size(); }
  bool is_writable() const override { return !failed_; }
  ssize_t read(char* ptr, size_t size) override {
    size_t n = std::min(size, request_.size() - pos_);
    std::memcpy(ptr, request_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (failed_) return -1;
    if (capture_) {
      if (capture_->size() + size <= ReplyCache::kMaxReplyBytes) {
        capture_->append(ptr, size);
        return static_cast<ssize_t>(size);
      }
      // Too large to keep: what was held goes out, and the rest as it comes.
      overflowed_ = true;
      if (!SendAll(conn_.fd, capture_->data(), capture_->size(), writeTimeoutMs_)) failed_ = true;
      capture_->clear();
      capture_ = nullptr;
      if (failed_) return -1;
    }
    if (!SendAll(conn_.fd, ptr, size, writeTimeoutMs_)) {
      failed_ = true;
      return -1;
    }
    return static_cast<ssize_t>(size);
  }
  // Holds the reply instead of sending it, so that it can be kept (see ReplyCache); a reply too
  // large to keep goes out as it comes, and Overflowed() says so.
  void Capture(std::string* into) { capture_ = into; }
  bool Overflowed() const { return overflowed_; }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = conn_.remoteIp;
    port = conn_.remotePort;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = conn_.localIp;
    port = conn_.localPort;
  }
  socket_t socket() const override { return conn_.fd; }
  bool Failed() const { return failed_; }

 private:
  const FrontServer::Connection& conn_;
  const std::string& request_;
  int writeTimeoutMs_;
  size_t pos_ = 0;
  bool failed_ = false;
  std::string* capture_ = nullptr;
  bool overflowed_ = false;
};

struct ParseResult {
  enum Kind { Incomplete, Complete, Refused } kind = Incomplete;
  int status = 0;
  const char* reason = "";
};

ParseResult Refusal(int status, const char* reason) { return {ParseResult::Refused, status, reason}; }

// Reads the headers once the blank line has arrived: the framing of the body and whether the
// client waits for "100 Continue".
ParseResult ParseHead(FrontServer::Connection& c, const FrontLimits& limits) {
  std::string_view block(c.buffer.data(), c.headerEnd - 2);  // up to and with the last header's CRLF
  bool haveLength = false;
  bool chunked = false;
  std::string kept;
  kept.reserve(block.size());
  size_t lineStart = 0;
  bool first = true;
  bool rewrite = false;
  while (lineStart < block.size()) {
    size_t lineEnd = block.find("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = block.size();
    std::string_view line = block.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 2;
    if (first) {
      first = false;
      kept.append(line).append("\r\n");
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refusal(400, "malformed header line");
    std::string_view name = line.substr(0, colon);
    if (name.back() == ' ' || name.back() == '\t') return Refusal(400, "space before a header's colon");
    std::string lowerName = LowerTrimmed(name);
    std::string value = LowerTrimmed(line.substr(colon + 1));
    if (lowerName == "content-length") {
      if (!AllDigits(value) || value.size() > 18) return Refusal(400, "invalid Content-Length");
      size_t length = std::stoull(value);
      if (haveLength && length != c.bodyLength) return Refusal(400, "conflicting Content-Length headers");
      haveLength = true;
      c.bodyLength = length;
    } else if (lowerName == "transfer-encoding") {
      if (value != "chunked" || chunked) return Refusal(501, "unsupported transfer coding");
      chunked = true;
      rewrite = true;
      continue;  // the body is passed on with a Content-Length instead
    } else if (lowerName == "expect") {
      if (value != "100-continue") return Refusal(400, "unsupported expectation");
      c.expectContinue = true;
      rewrite = true;
      continue;  // answered here, once the body may come
    }
    kept.append(line).append("\r\n");
  }
  if (chunked && haveLength) return Refusal(400, "both chunked framing and Content-Length");
  if (haveLength && c.bodyLength > limits.maxBodyBytes) return Refusal(413, "request body too large");
  c.framing = chunked ? FrontServer::Connection::Framing::Chunked
                      : haveLength ? FrontServer::Connection::Framing::Length : FrontServer::Connection::Framing::None;
  c.chunkPos = c.headerEnd;
  if (rewrite) c.head = std::move(kept);
  return {};
}

// Advances the chunked body as far as the received bytes allow.
ParseResult ParseChunks(FrontServer::Connection& c, const FrontLimits& limits) {
  using Chunk = FrontServer::Connection::Chunk;
  constexpr size_t kMaxChunkLine = 1024;
  for (;;) {
    if (c.chunk == Chunk::Size || c.chunk == Chunk::Trailer) {
      size_t end = c.buffer.find("\r\n", c.chunkPos);
      if (end == std::string::npos) {
        if (c.buffer.size() - c.chunkPos > kMaxChunkLine) return Refusal(400, "chunk line too long");
        return {};
      }
      std::string_view line(c.buffer.data() + c.chunkPos, end - c.chunkPos);
      c.chunkPos = end + 2;
      if (c.chunk == Chunk::Trailer) {
        if (line.empty()) return {ParseResult::Complete};
        if (c.chunkPos - c.headerEnd > c.chunkBody.size() + limits.maxHeaderBytes + 64 * kMaxChunkLine)
          return Refusal(431, "trailers too long");
        continue;  // trailers are dropped
      }
      line = line.substr(0, line.find(';'));  // chunk extensions are ignored
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (line.empty() || line.size() > 8) return Refusal(400, "invalid chunk size");
      size_t size = 0;
      for (char ch : line) {
        int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (digit < 0) return Refusal(400, "invalid chunk size");
        size = size * 16 + static_cast<size_t>(digit);
      }
      if (size == 0) {
        c.chunk = Chunk::Trailer;
        continue;
      }
      if (c.chunkBody.size() + size > limits.maxBodyBytes) return Refusal(413, "request body too large");
      c.chunkNeed = size;
      c.chunk = Chunk::Data;
    }
    if (c.buffer.size() - c.chunkPos < c.chunkNeed + 2) return {};
    if (c.buffer.compare(c.chunkPos + c.chunkNeed, 2, "\r\n") != 0) return Refusal(400, "chunk not followed by CRLF");
    c.chunkBody.append(c.buffer, c.chunkPos, c.chunkNeed);
    c.chunkPos += c.chunkNeed + 2;
    c.chunk = Chunk::Size;
  }
}

// Whether the buffer holds a whole request; when it does, moves it into `c.request`.
ParseResult TryComplete(FrontServer::Connection& c, const FrontLimits& limits) {
  using Framing = FrontServer::Connection::Framing;
  if (c.headerEnd == 0) {
    // Blank lines before a request line are allowed and skipped.
    size_t skip = 0;
    while (skip + 1 < c.buffer.size() && c.buffer[skip] == '\r' && c.buffer[skip + 1] == '\n') skip += 2;
    if (skip > 0) c.buffer.erase(0, skip);
    size_t end = c.buffer.find("\r\n\r\n", c.scanFrom);
    if (end == std::string::npos) {
      if (c.buffer.size() > limits.maxHeaderBytes) return Refusal(431, "request headers too large");
      c.scanFrom = c.buffer.size() > 3 ? c.buffer.size() - 3 : 0;
      return {};
    }
    if (end + 4 > limits.maxHeaderBytes) return Refusal(431, "request headers too large");
    c.headerEnd = end + 4;
    ParseResult head = ParseHead(c, limits);
    if (head.kind == ParseResult::Refused) return head;
  }
  size_t consumed = 0;
  if (c.framing == Framing::Chunked) {
    ParseResult body = ParseChunks(c, limits);
    if (body.kind != ParseResult::Complete) return body;
    consumed = c.chunkPos;
    c.request = c.head;
    c.request.append("Content-Length: ").append(std::to_string(c.chunkBody.size())).append("\r\n\r\n");
    c.request.append(c.chunkBody);
  } else {
    size_t length = c.framing == Framing::Length ? c.bodyLength : 0;
    if (c.buffer.size() - c.headerEnd < length) return {};
    consumed = c.headerEnd + length;
    if (c.head.empty()) {
      c.request.assign(c.buffer, 0, consumed);
    } else {
      c.request = c.head;
      c.request.append("\r\n").append(c.buffer, c.headerEnd, length);
    }
  }
  c.buffer.erase(0, consumed);
  c.ResetParse();
  return {ParseResult::Complete};
}

}  // namespace

FrontServer::FrontServer(FrontLimits limits) : limits_(limits) {
  new_task_queue = [] { return new InlineQueue; };
}

FrontServer::~FrontServer() { StopFront(); }

void FrontServer::EnsureStarted() {
  std::call_once(started_, [this] {
    // Workers form groups of about eight, each group waiting on an epoll set of its own and
    // each connection belonging to one set: fewer threads meet on one set's lock as they give
    // connections back, and a wake-up stays within a few threads.
    const int workers = std::max(1, limits_.workers);
    const int groups = std::clamp(workers / 8, 1, 8);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int g = 0; g < groups; ++g) {
      const int set = ::epoll_create1(EPOLL_CLOEXEC);
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.fd = wake_;
      ::epoll_ctl(set, EPOLL_CTL_ADD, wake_, &ev);
      epolls_.push_back(set);
    }
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this, set = epolls_[i % groups]] { WorkerLoop(set); });
    deadlines_ = std::thread([this] { DeadlineLoop(); });
  });
}

bool FrontServer::process_and_close_socket(socket_t sock) {
  EnsureStarted();
  if (stopping_ || open_.load() >= limits_.maxConnections) {
    ::close(sock);
    return false;
  }
  int flags = ::fcntl(sock, F_GETFL, 0);
  ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  auto conn = std::make_shared<Connection>();
  conn->fd = sock;
  sockaddr_storage addr{};
  socklen_t len = sizeof(addr);
  if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Address(addr, conn->remoteIp, conn->remotePort);
  len = sizeof(addr);
  if (::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Address(addr, conn->localIp, conn->localPort);
  conn->deadline = Clock::now() + std::chrono::seconds(limits_.idleSeconds);
  Slot& slot = SlotOf(sock);
  std::lock_guard lock(slot.mutex);
  slot.connections[sock] = conn;
  ++open_;
  conn->group = static_cast<int>(nextGroup_.fetch_add(1, std::memory_order_relaxed) % epolls_.size());
  conn->epoll = epolls_[static_cast<size_t>(conn->group)];
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  ev.data.fd = sock;
  ::epoll_ctl(conn->epoll, EPOLL_CTL_ADD, sock, &ev);
  return true;
}

void FrontServer::WorkerLoop(int set) {
  // A worker takes several ready connections per wake-up: requests answered from kept replies
  // are served one after another on this thread. Before anything that may take long (routing,
  // a refusal to a slow reader), the connections not yet looked at go back to the epoll set for
  // the other workers.
  constexpr int kBatch = 16;
  epoll_event events[kBatch];
  std::vector<std::shared_ptr<Connection>> batch;
  batch.reserve(kBatch);
  while (!stopping_) {
    int n = ::epoll_wait(set, events, kBatch, 1000);
    if (n <= 0 || stopping_) continue;
    batch.clear();
    for (int i = 0; i < n; ++i) {
      // The wake-up descriptor stays readable once Stop wrote to it, so every worker sees it.
      if (events[i].data.fd == wake_) continue;
      Slot& slot = SlotOf(events[i].data.fd);
      std::lock_guard lock(slot.mutex);
      auto it = slot.connections.find(events[i].data.fd);
      if (it == slot.connections.end() || it->second->closed) continue;
      it->second->owned = true;
      batch.push_back(it->second);
    }
    size_t next = 0;
    auto handOff = [&] {
      for (size_t j = next; j < batch.size(); ++j) Rearm(batch[j]);
      next = batch.size();
    };
    while (next < batch.size()) {
      std::shared_ptr<Connection> conn = std::move(batch[next++]);
      OnReadable(conn, handOff);
    }
  }
}

void FrontServer::DeadlineLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    stopped_.wait_for(lock, std::chrono::milliseconds(100));
    if (stopping_) break;
    lock.unlock();
    SweepDeadlines();
    lock.lock();
  }
}

void FrontServer::OnReadable(const std::shared_ptr<Connection>& conn, const std::function<void()>& handOff) {
  // Never hold more than a request may be, plus the chunk framing around it.
  const size_t cap = limits_.maxHeaderBytes + 2 * limits_.maxBodyBytes + 65536;
  char chunk[65536];
  for (;;) {
    ssize_t n = ::recv(conn->fd, chunk, sizeof(chunk), 0);
    if (n > 0) {
      if (conn->state == Connection::State::Idle) {
        conn->state = Connection::State::Reading;
        conn->deadline = Clock::now() + std::chrono::seconds(limits_.requestSeconds);
      }
      conn->buffer.append(chunk, static_cast<size_t>(n));
      if (conn->buffer.size() > cap) break;
      // A short read took all there was: the epoll set tells when more comes.
      if (static_cast<size_t>(n) < sizeof(chunk)) break;
      continue;
    }
    if (n == 0) {
      conn->peerDone = true;
      break;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return Close(conn);
  }
  const bool expectedContinue = conn->expectContinue;
  ParseResult parsed = TryComplete(*conn, limits_);
  // Whole requests answered from kept replies, one after another (pipelined ones too).
  while (parsed.kind == ParseResult::Complete) {
    conn->state = Connection::State::Busy;
    switch (AnswerKept(conn, handOff)) {
      case Kept::Failed: return Close(conn);
      case Kept::NotKept: handOff(); return Serve(conn);
      case Kept::Answered: break;
    }
    if (conn->peerDone && conn->buffer.empty()) return Close(conn);
    parsed = TryComplete(*conn, limits_);
    if (parsed.kind == ParseResult::Incomplete) {
      const bool partial = !conn->buffer.empty();
      conn->state = partial ? Connection::State::Reading : Connection::State::Idle;
      conn->deadline = Clock::now() + std::chrono::seconds(partial ? limits_.requestSeconds : limits_.idleSeconds);
    }
  }
  if (parsed.kind == ParseResult::Refused) {
    handOff();
    return Refuse(conn, parsed.status, parsed.reason);
  }
  if (conn->peerDone) return Close(conn);
  // Only a body of tiny chunks with long extensions gets here: its framing alone is too large.
  if (conn->buffer.size() > cap) {
    handOff();
    return Refuse(conn, 413, "request body too large");
  }
  if (conn->expectContinue && !expectedContinue) {
    static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
    handOff();
    SendAll(conn->fd, kContinue, sizeof(kContinue) - 1, 1000);
  }
  Rearm(conn);
}

FrontServer::Kept FrontServer::AnswerKept(const std::shared_ptr<Connection>& conn, const std::function<void()>& handOff) {
  if (!cache_ || stopping_ || conn->peerDone || conn->served + 1 >= limits_.maxRequestsPerConnection) return Kept::NotKept;
  ReplyCache::Ticket ticket;
  auto kept = cache_->Find(conn->request, ticket);
  if (!kept) {
    conn->ticket = std::move(ticket);  // the routing keeps what it answers
    return Kept::NotKept;
  }
  ++conn->served;
  conn->request.clear();
  const std::string& bytes = ReplyCache::Bytes(*kept, ticket);
  // Sent at once when the socket has room (it nearly always has); a client that reads slowly
  // holds this worker only after the others' connections went back.
  ssize_t sent = ::send(conn->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Kept::Failed;
  size_t done = sent > 0 ? static_cast<size_t>(sent) : 0;
  if (done < bytes.size()) {
    handOff();
    if (!SendAll(conn->fd, bytes.data() + done, bytes.size() - done, limits_.writeSeconds * 1000)) return Kept::Failed;
  }
  return Kept::Answered;
}

void FrontServer::Serve(std::shared_ptr<Connection> conn) {
  // A client address gets all of a group's workers but an eighth (at least one): the share is
  // counted per group, since a group's connections are served by its own workers only.
  const int workers = std::max(1, limits_.workers);
  const int groups = static_cast<int>(epolls_.size());
  const int inGroup = workers / groups + (conn->group < workers % groups ? 1 : 0);
  const int perClient = std::max(1, inGroup - std::max(1, inGroup / 8));
  const std::string address = conn->remoteIp + "\n" + std::to_string(conn->group);
  while (conn) {
    {
      std::lock_guard lock(mutex_);
      Share& share = shares_[address];
      if (share.busy >= perClient) {
        share.waiting.push_back(std::move(conn));  // stays owned: no deadline, no other worker
        return;
      }
      ++share.busy;
    }
    ServeHeld(conn);
    conn.reset();
    std::lock_guard lock(mutex_);
    auto it = shares_.find(address);
    --it->second.busy;
    if (!it->second.waiting.empty()) {
      conn = std::move(it->second.waiting.front());
      it->second.waiting.erase(it->second.waiting.begin());
    } else if (it->second.busy == 0) {
      shares_.erase(it);
    }
  }
}

void FrontServer::ServeHeld(const std::shared_ptr<Connection>& conn) {
  const int writeMs = limits_.writeSeconds * 1000;
  static const std::function<void()> nothingToHandOff = [] {};
  for (;;) {
    const bool closeAfter = stopping_ || conn->peerDone || ++conn->served >= limits_.maxRequestsPerConnection;
    bool closedByRequest = false;
    bool ok = false;
    ReplyCache::Ticket ticket = std::move(conn->ticket);
    conn->ticket = {};
    const bool keep = ticket.keep && !closeAfter;
    std::string reply;
    FrontStream stream(*conn, conn->request, writeMs);
    if (keep) {
      stream.Capture(&reply);
      ReplyCache::TakeUserRead();
    }
    try {
      ok = process_request(stream, closeAfter, closedByRequest, nullptr);
    } catch (const std::exception& e) {
      Log::Error("server: request failed outside its route: {}", e.what());
    }
    conn->request.clear();
    if (keep && !stream.Failed() && !stream.Overflowed()) {
      reply = cache_->Keep(ticket, std::move(reply), ReplyCache::TakeUserRead());
      if (!SendAll(conn->fd, reply.data(), reply.size(), writeMs)) return Close(conn);
    }
    if (!ok || closedByRequest || closeAfter || stream.Failed()) return Close(conn);
    // A pipelined request may be here already.
    ParseResult parsed = TryComplete(*conn, limits_);
    if (parsed.kind == ParseResult::Refused) return Refuse(conn, parsed.status, parsed.reason);
    while (parsed.kind == ParseResult::Complete) {
      Kept answered = AnswerKept(conn, nothingToHandOff);
      if (answered == Kept::Failed) return Close(conn);
      if (answered == Kept::NotKept) break;
      if (conn->peerDone && conn->buffer.empty()) return Close(conn);
      parsed = TryComplete(*conn, limits_);
      if (parsed.kind == ParseResult::Refused) return Refuse(conn, parsed.status, parsed.reason);
    }
    if (parsed.kind == ParseResult::Complete) continue;
    const bool partial = !conn->buffer.empty();
    conn->state = partial ? Connection::State::Reading : Connection::State::Idle;
    conn->deadline = Clock::now() + std::chrono::seconds(partial ? limits_.requestSeconds : limits_.idleSeconds);
    return Rearm(conn);
  }
}

void FrontServer::Rearm(const std::shared_ptr<Connection>& conn) {
  std::lock_guard lock(SlotOf(conn->fd).mutex);
  conn->owned = false;
  if (conn->closed) return;
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  ev.data.fd = conn->fd;
  ::epoll_ctl(conn->epoll, EPOLL_CTL_MOD, conn->fd, &ev);
}

void FrontServer::Close(const std::shared_ptr<Connection>& conn) {
  Slot& slot = SlotOf(conn->fd);
  std::lock_guard lock(slot.mutex);
  if (conn->closed) return;
  conn->closed = true;
  auto it = slot.connections.find(conn->fd);
  if (it != slot.connections.end() && it->second == conn) {
    slot.connections.erase(it);
    --open_;
  }
  ::epoll_ctl(conn->epoll, EPOLL_CTL_DEL, conn->fd, nullptr);
  ::shutdown(conn->fd, SHUT_RDWR);
  ::close(conn->fd);
}

void FrontServer::Refuse(const std::shared_ptr<Connection>& conn, int status, const char* reason) {
  Log::Info("refused a request from {} ({}): {}", LogText(conn->remoteIp), status, reason);
  const std::string body = envelope::PortalRefusal(RefusalCode::BadRequest, reason).dump();
  const std::string reply = "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
                            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
  SendAll(conn->fd, reply.data(), reply.size(), 1000);
  Close(conn);
}

void FrontServer::SweepDeadlines() {
  const auto now = Clock::now();
  std::vector<std::shared_ptr<Connection>> idle, late;
  for (Slot& slot : slots_) {
    std::lock_guard lock(slot.mutex);
    for (auto& [fd, conn] : slot.connections) {
      if (conn->owned || now < conn->deadline) continue;
      conn->owned = true;  // the sweep answers and closes it; no worker takes it meanwhile
      (conn->state == Connection::State::Reading ? late : idle).push_back(conn);
    }
  }
  for (auto& conn : idle) Close(conn);
  for (auto& conn : late) Refuse(conn, 408, "request not received in time");
}

void FrontServer::StopFront() {
  if (epolls_.empty() || stopping_.exchange(true)) return;
  {
    std::lock_guard lock(mutex_);
    stopped_.notify_all();
  }
  uint64_t one = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wake_, &one, sizeof(one));
  for (auto& worker : workers_) worker.join();
  if (deadlines_.joinable()) deadlines_.join();
  std::vector<std::shared_ptr<Connection>> rest;
  for (Slot& slot : slots_) {
    std::lock_guard lock(slot.mutex);
    for (auto& [fd, conn] : slot.connections) rest.push_back(conn);
  }
  for (auto& conn : rest) Close(conn);
  ::close(wake_);
  for (int set : epolls_) ::close(set);
}

size_t FrontServer::OpenConnections() { return open_.load(); }

}  // namespace mirel
