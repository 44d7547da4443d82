#pragma once
// The whole portal for a benchmark: a reference content server in the process (port 0, its own
// data folder under the temporary folder), a 1920 x 1080 offscreen drawing target and the portal
// on it, logged in by the desktop host and showing the home page. Everything a benchmark of a
// page needs before it starts timing; the folder is removed again when the portal goes.
//
// Benchmarks report, they never assert: a set-up that fails says why (Start) and the benchmark
// skips with that text.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PortalApp.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/SdlVideo.h"
#include "server/App.h"

namespace mirel {

struct BenchPortalOptions {
  std::string name = "portal";  // the folder is mirel-bench-<name>-<pid>
  MediaGeneration media = MediaGeneration::Off;  // OnStart: the server makes its posters first
  RendererChoice renderer = RendererChoice::Auto;
  bool videoSound = true;
};

class BenchPortal {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BenchPortal(BenchPortalOptions options = {});
  ~BenchPortal();
  BenchPortal(const BenchPortal&) = delete;
  BenchPortal& operator=(const BenchPortal&) = delete;

  // Starts the server, the drawing target and the portal, and waits (60 s at most) for the home
  // page to be entered. False, with `why` set, when any of it fails.
  bool Start(std::string& why);

  // Steps the engine (a 1/60 s frame, then `pause` of real time) until `done`, for `seconds` of
  // real time at most; returns `done()`.
  bool Until(const std::function<bool()>& done, double seconds = 60,
             std::chrono::microseconds pause = std::chrono::milliseconds(1));
  // Draws the glasses canvas: clear, draw, present.
  void Draw();
  // One timed frame: the portal's work (one engine step) and its drawing, in microseconds.
  void Frame(std::vector<double>& work, std::vector<double>& draw);

  // The server's address, "http://127.0.0.1:PORT".
  std::string Base() const;
  App& Server() { return *server_; }
  PortalApp& Portal() { return *app_; }
  Engine& GetEngine() { return engine_; }
  DrawSurface& Surface() { return *made_.surface; }
  CanvasRenderer& Renderer() { return *renderer_; }

 private:
  BenchPortalOptions options_;
  std::filesystem::path root_;
  std::unique_ptr<App> server_;
  SdlVideo video_;
  SurfaceResult made_;
  FontLibrary fonts_;
  std::unique_ptr<TextRasterizer> rasterizer_;
  std::unique_ptr<CanvasRenderer> renderer_;
  Engine engine_;
  std::unique_ptr<PortalApp> app_;
};

// Figures over the rounds of a benchmark.
double Millis(BenchPortal::Clock::duration d);
double Micros(BenchPortal::Clock::duration d);
double Median(std::vector<double> v);
double P99(std::vector<double> v);
double Max(const std::vector<double>& v);

}  // namespace mirel
