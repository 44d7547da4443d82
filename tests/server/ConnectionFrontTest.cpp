// The server's connection front: every body is limited however it is framed, ambiguous framing is
// refused, requests must arrive within their deadline, and slow or idle clients do not hold the
// workers that other clients need.

#include <arpa/inet.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kFilms = "/api/open/portal/v1/teleplay/getTeleplayVoPaged";
// This is 56 bytes long, so cut into pieces of 7 it makes eight full chunks and the closing one.
const std::string kPage = R"({"condition":{"categoryId":"1"},"pageNo":1,"pageSize":2})";

// Frames a body for chunked transfer: size in hex, data, then a zero chunk. "abcde" in pieces of 2
// becomes chunks of 2, 2 and 1 bytes before the final 0; an empty body gives the final chunk
// alone. The piece must be above zero, or the loop would not advance.
std::string Chunked(const std::string& body, size_t piece) {
  std::string out;
  for (size_t at = 0; at < body.size(); at += piece) {
    std::string part = body.substr(at, piece);
    char size[16];
    std::snprintf(size, sizeof(size), "%zx", part.size());
    out += std::string(size) + "\r\n" + part + "\r\n";
  }
  // The last CRLF closes an empty trailer section. The trailer case below cuts these two bytes off
  // to put a header there.
  return out + "0\r\n\r\n";
}

class ConnectionFrontTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override {
    settings.requestReadSeconds = 1;
    settings.keepAliveSeconds = 1;
  }
};

TEST_F(ConnectionFrontTest, EveryBodyIsLimitedAndAmbiguousFramingIsRefused) {
  // Stops after a header line, without the blank line, so that a case can add its own framing
  // headers first.
  const std::string post = "POST " + kFilms + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
  // Spaces may follow a JSON value, so kPage with these behind it is still good JSON and can be
  // refused for its size alone.
  const std::string big(2 * 1024 * 1024, ' ');
  struct Case {
    const char* name;
    std::string request;
    int status;
  };
  // The two cases that declare too much send no body: hex 200000 is 2 * 1048576 = 2097152, the
  // same 2 MiB as the Content-Length case, so the 413 has to come from the declaration. In the
  // extension case the first 5 bytes of kPage form one chunk and the rest another, with the
  // trailer before the closing blank line.
  const Case cases[] = {
      {"chunked body within the limit", post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(kPage, 7), 200},
      {"chunked body with extensions and trailers",
       post + "Transfer-Encoding: Chunked\r\n\r\n5;ext=1\r\n" + kPage.substr(0, 5) + "\r\n" +
           Chunked(kPage.substr(5), 1000).substr(0, Chunked(kPage.substr(5), 1000).size() - 2) + "X-Trailer: 1\r\n\r\n",
       200},
      {"chunked body over the limit", post + "Transfer-Encoding: chunked\r\n\r\n" + Chunked(kPage + big, 64 * 1024), 413},
      {"one chunk declared over the limit", post + "Transfer-Encoding: chunked\r\n\r\n200000\r\n", 413},
      {"declared length over the limit", post + "Content-Length: 2097152\r\n\r\n", 413},
      {"chunked and a length", post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n", 400},
      {"two different lengths", post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\n{}", 400},
      {"length that is not a number", post + "Content-Length: -1\r\n\r\n", 400},
      {"unknown transfer coding", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501},
      {"chunk size that is not hex", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"chunk data longer than declared", post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n", 400},
      {"space before a header's colon", post + "Content-Length : 2\r\n\r\n{}", 400},
      {"headers over the limit", "GET /health HTTP/1.1\r\nX-Pad: " + std::string(40 * 1024, 'a') + "\r\n\r\n", 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection conn(Port());
    ASSERT_TRUE(conn.Connected());
    conn.Send(c.request);
    std::string reply = conn.Read(10, c.status == 200 ? "\"code\":0" : "}");
    EXPECT_EQ(StatusOf(reply), c.status) << reply.substr(0, 300);
    if (c.status == 200) {
      EXPECT_NE(reply.find("\"totalCount\""), std::string::npos) << reply.substr(0, 300);
    }
  }
  // The server still serves.
  auto res = Client().Post(kFilms.c_str(), kPage, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(ConnectionFrontTest, ContinueIsAnsweredAndPipelinedRequestsAreServedInOrder) {
  RawConnection conn(Port());
  ASSERT_TRUE(conn.Connected());
  // The body is held back until the interim reply has come; sent together, they could not show
  // that 100 is answered before the body arrives.
  conn.Send("POST " + kFilms + " HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
            std::to_string(kPage.size()) + "\r\n\r\n");
  EXPECT_EQ(StatusOf(conn.Read(10, "\r\n\r\n")), 100);
  conn.Send(kPage);
  std::string first = conn.Read(10, "\"code\":0");
  EXPECT_EQ(StatusOf(first), 200) << first.substr(0, 200);

  RawConnection piped(Port());
  piped.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\nGET /nothing HTTP/1.1\r\nHost: x\r\n\r\n");
  // This text belongs to the second reply, so waiting for it collects both. StatusOf then gives
  // the first one's status, and the 404 is searched for separately.
  std::string both = piped.Read(10, "unknown path");
  EXPECT_EQ(StatusOf(both), 200);
  size_t second = both.find("HTTP/1.1 404");
  EXPECT_NE(second, std::string::npos) << both.substr(0, 400);
  EXPECT_NE(both.find("mirel-server"), std::string::npos);
}

TEST_F(ConnectionFrontTest, SlowAndIdleClientsDoNotHoldTheWorkers) {
  // Four times as many slow senders and idle keep-alive connections as the fixture has workers.
  std::vector<std::unique_ptr<RawConnection>> slow, idle;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<RawConnection>(Port()));
    // The header line is left without its end, so this request stays unfinished and runs into
    // requestReadSeconds.
    slow.back()->Send("GET /health HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    idle.push_back(std::make_unique<RawConnection>(Port()));
    idle.back()->Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  for (auto& conn : idle) EXPECT_EQ(StatusOf(conn->Read(10, "mirel-server")), 200);
  const auto before = Clock::now();
  httplib::Client other("127.0.0.1", Port());
  other.set_read_timeout(10, 0);
  auto res = other.Get("/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // Without the front this waited for a worker until a slow client's read timed out.
  EXPECT_LT(Clock::now() - before, std::chrono::seconds(3));

  // Unfinished requests are answered 408 after their deadline; idle connections are closed.
  for (auto& conn : slow) {
    std::string reply = conn->Read(10);
    EXPECT_EQ(StatusOf(reply), 408) << reply.substr(0, 200);
  }
  for (auto& conn : idle) {
    conn->Read(10);
    EXPECT_TRUE(conn->ClosedByPeer());
  }
}

// As many downloads as the server has workers, from one address, none of them read on: all but
// the workers' reserve are served, and other clients still find a worker at once, whichever
// group of workers their connections belong to.
void SlowReadersLeaveAWorkerForOthers(ServerContext& context, uint16_t port, int workers, int others) {
  std::filesystem::create_directories(context.MediaDir() / "clips");
  const auto big = context.MediaDir() / "clips" / "big.mp4";
  std::ofstream(big).put('x');
  // Gives the file its size without writing the content. 256 MiB is far more than socket buffers
  // hold, so a worker sending it stays busy while the client does not read. resize_file needs an
  // existing file, hence the one byte put before.
  std::filesystem::resize_file(big, 256u * 1024 * 1024);
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < workers; ++i) {
    readers.push_back(std::make_unique<RawConnection>(port));
    readers.back()->Send("GET /files/clips/big.mp4 HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  // All but the workers' reserve (one in eight) are being served (which ones is up to the scheduling).
  const long expected = workers - workers / 8;
  std::vector<std::string> heads(readers.size());
  auto served = [&] {
    return std::count_if(heads.begin(), heads.end(), [](const std::string& h) { return StatusOf(h) == 200; });
  };
  // Stops at 7 served for 8 workers or 14 for 16, since waiting for the rest would use up the ten
  // seconds.
  for (const auto end = Clock::now() + std::chrono::seconds(10); served() < expected && Clock::now() < end;) {
    // Short reads in turn, because it is not known which readers stay unserved. A finished head is
    // not read further, which keeps that download stalled.
    for (size_t i = 0; i < readers.size(); ++i)
      if (heads[i].find("\r\n\r\n") == std::string::npos) heads[i] += readers[i]->Read(0.05, "\r\n\r\n");
  }
  EXPECT_GE(served(), expected);
  for (int i = 0; i < others; ++i) {
    const auto before = Clock::now();
    // Another loopback address than the readers', so that a limit kept per client address would
    // not count them against this client.
    RawConnection other(port, "127.0.0.2");
    ASSERT_TRUE(other.Connected());
    other.Send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(StatusOf(other.Read(10, "mirel-server")), 200) << "other client " << i;
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(3)) << "other client " << i;
  }
}

TEST_F(ConnectionFrontTest, ClientsThatReadSlowlyCannotHoldEveryWorker) {
  SlowReadersLeaveAWorkerForOthers(Context(), Port(), 8, 1);
}

class ConnectionFrontGroupsTest : public ConnectionFrontTest {
 protected:
  void Configure(ServerSettings& settings) override {
    // The base settings are still wanted, and this override would otherwise replace them.
    ConnectionFrontTest::Configure(settings);
    settings.threads = 16;  // two groups of workers
  }
};

TEST_F(ConnectionFrontGroupsTest, ClientsThatReadSlowlyCannotHoldEveryWorkerOfAnyGroup) {
  // Other connections made one after another land in both groups.
  SlowReadersLeaveAWorkerForOthers(Context(), Port(), 16, 4);
}

TEST_F(ConnectionFrontTest, LoggedPathsCannotForgeLinesAndAreCapped) {
  LogCapture capture;
  httplib::Client client("127.0.0.1", Port());
  // One connection carries the three requests, so they are handled in turn and the last reply
  // follows the work on the first two.
  client.set_keep_alive(true);
  // %0A decodes to a line feed; written as it is, the rest would look like a log entry of its own.
  const std::string forged = "/api/open/portal/v1/none%0A2026-01-01 INFO login of member 1";
  const std::string longPath = "/api/open/portal/v1/" + std::string(6000, 'a');
  ASSERT_TRUE(client.Get(forged.c_str()));
  ASSERT_TRUE(client.Get(longPath.c_str()));
  ASSERT_TRUE(client.Get("/health"));  // the logger has run for both before this reply
  std::vector<LogLine> lines = capture.Lines();
  int refused = 0;
  for (const LogLine& line : lines) {
    if (line.text.find("refused GET") == std::string::npos) continue;
    ++refused;
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_LT(line.text.size(), 1000u);
  }
  // The count also proves that the checks in the loop ran.
  EXPECT_EQ(refused, 2);
  EXPECT_TRUE(capture.Contains("none\\x0a2026"));
}

}  // namespace
}  // namespace mirel

namespace mirel {
namespace {

class WebPlayerPortTakenTest : public ServerFixture {
 protected:
  void Configure(ServerSettings& settings) override { settings.webPlayerPort = 0; }
};

TEST_F(WebPlayerPortTakenTest, ASecondServerOnTheWebPlayerPortIsRefusedWithAClearError) {
  // Port 0 lets the system pick a free port, and the real number is needed here: given 0, the
  // second server would get a free port too and start.
  ASSERT_NE(Application().WebPlayerPort(), 0);
  std::string pattern = (std::filesystem::temp_directory_path() / "mirel-server-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  ServerSettings settings;
  // Port 0 and a data folder of its own leave the web player port as the one thing to clash.
  settings.port = 0;
  settings.dataDir = pattern;
  settings.threads = 2;
  settings.webPlayerPort = Application().WebPlayerPort();
  {
    // The block destroys the second App before its data folder is removed.
    App second(settings);
    try {
      second.Start();
      ADD_FAILURE() << "the taken web player port was bound a second time";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("web player"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(settings.webPlayerPort)), std::string::npos);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}

}  // namespace
}  // namespace mirel
