/*
 * Runs a complete portal inside the benchmark process and lets a benchmark step, draw and time it.
 * Start brings up the server first, because the portal is given its address, then the drawing
 * objects, then the portal, and steps the engine until the home page is entered. Until and Frame
 * advance that same engine in fixed 1/60 s steps, whatever real time has passed. Draw and Frame
 * use the surface and renderer made in Start, so they need a Start that returned true.
 */
#include "BenchPortal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "home/UI_MainPanel.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"

namespace mirel {

BenchPortal::BenchPortal(BenchPortalOptions options)
    : options_(std::move(options)),
      root_(std::filesystem::temp_directory_path() /
            ("mirel-bench-" + options_.name + "-" + std::to_string(::getpid()))) {}

BenchPortal::~BenchPortal() {
  // The portal goes first, while its server still runs; the folder holding the data of both goes
  // last. server_ is null when Start was never called.
  app_.reset();
  if (server_) server_->Stop();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

bool BenchPortal::Start(std::string& why) {
  // The final 0 keeps a value already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetLevel(LogLevel::Error);
  ServerSettings settings;
  settings.port = 0;
  settings.dataDir = root_ / "server";
  settings.mediaGeneration = options_.media;
  server_ = std::make_unique<App>(settings);
  server_->Start();

  video_ = SdlVideo::Acquire(VideoNeed::Windows);  // the GL renderer needs the video subsystem
  made_ = DrawSurface::Create({"bench", {1920, 1080}, SurfaceKind::Offscreen, options_.renderer});
  if (!video_ || !made_) return why = "no offscreen drawing target", false;
  rasterizer_ = std::make_unique<TextRasterizer>(fonts_);
  renderer_ = std::make_unique<CanvasRenderer>(fonts_, *rasterizer_);

  auto folder = DataFolder::Open(root_ / "portal");
  PortalAppOptions options;
  options.config.server = Base();
  options.playSound = [](std::string_view, float) {};
  options.videoSound = options_.videoSound;
  app_ = std::make_unique<PortalApp>(engine_, folder.Value(), options);
  if (!Until([&] { return app_->Parts().home && app_->Parts().home->IsEnter; }))
    return why = "the home page did not show", false;
  return true;
}

std::string BenchPortal::Base() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }

bool BenchPortal::Until(const std::function<bool()>& done, double seconds, std::chrono::microseconds pause) {
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!done() && Clock::now() < end) {
    engine_.Step(1.0f / 60);
    std::this_thread::sleep_for(pause);
  }
  // Asked once more, so a condition met by the last step counts even if time ran out during it.
  return done();
}

void BenchPortal::Draw() {
  made_.surface->Clear(Color::Black());
  renderer_->Draw(engine_.GetScene().Root(Canvas::Glasses), *made_.surface);
  made_.surface->Present();
}

void BenchPortal::Frame(std::vector<double>& work, std::vector<double>& draw) {
  const auto t0 = Clock::now();
  engine_.Step(1.0f / 60);
  const auto t1 = Clock::now();
  Draw();
  work.push_back(Micros(t1 - t0));
  draw.push_back(Micros(Clock::now() - t1));
}

double Millis(BenchPortal::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Micros(BenchPortal::Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Sorts a copy, so the caller's order stays. An even count gives the upper middle: 1, 2, 3, 4
// gives 3.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double P99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // For 200 values the index is 198, the second largest; up to 100 values give the largest.
  return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace mirel
