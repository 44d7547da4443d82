#pragma once
// Starts mirel-server in-process on an ephemeral loopback port with a fresh temporary data
// folder, and talks to it with an httplib client.
//
//   class FilmPathsTest : public ServerFixture {};
//   TEST_F(FilmPathsTest, ...) {
//     auto reply = PostJson("/api/open/portal/v1/film/getFilmListPage", R"({"condition":{},...})");
//     EXPECT_EQ(reply["code"], 0);
//   }
// Override Configure() to change settings before the start; RestartServer() keeps the data.
// With MIREL_TEST_STORE=postgresql in the environment every such test runs on a database of a
// throw-away PostgreSQL cluster instead of SQLite (the same routes on the other store).

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "PgCluster.h"
#include "server/App.h"

namespace mirel {

class ServerFixture : public ::testing::Test {
 protected:
  using Json = nlohmann::ordered_json;

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-server-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir_ = pattern;
    if (const char* store = std::getenv("MIREL_TEST_STORE"); store && std::string(store) == "postgresql") {
      cluster_ = PgCluster::Start();
      if (!cluster_->Ready()) {
        if (!HasFailure()) GTEST_SKIP() << cluster_->Why();
        return;
      }
      database_ = cluster_->NewDatabase();
    }
    StartServer();
  }

  void TearDown() override {
    StopServer();
    cluster_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }

  // Settings for the next start; the data folder and port are set already.
  virtual void Configure(ServerSettings& settings) { (void)settings; }

  void StartServer() {
    ServerSettings settings;
    settings.port = 0;
    settings.listenAddress = "127.0.0.1";
    settings.dataDir = dataDir_;
    settings.threads = 8;
    settings.database = database_;
    Configure(settings);
    app_ = std::make_unique<App>(settings);
    app_->Start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", app_->Port());
    client_->set_connection_timeout(5, 0);
    client_->set_read_timeout(15, 0);
  }

  void StopServer() {
    client_.reset();
    if (app_) app_->Stop();
    app_.reset();
  }

  void RestartServer() {
    StopServer();
    StartServer();
  }

  httplib::Client& Client() { return *client_; }
  ServerContext& Context() { return app_->Context(); }
  App& Application() { return *app_; }
  uint16_t Port() const { return app_->Port(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  static httplib::Headers Bearer(const std::string& token) {
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
  }

  // A token of a member created for the test.
  std::string TokenFor(const std::string& phone) {
    return Context().IssueToken(Context().EnsureMember(phone, "tester"));
  }

  // Sends the body as JSON; returns the parsed reply (discarded value when it is not JSON, null
  // when there was no reply). The HTTP status of the last call is in lastStatus_.
  Json PostJson(const std::string& path, const std::string& body, const std::string& token = "") {
    auto res = client_->Post(path.c_str(), Bearer(token), body, "application/json");
    return Parse(res);
  }

  Json Get(const std::string& path, const std::string& token = "") {
    auto res = client_->Get(path.c_str(), Bearer(token));
    return Parse(res);
  }

  int lastStatus_ = 0;

 private:
  Json Parse(const httplib::Result& res) {
    if (!res) {
      lastStatus_ = -1;
      return nullptr;
    }
    lastStatus_ = res->status;
    return Json::parse(res->body, nullptr, false);
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<PgCluster> cluster_;
  std::string database_;
  std::unique_ptr<App> app_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace mirel
