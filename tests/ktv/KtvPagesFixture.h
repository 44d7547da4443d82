#pragma once
// The karaoke pages on a small portal against the reference server on loopback: the panel stack
// with the portal's page table (ShellStack), the real HTTP client logged in as one member, the
// file download for lyrics, a shared player without sound, and the karaoke area, all reached by
// the pages through the portal's context.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShellStack.h"
#include "core/PortalContext.h"
#include "core/HttpUtility.h"
#include "core/ProjectConfig.h"
#include "ktv/KtvArea.h"
#include "ktv/UI_KtvPanel.h"
#include "platform/http/CurlTransport.h"
#include "platform/log/Log.h"
#include "platform/media/MediaDevices.h"
#include "platform/prefs/PreferenceStore.h"
#include "server/ServerFixture.h"
#include "services/BaseAsset.h"
#include "services/LoadWebFile.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "shell/RouteTargets.h"
#include "support/StepUntil.h"

namespace mirel::testing {

class KtvPagesFixture : public ServerFixture {
 protected:
  static constexpr const char* kPhone = "13900139077";

  void Configure(ServerSettings& settings) override { settings.testFaults = TestFaults::On; }

  // Makes every request of `path` fail with `fault` ("500", "drop", …).
  void FailAll(const std::string& path, const std::string& fault) {
    auto res = Client().Post("/test/faults", R"({"path":")" + path + R"(","fault":")" + fault + R"("})", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }
  // Makes the next request of `path` answer `delayMs` late.
  void DelayOnce(const std::string& path, int delayMs) {
    auto res = Client().Post("/test/faults", R"({"path":")" + path + R"(","fault":"delay","delayMs":)" +
                                                 std::to_string(delayMs) + R"(,"times":1})",
                             "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
  }

  void SetUp() override {
    ServerFixture::SetUp();
    ProjectConfig::RestoreDefaults();
    ProjectConfigOverrides overrides;
    overrides.server = Base();
    ASSERT_TRUE(ProjectConfig::ApplyOverrides(overrides).Ok());
    prefs_ = PreferenceStore::Open(DataDir() / "portal-preferences.db").store;
    token_ = TokenFor(kPhone);
    prefs_->SetString(ProjectConfig::UserKey, token_);
    http_ = std::make_unique<HttpUtility>(transport_, *prefs_);
    files_ = std::make_unique<LoadWebFile>(transport_, DataDir() / "portal");
    stack_ = std::make_unique<ShellStack>();
    pump_ = stack_->engine.AddHook(HookKind::Completion, [this](float) {
      transport_.Pump();
      media_.Pump();
    });
    PortalContext& portal = PortalOf(stack_->engine.Services());
    portal.media = &media_;
    portal.files = files_.get();
    portal.http = http_.get();
    area_ = std::make_unique<KtvArea>(portal);
    portal.SetArea(area_.get());
    stack_->manager->SetAreaOperations({.ktv = area_.get()});
  }

  void TearDown() override {
    if (stack_) {
      stack_->manager->SetAreaOperations({});
      stack_->engine.RemoveHook(pump_);
    }
    area_.reset();
    stack_.reset();
    files_.reset();
    http_.reset();
    prefs_.reset();
    ProjectConfig::RestoreDefaults();
    ServerFixture::TearDown();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(Port()); }

  // The songs' clips on the server: one short clip made once per test under the names the
  // catalogue gives (the demo media are not generated for tests).
  void MakeClips(int count, double seconds = 3) {
    const auto dir = Context().MediaDir() / "clips";
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "song_001.mp4").string();
    const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=320x180:r=25:d=" +
                                std::to_string(seconds) + " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p '" +
                                first + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "ffmpeg could not make the test clip";
    for (int i = 2; i <= count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "song_%03d.mp4", i);
      std::filesystem::copy_file(first, dir / name, std::filesystem::copy_options::overwrite_existing);
    }
  }

  KtvArea& Area() { return *area_; }

  // Once the requests are over: the song the karaoke player shows on top is noted in `opened`
  // and the player is left again, so the page that opened it is back on top.
  void TakeSung() {
    Settle();
    auto* player = dynamic_cast<UI_KtvPanel*>(stack_->manager->Top());
    if (!player || !player->m_Ktv) return;
    opened.push_back(std::stoi(player->m_Ktv->Id));
    stack_->manager->OnReturnClick();
    stack_->Frames(3);
  }

  // Steps frames (real time passes too) until `done`, bounded in real seconds.
  bool Until(const std::function<bool()>& done, double seconds = kRealIoLimitSeconds) {
    return StepUntil([&] { stack_->engine.Step(ShellStack::kFrame); }, done, seconds);
  }
  // Steps until nothing is in flight for a few frames in a row.
  void Settle() {
    int quiet = 0;
    Until([&] {
      quiet = transport_.Pending() == 0 ? quiet + 1 : 0;
      return quiet >= 5;
    });
  }

  // The member's request list on the server, as (entry id, song id), in the server's order.
  std::vector<std::pair<int, int>> ServerList(int status) {
    auto reply = PostJson("/api/portal/v1/portableMusic/findPage",
                          R"({"pageNo":1,"pageSize":1000,"condition":{"status":)" + std::to_string(status) + "}}", token_);
    std::vector<std::pair<int, int>> list;
    if (reply.is_object() && reply["data"].is_object() && reply["data"]["data"].is_array())
      for (auto& e : reply["data"]["data"]) list.emplace_back(e["id"].get<int>(), e["musicId"].get<int>());
    return list;
  }
  std::vector<int> ServerSongs(int status) {
    std::vector<int> songs;
    for (auto [entry, song] : ServerList(status)) songs.push_back(song);
    return songs;
  }
  void Request(const std::vector<int>& ids) {
    std::string body = R"({"ids":[)";
    for (size_t i = 0; i < ids.size(); ++i) body += (i ? "," : "") + std::to_string(ids[i]);
    auto reply = PostJson("/api/portal/v1/portableMusic/clickMusic", body + "]}", token_);
    ASSERT_TRUE(Ok(reply)) << reply.dump();
  }
  void MarkSung(int entry) { ASSERT_TRUE(Ok(Get("/api/portal/v1/portableMusic/singOver/" + std::to_string(entry), token_))); }
  void Like(int song) {
    auto reply = PostJson("/api/portal/v1/likeMusic/suki", R"({"ids":[)" + std::to_string(song) + "]}", token_);
    ASSERT_TRUE(Ok(reply));
  }
  static bool Ok(const Json& reply) { return reply.is_object() && (reply["code"] == 0 || reply["code"] == "0"); }
  // A second waiting entry of a song already waiting (the server's request refuses doubles, and
  // its store holds that as a constraint: dropped here to stand for a server that has them).
  void RequestAgain(int song) {
    const int64_t member = Context().EnsureMember(kPhone, "tester");
    Context().Data().Exec("DROP INDEX IF EXISTS song_requests_one_waiting");
    Context().Data().Exec("INSERT INTO song_requests(member_id, song_id, status, top, created_at) VALUES(?, ?, 0, 0, 0)",
                          {member, static_cast<int64_t>(song)});
  }

  LogCapture log_;
  CurlTransport transport_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<HttpUtility> http_;
  std::unique_ptr<LoadWebFile> files_;
  MediaDevices media_{MediaDevicesOptions{.audio = false}};
  std::unique_ptr<ShellStack> stack_;
  std::unique_ptr<KtvArea> area_;
  HookId pump_ = 0;
  std::string token_;
  TaskOwnerPtr life_ = std::make_shared<TaskOwner>();
  std::vector<int> opened;  // song ids the player showed (TakeSung)
};

}  // namespace mirel::testing
