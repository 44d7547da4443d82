#pragma once
// A control panel built in code on an engine with a manual clock: the overlay, the play / pause /
// next / episode-list buttons and a lock screen that only counts; the shared player of a
// MediaDevices with no audio device. Clips are made with ffmpeg in the test's own folder and
// played over http from a small server of the test's own (the player opens nothing else).

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "controls/Mirel_Button.h"
#include "platform/engine/Engine.h"
#include "platform/media/MediaDevices.h"
#include "platform/scene/Node.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Text.h"
#include "playback/UI_VideoCtrlPanel.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace mirel {

// Makes a clip of `seconds` (320 x 180, 25 frames/s) at `path`; false when ffmpeg failed.
inline bool MakeClip(const std::string& path, int seconds) {
  const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=320x180:r=25:d=" +
                              std::to_string(seconds) + " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p '" +
                              path + "'";
  return std::system(command.c_str()) == 0;
}

class ControlPanelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    files_.set_mount_point("/", dir_.Path().string());
    port_ = files_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { files_.listen_after_bind(); });
    engine_.AddHook(HookKind::Completion, [this](float) { media_.Pump(); });
    Scene& scene = engine_.GetScene();
    root_ = scene.CreateNode("Player", &scene.Root(Canvas::Glasses));
    root_->SetActive(false);
    panel_ = root_->AddComponent<UI_VideoCtrlPanel>();
    Node* contents = Node::Create("Contents", root_);
    panel_->contents = contents->AddComponent<OpacityGroup>();
    panel_->playButton = NodeRef(Button(contents, "Play"));
    panel_->pauseButton = NodeRef(Button(contents, "Pause"));
    panel_->nextButton = NodeRef(Button(contents, "Next"));
    panel_->showMoreButton = NodeRef(Button(contents, "More"));
    panel_->boradObj = NodeRef(Node::Create("Board", contents));
    panel_->textTimeDuration = Node::Create("Time", contents)->AddComponent<Text>();
    contents->SetActive(false);
    panel_->mediaPlayer = &media_.Player();
    panel_->lockScreen = [this](std::function<void()> onUnlock) {
      ++locks_;
      unlock_ = std::move(onUnlock);
      return true;
    };
    panel_->unlockScreen = [this] {
      ++unlocks_;
      if (auto action = std::exchange(unlock_, nullptr)) action();
    };
    root_->SetActive(true);
    engine_.Step(0.0f);
  }
  static Node* Button(Node* parent, const char* name) {
    Node* n = Node::Create(name, parent);
    n->AddComponent<Mirel_Button>();
    return n;
  }
  // Manual-clock frames of `dt` for `seconds` (no real time passes).
  void Advance(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine_.Step(dt);
  }
  // Steps (pumping the real player) until `done` or the real-time bound.
  bool Until(const std::function<bool()>& done, double seconds = kRealIoLimitSeconds) {
    return StepUntil([&] { engine_.Step(0.02f); }, done, seconds,
                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
  }
  bool Shown(const NodeRef& n) const { return n.Get() && n.Get()->ActiveSelf(); }
  // The clip's http address.
  std::string Clip(const std::string& name, int seconds) {
    const std::string path = (dir_.Path() / name).string();
    EXPECT_TRUE(MakeClip(path, seconds)) << "ffmpeg could not make " << name;
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
  }
  void TearDown() override {
    files_.stop();
    if (serving_.joinable()) serving_.join();
  }

  TempFolder dir_;
  httplib::Server files_;
  int port_ = 0;
  std::thread serving_;
  MediaDevices media_{MediaDevicesOptions{.audio = false}};  // outlives the scene's behaviours
  Engine engine_;
  Node* root_ = nullptr;
  UI_VideoCtrlPanel* panel_ = nullptr;
  int locks_ = 0;
  int unlocks_ = 0;
  std::function<void()> unlock_;
};

}  // namespace mirel
