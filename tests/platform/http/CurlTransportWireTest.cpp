// What the transport puts on the wire and how it copes with servers that misbehave, seen through
// a raw socket server of the test's own (an HTTP library would reorder headers and refuse to
// send broken answers).

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "platform/http/CurlTransport.h"

namespace mirel {
namespace {

using testing_http::PumpUntil;

// Hold keeps the connection open after the reply, so the client sees silence and not an end of
// data.
enum class Ending { Close, Hold };

// Accepts connections on 127.0.0.1, records each request's head and body, writes `reply`, then
// closes the connection or holds it open until the server is destroyed.
class RawServer {
 public:
  // The address is bound with port 0, so the system chooses a free port and getsockname reads it
  // back for Url(). The socket already listens when the constructor returns, so a client can
  // connect before Serve reaches accept.
  RawServer(std::string reply, Ending ending) : reply_(std::move(reply)), ending_(ending) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listen_, 8);
    socklen_t length = sizeof(address);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket, the port and all members exist, including those declared
    // after thread_.
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    // The order matters: Serve must see stop_ and be joined before the sockets it uses are closed.
    // After the join, held_ can be read without a lock.
    stop_ = true;
    thread_.join();
    for (int fd : held_) close(fd);
    close(listen_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 20 ms, so the loops that call this get back to checking stop_ soon even when
    // no data comes.
    return poll(&p, 1, 20) > 0;
  }
  // Handles one connection at a time on the server's thread: read the request, record it, reply,
  // then close or hold.
  void Serve() {
    while (!stop_) {
      if (!Readable(listen_)) continue;
      int client = accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request = ReadRequest(client);
      {
        // Recorded before the reply goes out, so a test that has its response finds the request in
        // Requests().
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      // An empty reply sends nothing, which plays a server that never answers. MSG_NOSIGNAL turns
      // a write to a closed connection into an error instead of a SIGPIPE that would end the test
      // program.
      if (!reply_.empty()) send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      if (ending_ == Ending::Close) {
        close(client);
      } else {
        held_.push_back(client);
      }
    }
  }
  // Reads the head and as much body as Content-Length announces (bounded by stop_).
  std::string ReadRequest(int fd) {
    std::string data;
    // npos means that the total size is not known yet, so the loop goes on reading until the head
    // is complete.
    size_t wanted = std::string::npos;
    char buffer[4096];
    while (!stop_ && data.size() < wanted) {
      if (!Readable(fd)) continue;
      ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      data.append(buffer, static_cast<size_t>(n));
      size_t headEnd = data.find("\r\n\r\n");
      // Runs once, when the blank line that ends the head first appears. The search covers all
      // data so far, because the marker may be split between two reads.
      if (headEnd != std::string::npos && wanted == std::string::npos) {
        size_t length = 0;
        std::string head = data.substr(0, headEnd);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (size_t at = head.find("\r\ncontent-length:"); at != std::string::npos) {
          // 17 is the length of "\r\ncontent-length:", which leaves the number; stoul skips the
          // space before it and stops at the line end.
          length = std::stoul(head.substr(at + 17));
        }
        // Head, four bytes of blank line, and body. A request without Content-Length has length 0,
        // so it is complete at the end of its head.
        wanted = headEnd + 4 + length;
      }
    }
    return data;
  }

  std::string reply_;
  Ending ending_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> held_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

constexpr const char* kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

// The header lines of a raw request, without the request line.
std::vector<std::string> HeaderLines(const std::string& request) {
  std::vector<std::string> lines;
  std::string head = request.substr(0, request.find("\r\n\r\n"));
  std::istringstream in(head);
  std::string line;
  // Read and dropped, so that the request line is not taken for a header.
  std::getline(in, line);  // request line
  while (std::getline(in, line)) {
    // getline splits at \n and leaves the \r of each CR LF at the end of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines among `lines` whose names are in `names`, in the order they were sent.
std::vector<std::string> Only(const std::vector<std::string>& lines,
                              const std::vector<std::string>& names) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    // Ends the name at a semicolon as well, because libcurl takes "Name;" as its notation for an
    // empty header. If that form reached the wire, the line would still be kept and the comparison
    // would show it.
    std::string name = line.substr(0, line.find_first_of(":;"));
    for (const std::string& wanted : names) {
      if (HeaderNameEquals(name, wanted)) kept.push_back(line);
    }
  }
  return kept;
}

std::optional<HttpResponse> Fetch(CurlTransport& transport, HttpRequest request) {
  std::optional<HttpResponse> result;
  transport.Send(std::move(request), [&](HttpResponse response) { result = std::move(response); });
  PumpUntil(transport, [&] { return result.has_value(); });
  return result;
}

TEST(CurlTransportWireTest, SendsHeadersInTheGivenOrderWithRepeatsAndEmptyValues) {
  RawServer server(kOk, Ending::Close);
  CurlTransport transport;
  auto result = Fetch(transport, HttpRequest::Post(server.Url("/json"))
                                     .AddHeader("Content-Type", "application/json")
                                     .AddHeader("Authorization", "Bearer ")
                                     .AddHeader("X-Dup", "1")
                                     .AddHeader("X-Empty", "")
                                     .AddHeader("X-Dup", "2"));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  ASSERT_EQ(server.Requests().size(), 1u);
  std::vector<std::string> lines = HeaderLines(server.Requests()[0]);
  // Both X-Dup lines stay in place around X-Empty, and neither is merged. The space after "Bearer"
  // must survive, and X-Empty must be sent although libcurl drops a header given as a name and
  // colon with no value.
  EXPECT_EQ(Only(lines, {"Content-Type", "Authorization", "X-Dup", "X-Empty"}),
            (std::vector<std::string>{"Content-Type: application/json", "Authorization: Bearer ",
                                      "X-Dup: 1", "X-Empty:", "X-Dup: 2"}));
  EXPECT_EQ(Only(lines, {"Content-Length"}), (std::vector<std::string>{"Content-Length: 0"}));
}

TEST(CurlTransportWireTest, AFormPostCarriesItsHeadersInTheGivenOrderThenItsBody) {
  RawServer server(kOk, Ending::Close);
  CurlTransport transport;
  auto result = Fetch(transport,
                      HttpRequest::Post(server.Url("/avatar"))
                          .AddHeader("accept", "*/*")
                          .AddHeader("connection", "Keep-Alive")
                          .AddHeader("user-agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)")
                          .AddHeader("Content-Type", "application/x-www-form-urlencoded")
                          .AddHeader("Authorization", "Bearer abc")
                          .WithForm({{"userId", "7"}, {"name", "小 明"}}));
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->ok()) << result->FailureText();
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0];
  // rfind with position 0 can match only at the start, so this checks the request line as a
  // prefix.
  EXPECT_EQ(request.rfind("POST /avatar HTTP/1.1\r\n", 0), 0u) << request;
  std::vector<std::string> lines = HeaderLines(request);
  EXPECT_EQ(Only(lines, {"accept", "connection", "user-agent", "Content-Type", "Authorization"}),
            (std::vector<std::string>{"accept: */*", "connection: Keep-Alive",
                                      "user-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1;SV1)",
                                      "Content-Type: application/x-www-form-urlencoded",
                                      "Authorization: Bearer abc"}));
  // The four characters skipped are the blank line after the head, so the rest is the exact body.
  EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "userId=7&name=%E5%B0%8F+%E6%98%8E");
}

TEST(CurlTransportWireTest, AGetCarriesNoBodyAndNoContentType) {
  RawServer server(kOk, Ending::Close);
  CurlTransport transport;
  ASSERT_TRUE(Fetch(transport, HttpRequest::Get(server.Url("/list?page=1"))).has_value());
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0];
  EXPECT_EQ(request.rfind("GET /list?page=1 HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_TRUE(Only(HeaderLines(request), {"Content-Type", "Content-Length"}).empty()) << request;
}

TEST(CurlTransportWireTest, ABodyCutShortOfItsLengthIsATransportFailure) {
  // Announces 100 bytes, sends 5 and closes, so 95 are missing when the connection ends.
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", Ending::Close);
  CurlTransport transport;
  auto result = Fetch(transport, HttpRequest::Get(server.Url("/chapter.txt")));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure);
  // The status and the partial body are kept, so a caller that looks only at the status would take
  // this for a success.
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "short");
  EXPECT_NE(result->error.find("remaining"), std::string::npos) << result->error;
}

TEST(CurlTransportWireTest, AServerThatStallsIsAbortedInsteadOfHangingForever) {
  struct Case {
    const char* name;
    const char* reply;  // sent, then the connection is held open silently
    HttpSettings settings;
  };
  HttpSettings total;
  total.totalTimeout = std::chrono::milliseconds(300);
  HttpSettings lowSpeed;
  // Less than 1 byte a second for 1 second counts as stalled. This catches a transfer that stops
  // halfway without limiting the length of one that keeps moving.
  lowSpeed.lowSpeedBytes = 1;
  lowSpeed.lowSpeedTime = std::chrono::seconds(1);
  for (const Case& c : {Case{"never answers, total time-out", "", total},
                        Case{"stops mid-body, low-speed abort",
                             "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab", lowSpeed}}) {
    // Declared before the transport, so the client side is destroyed first and the held connection
    // outlasts the request.
    RawServer server(c.reply, Ending::Hold);
    CurlTransport transport(c.settings);
    auto result = Fetch(transport, HttpRequest::Get(server.Url("/stall")));
    ASSERT_TRUE(result.has_value()) << c.name;
    EXPECT_EQ(result->Outcome(), HttpOutcome::TransportFailure) << c.name;
    EXPECT_FALSE(result->error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace mirel
