/*
 * Builds the server and runs its life cycle around one shared ServerContext. The constructor loads
 * the demo catalogue and sets up the main listener with its handlers and routes, but opens no
 * socket. Run and Start then take the same steps, binding, web player and sweeper, and differ only
 * in whether the accept loop blocks the caller or gets its own thread. Both listeners and the
 * sweeper thread use the context, so Stop ends and joins the threads before the members are
 * destroyed.
 */
#include "server/App.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/log/Log.h"
#include "server/DemoCatalogue.h"
#include "server/Envelope.h"
#include "server/LogText.h"
#include "server/FaultInjector.h"
#include "server/Routes.h"

namespace mirel {
namespace {

// Translates the settings into the limits of one listener. The worker count is a parameter because
// the two listeners differ: the main one takes it from the settings, the web player gets 4.
FrontLimits FrontLimitsOf(const ServerSettings& s, int workers) {
  FrontLimits limits;
  limits.workers = workers;
  limits.idleSeconds = s.keepAliveSeconds;
  limits.requestSeconds = s.requestReadSeconds;
  limits.maxBodyBytes = s.maxBodyBytes;
  // Raised to at least 1 before the cast, since a negative count would turn into a huge size_t: -1
  // gives 1, 100 stays 100.
  limits.maxRequestsPerConnection = static_cast<size_t>(std::max(1, s.keepAliveMaxCount));
  limits.maxConnections = s.maxConnections;
  return limits;
}

// Why the address cannot be bound, in words an operator acts on ("port 9991 in use").
std::string ListenFailure(const std::string& host, uint16_t port) {
  // The listener only reports that binding failed, so the bind is tried again here on plain
  // sockets to get an errno that can be put into words.
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
    return "cannot listen on " + where + ": unknown address " + host + " (" + ::gai_strerror(rc) + ")";
  int error = 0;
  // Tries each address the host resolves to and stops at the first bind error. If a name gives two
  // addresses and only the second is taken, the first probe binds and closes, and the second
  // supplies EADDRINUSE.
  for (addrinfo* a = found; a && error == 0; a = a->ai_next) {
    int sock = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    // A family this machine cannot open a socket for is passed over and leaves error at 0.
    if (sock < 0) continue;
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // errno is saved before close, which may overwrite it.
    if (::bind(sock, a->ai_addr, a->ai_addrlen) != 0) error = errno;
    ::close(sock);
  }
  ::freeaddrinfo(found);
  switch (error) {
    case EADDRINUSE:
      return "cannot listen on " + where + ": port " + std::to_string(port) + " in use (another server runs there?)";
    case EACCES:
      return "cannot listen on " + where + ": permission denied (ports below 1024 need privileges)";
    case EADDRNOTAVAIL:
      return "cannot listen on " + where + ": " + host + " is not an address of this machine";
    // No probe failed to bind, for example because the port was freed in the meantime, so no
    // reason is given.
    case 0:
      return "cannot listen on " + where;
    default:
      return "cannot listen on " + where + ": " + std::strerror(error);
  }
}

}  // namespace

App::App(ServerSettings settings) {
  context_ = std::make_unique<ServerContext>(std::move(settings));
  const ServerSettings& s = context_->Settings();
  DemoCatalogue::LoadIfEmpty(*context_);

  // A thread count of 0 or less in the settings means 32 workers.
  http_ = std::make_unique<FrontServer>(FrontLimitsOf(s, s.threads > 0 ? s.threads : 32));
  http_->set_keep_alive_max_count(static_cast<size_t>(s.keepAliveMaxCount));
  http_->set_keep_alive_timeout(s.keepAliveSeconds);
  http_->set_payload_max_length(s.maxBodyBytes);
  // Replies go out at once instead of waiting for the peer's delayed acknowledgement.
  http_->set_tcp_nodelay(true);
  // The library listens with a backlog of 5, so a burst of new connections would see refused
  // SYNs and one-second retries; remember the socket and widen the backlog after binding.
  http_->set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // Kept for Bind, which calls listen on this socket a second time.
    listenSocket_ = sock;
  });

  // The exception's text goes to the log only; the client gets a fixed "internal error" with
  // status 500. Something thrown that is not a std::exception is logged as "unknown error".
  http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Log::Error("server: {} {} failed: {}", LogText(req.method, 16), LogText(req.path), LogText(what));
    SendJson(res, envelope::PortalRefusal(RefusalCode::ServerError, "internal error"), 500);
  });
  http_->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
    // A body that is already there is a handler's own refusal and must not be overwritten.
    if (!res.body.empty()) return;
    if (res.status == 404)
      SendJson(res, envelope::PortalRefusal(RefusalCode::NotFound, "unknown path " + req.path), 404);
    else
      SendJson(res, envelope::PortalRefusal(RefusalCode::BadRequest, "bad request"), res.status);
  });

  // Each refused portal request is logged once, with its path and the refusal's reason (request
  // bodies and headers are never logged: they may carry tokens).
  http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    // rfind with position 0 is a prefix test. Paths outside these two prefixes, such as /health,
    // are not logged here.
    bool portal = req.path.rfind("/api/", 0) == 0 || req.path.rfind("/web-carouselMessage/", 0) == 0;
    if (!portal) return;
    // The body is looked at too, because a refusal can travel with a status below 400.
    bool refused = res.status >= 400 || IsRefusalText(res.body);
    if (refused)
      Log::Info("refused {} {} ({}): {}", LogText(req.method, 16), LogText(req.path), res.status, LogText(res.body, 200));
  });

  if (s.testFaults == TestFaults::On) {
    faults_ = std::make_unique<FaultInjector>(*http_);
    // The lambda holds a bare pointer, so faults_ must stay in place for as long as the reply
    // cache may call it.
    context_->Replies().SetBypass([faults = faults_.get()] { return faults->Armed(); });
  }
  RegisterRoutes();
  http_->SetReplyCache(&context_->Replies());
}

App::~App() { Stop(); }

void App::RegisterRoutes() {
  // The handlers keep this reference. context_ is declared before http_ in the class and is
  // therefore destroyed after it.
  ServerContext& ctx = *context_;
  httplib::Server& http = *http_;
  // Whether the server is up and what its catalogue holds, for people and scripts that start it.
  http.Get("/health", [&ctx](const httplib::Request&, httplib::Response& res) {
    Json counts;
    // The table names come from this fixed list, never from the request, so joining them into the
    // SQL is no way in for outside text.
    for (const char* table : {"films", "episodes", "fictions", "chapters", "apps", "singers", "songs", "members"})
      counts[table] = std::get<int64_t>(ctx.Data().Scalar(std::string("SELECT COUNT(*) FROM ") + table));
    Json data;
    data["name"] = "mirel-server";
    data["publicBase"] = ctx.PublicBase();
    data["catalogue"] = std::move(counts);
    SendJson(res, envelope::PortalOk(std::move(data)));
  });
#ifdef MIREL_SERVER_HAS_CATALOGUE_ROUTES
  RegisterCatalogueRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_KTV_ROUTES
  RegisterKtvRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_USER_ROUTES
  RegisterUserRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_WEBPLAYER_ROUTES
  RegisterWebPlayerRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_MEMBER_ROUTES
  RegisterMemberRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_MEDIA_ROUTES
  RegisterMediaRoutes(ctx, http);
#endif
#ifdef MIREL_SERVER_HAS_WEATHER_ROUTES
  RegisterWeatherRoutes(ctx, http);
#endif
  (void)ctx;
  (void)http;
}

uint16_t App::Bind() {
  // A second call returns the known port, which lets a caller bind first and call Run or Start
  // later.
  if (bound_) return Port();
  const ServerSettings& s = context_->Settings();
  int port = 0;
  if (s.port == 0) {
    port = http_->bind_to_any_port(s.listenAddress);
  } else if (http_->bind_to_port(s.listenAddress, s.port)) {
    port = s.port;
  }
  // Covers both ways of binding: bind_to_any_port gives a negative number on failure, and a failed
  // bind_to_port leaves port at 0.
  if (port <= 0) throw std::runtime_error(ListenFailure(s.listenAddress, s.port));
  bound_ = true;
  if (listenSocket_ >= 0 && ::listen(listenSocket_, kListenBacklog) != 0)
    Log::Error("server: cannot widen the listen backlog; bursts of connections may wait");
  // Set before the log line below and before any thread starts, so Port() is right once Bind
  // returns.
  context_->SetBoundPort(static_cast<uint16_t>(port));
  Log::Info("mirel-server listening on {}", context_->PublicBase());
  return static_cast<uint16_t>(port);
}

void App::StartWebPlayer() {
  const int port = context_->Settings().webPlayerPort;
  // A negative port turns the web player off, 0 takes any free port, and an existing web_ means it
  // was started before.
  if (port < 0 || port > 65535 || web_) return;
  const ServerSettings& s = context_->Settings();
  web_ = std::make_unique<FrontServer>(FrontLimitsOf(s, 4));
  web_->set_keep_alive_timeout(s.keepAliveSeconds);
  web_->set_tcp_nodelay(true);
  // The library's default options would share the port with another server already bound to it
  // (SO_REUSEPORT): the two would split the requests. Only address reuse, as on the main port.
  web_->set_socket_options([](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  RegisterWebPlayerRoutes(*context_, *web_);
  const std::string& host = s.listenAddress;
  int bound = port == 0 ? web_->bind_to_any_port(host) : (web_->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    // Dropped before throwing, so that web_ is set only while a bound listener exists and a later
    // call can try again.
    web_.reset();
    throw std::runtime_error("cannot listen for the web player on " + host + ":" + std::to_string(port) +
                             " (is another server using it? --web-port -1 turns the web player off)");
  }
  webPort_ = static_cast<uint16_t>(bound);
  webThread_ = std::thread([this] { web_->listen_after_bind(); });
  // Waits at most about two seconds for the accept loop, so that a Stop soon afterwards finds it
  // running.
  for (int i = 0; i < 2000 && !web_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Log::Info("web player listening on http://{}:{}/index?video=", host, webPort_);
}

void App::StartSweeper() {
  if (sweeper_.joinable()) return;
  sweeper_ = std::thread([this] {
    // Wakes four times per sweep interval, within 1 to 60 seconds: an interval of 100 gives 25,
    // 3600 gives 60, and 2 gives 1. SweepIfDue is asked at each wake, the first time right away.
    const auto pause = std::chrono::seconds(std::clamp<int64_t>(context_->Settings().sweepIntervalSeconds / 4, 1, 60));
    std::unique_lock lock(sweeperMutex_);
    while (!sweeperStop_) {
      // The mutex is free during the sweep, so Stop can set its flag without waiting for the sweep
      // to end.
      lock.unlock();
      try {
        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        context_->SweepIfDue(now);
      } catch (const std::exception& e) {
        Log::Error("sweep failed: {}", e.what());
      }
      lock.lock();
      // Returns at once when the flag was set during the sweep, so a stop is not delayed by a full
      // pause.
      sweeperWake_.wait_for(lock, pause, [this] { return sweeperStop_; });
    }
  });
}

void App::Run() {
  Bind();
  StartWebPlayer();
  StartSweeper();
  http_->listen_after_bind();
}

void App::Start() {
  Bind();
  StartWebPlayer();
  StartSweeper();
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // The socket already listens; wait (bounded) until the accept loop runs so Stop() can end it.
  for (int i = 0; i < 2000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void App::Stop() {
  {
    // The flag changes under the mutex, so the sweeper cannot check it, miss the notification and
    // then sleep on.
    std::lock_guard lock(sweeperMutex_);
    sweeperStop_ = true;
  }
  sweeperWake_.notify_all();
  // The joinable checks let Stop run again from the destructor after an explicit call, and after
  // Run, which uses no thread_.
  if (sweeper_.joinable()) sweeper_.join();
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
  if (http_) http_->StopFront();
  if (web_) web_->stop();
  if (webThread_.joinable()) webThread_.join();
  if (web_) web_->StopFront();
}

}  // namespace mirel
