// Many clients at once: every request is answered and concurrent writes of several users are
// all kept (the store serialises them; nothing is lost or mixed up).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ServerFixture.h"

namespace mirel {
namespace {

class ConcurrentRequestsTest : public ServerFixture {};

TEST_F(ConcurrentRequestsTest, ParallelClientsAllGetAnswersAndEveryWriteIsKept) {
  constexpr int kUsers = 10;
  constexpr int kSongsEach = 5;
  std::vector<std::string> tokens;
  for (int u = 0; u < kUsers; ++u) tokens.push_back(TokenFor("1391000000" + std::to_string(u)));

  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int u = 0; u < kUsers; ++u) {
    threads.emplace_back([&, u] {
      httplib::Client client("127.0.0.1", Port());
      client.set_read_timeout(30, 0);
      for (int s = 1; s <= kSongsEach; ++s) {
        int song = u * kSongsEach + s;  // each user requests songs of their own
        auto res = client.Post("/api/portal/v1/portableMusic/clickMusic", Bearer(tokens[u]),
                               "{\"ids\":[" + std::to_string(song) + "]}", "application/json");
        if (!res || res->status != 200 || Json::parse(res->body)["code"] != 0) ++failures;
        auto page = client.Post("/api/open/portal/v1/teleplay/getTeleplayVoPaged",
                                R"({"condition":{"categoryId":"1"},"pageNo":1,"pageSize":20})", "application/json");
        if (!page || page->status != 200) ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);

  for (int u = 0; u < kUsers; ++u) {
    Json desk = PostJson("/api/portal/v1/portableMusic/findPage", R"({"pageNo":1,"pageSize":1000,"condition":{"status":0}})", tokens[u]);
    ASSERT_EQ(desk["data"]["totalCount"], kSongsEach) << "user " << u;
    for (const Json& entry : desk["data"]["data"]) {
      int song = entry["musicId"];
      EXPECT_GT(song, u * kSongsEach);
      EXPECT_LE(song, (u + 1) * kSongsEach);
    }
  }
}

}  // namespace
}  // namespace mirel
