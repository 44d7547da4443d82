#pragma once
// The server as a whole: context, store, demo catalogue, routes and the HTTP listener.
//
//   App app(settings);
//   app.Start();             // binds (port 0 = ephemeral) and serves on a background thread
//   ... app.Port() ...
//   app.Stop();
// or app.Run() to serve on the calling thread until Stop().

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/ConnectionFront.h"
#include "server/ServerContext.h"
#include "server/ServerSettings.h"

namespace mirel {

class FaultInjector;

class App {
 public:
  explicit App(ServerSettings settings);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  ServerContext& Context() { return *context_; }
  httplib::Server& Http() { return *http_; }

  // Binds the listening socket; returns the port. Throws std::runtime_error when it cannot.
  uint16_t Bind();
  // Serves on the calling thread until Stop() (binds first when needed).
  void Run();
  // Binds and serves on a background thread; returns once the server accepts connections.
  void Start();
  void Stop();
  uint16_t Port() const { return context_->BoundPort(); }
  // The web player's own port (the portal's web view default), 0 while it does not listen.
  uint16_t WebPlayerPort() const { return webPort_; }

 private:
  void RegisterRoutes();
  // Serves the web player page on its own port as well, when the settings ask for it.
  void StartWebPlayer();
  // Sweeps expired tokens, codes and guard entries now and then (one process per interval).
  void StartSweeper();

  std::unique_ptr<ServerContext> context_;
  std::unique_ptr<FrontServer> http_;
  std::unique_ptr<FaultInjector> faults_;
  std::thread thread_;
  std::unique_ptr<FrontServer> web_;
  std::thread webThread_;
  uint16_t webPort_ = 0;
  std::thread sweeper_;
  std::mutex sweeperMutex_;
  std::condition_variable sweeperWake_;
  bool sweeperStop_ = false;
  bool bound_ = false;
  int listenSocket_ = -1;
  static constexpr int kListenBacklog = 512;
};

}  // namespace mirel
