// mirel-server: the reference content server.
//   mirel-server [--port 9991] [--data DIR] [--database postgresql://…] [--media DIR] [--listen ADDRESS]
// `mirel-server --help` lists every option with its default.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/log/Log.h"
#include "server/App.h"

namespace {

// A signal handler is a plain function that can capture nothing, so it reaches the app through
// this pointer. It is null until the app has been constructed.
mirel::App* g_app = nullptr;

void OnSignal(int) {
  if (g_app) g_app->Http().stop();
}

// Gives null for an unset variable and a pointer to an empty string for one that is set but empty;
// callers have to tell the two apart.
const char* Env(const char* name) { return std::getenv(name); }

// $XDG_DATA_HOME/mirel-server, or ~/.local/share/mirel-server; "mirel-data" without a home.
std::filesystem::path DefaultDataDir() {
  // Only absolute paths count. An empty or relative value is passed over and the next choice is
  // tried, ending with a folder relative to the working folder.
  const char* xdg = Env("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "mirel-server";
  const char* home = Env("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local" / "share" / "mirel-server";
  return "mirel-data";
}

}  // namespace

int main(int argc, char** argv) {
  // Values are layered: built-in defaults, then the environment, then the command line. The
  // options bind to these same fields and parsing writes only those given, so the environment must
  // be read before parsing. A variable that is set but empty still replaces the default.
  mirel::ServerSettings settings;
  // Secrets may come from the environment so that they stay off command lines.
  if (const char* v = Env("MIREL_SERVER_CLIENT_ID")) settings.clientId = v;
  if (const char* v = Env("MIREL_SERVER_CLIENT_SECRET")) settings.clientSecret = v;
  if (const char* v = Env("MIREL_SERVER_APP_ID")) settings.appId = v;
  if (const char* v = Env("MIREL_SERVER_SIGN_KEY")) settings.signKey = v;
  if (const char* v = Env("MIREL_SERVER_DATABASE")) settings.database = v;

  CLI::App cli{"Mirel reference content server"};
  // Must come before the options are added, since each one takes over these defaults as it is
  // created. The value a variable holds at that moment is what --help shows.
  cli.option_defaults()->always_capture_default();
  cli.set_version_flag("--version", std::string("mirel-server ") + MIREL_VERSION);
  // Paths are parsed as strings and copied into the settings after parsing.
  std::string data = DefaultDataDir().string();
  std::string demo = settings.demoDir.string();
  std::string media;
  bool testFaults = false;
  bool noTrustedHost = false;
  bool noMedia = false;
  // The setting is in seconds and the option in days; 7 days become 604800 seconds when copied
  // back below. Integer division keeps whole days only.
  int64_t tokenDays = settings.tokenLifetimeSeconds / 86400;
  cli.add_option("--port", settings.port, "TCP port (0 picks a free one)");
  cli.add_option("--data", data, "data folder: the SQLite store, and the media unless --media says otherwise");
  cli.add_option("--database", settings.database,
                 "the store: empty for <data>/mirel.db, a SQLite file, or postgresql://user@host:port/db "
                 "(shared by several server processes; also $MIREL_SERVER_DATABASE)");
  cli.add_option("--media", media, "folder of the files served under /files/ (default: <data>/media)");
  cli.add_option("--media-base", settings.mediaBase,
                 "base address of files in replies, e.g. https://cdn.example/mirel/ (default: <public base>/files/)");
  cli.add_option("--listen", settings.listenAddress, "listen address (loopback by default)");
  cli.add_option("--demo", demo, "folder of the demo catalogue sources");
  cli.add_option("--public-base", settings.publicBase, "base of absolute addresses in replies (default: http://<listen>:<port>)");
  // Set before the option is added so that the help shows 8086 as the default.
  settings.webPlayerPort = 8086;
  cli.add_option("--web-port", settings.webPlayerPort, "port of the web player page as well (-1: off)")
      ->check(CLI::Range(-1, 65535));
  cli.add_option("--threads", settings.threads, "worker threads")->check(CLI::Range(1, 256));
  cli.add_option("--token-days", tokenDays, "days an access token stays valid after its login")
      ->check(CLI::Range(int64_t{1}, int64_t{3650}));
  cli.add_option("--kept-sung", settings.keptSungRequests, "sung-over song requests kept per member")
      ->check(CLI::Range(0, 100000));
  cli.add_option("--logins-per-address", settings.loginsPerClient, "signed logins per client address in 5 minutes")
      ->check(CLI::Range(1, 1000000));
  cli.add_option("--logins-per-phone", settings.loginsPerPhone, "signed logins per identity in 5 minutes")
      ->check(CLI::Range(1, 1000000));
  cli.add_flag("--test-faults", testFaults, "enable the loopback-only fault control endpoint (tests only)");
  cli.add_flag("--no-trusted-host-logins", noTrustedHost, "refuse signed logins that carry no SMS code");
  cli.add_flag("--no-media", noMedia, "do not generate missing demo media at start");
  // A CLI11 check returns an empty string to accept a value and a message to reject it. The code
  // stays text, so "012345" keeps its leading zero and passes, while "12345" is rejected.
  cli.add_option("--demo-sms-code", settings.demoSmsCode, "the SMS demo rule: every SMS code is this six-digit code")
      ->check([](const std::string& v) {
        return v.size() == 6 && v.find_first_not_of("0123456789") == std::string::npos ? std::string()
                                                                                         : std::string("expected six digits");
      });
  // CLI11 reports help and version requests as exceptions derived from ParseError, so they are
  // caught first; otherwise asking for help would be printed as a mistake.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    // The message names the option and what was wrong with it.
    std::fprintf(stderr, "mirel-server: %s\nRun with --help for the options and their defaults.\n", e.what());
    // Exit code 2 means a wrong command line; 1 below means the server failed to start or run.
    return 2;
  }

  settings.dataDir = data;
  settings.demoDir = demo;
  // Stays empty unless --media was given.
  settings.mediaDir = media;
  settings.tokenLifetimeSeconds = tokenDays * 86400;
  settings.testFaults = testFaults ? mirel::TestFaults::On : mirel::TestFaults::Off;
  settings.trustedHostLogins = !noTrustedHost;
  settings.mediaGeneration = noMedia ? mirel::MediaGeneration::Off : mirel::MediaGeneration::OnStart;

  // A plain text comparison with three spellings; it decides only whether the notices below are
  // logged and does not change any setting.
  const bool loopback = settings.listenAddress == "127.0.0.1" || settings.listenAddress == "::1" ||
                        settings.listenAddress == "localhost";
  if (!loopback && settings.trustedHostLogins)
    mirel::Log::Info("mirel-server: listening on {} with trusted host logins on: any holder of the portal's "
                     "client credential and signing key can log in as any identity (--no-trusted-host-logins)",
                     settings.listenAddress);
  if (!loopback && settings.testFaults == mirel::TestFaults::On)
    mirel::Log::Info("mirel-server: test faults are on; their control path still answers loopback peers only");

  try {
    // Constructed inside the try block so that errors from start-up as well as from running are
    // logged and end in exit code 1.
    mirel::App app(settings);
    // The pointer is set before the handlers are installed, so a handler that runs finds the app.
    g_app = &app;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    app.Run();
    // Cleared while the app still exists, so a signal arriving during its destruction finds null
    // and does nothing.
    g_app = nullptr;
  } catch (const std::exception& e) {
    mirel::Log::Error("mirel-server: {}", e.what());
    return 1;
  }
  return 0;
}
