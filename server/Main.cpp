// mirel-server: the reference content server.
//   mirel-server --port 9991 --data DIR [--listen ADDRESS] [--test-faults]

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/log/Log.h"
#include "server/App.h"

namespace {

// Lets OnSignal reach the App, since a signal handler receives nothing but the signal number.
mirel::App* g_app = nullptr;

void OnSignal(int) {
  if (g_app) g_app->Http().stop();
}

const char* Env(const char* name) { return std::getenv(name); }

}  // namespace

int main(int argc, char** argv) {
  // Settings are filled in layers: built-in defaults, then the environment, then options. The four
  // credential values below have no option, so the environment is their only outside source here.
  mirel::ServerSettings settings;
  // Secrets may come from the environment so that they stay off command lines.
  if (const char* v = Env("MIREL_SERVER_CLIENT_ID")) settings.clientId = v;
  if (const char* v = Env("MIREL_SERVER_CLIENT_SECRET")) settings.clientSecret = v;
  if (const char* v = Env("MIREL_SERVER_APP_ID")) settings.appId = v;
  if (const char* v = Env("MIREL_SERVER_SIGN_KEY")) settings.signKey = v;

  CLI::App cli{"Mirel reference content server"};
  // CLI11 writes into these two strings by reference. They start as the defaults, so an option
  // that is not given leaves its folder unchanged when they are copied back after parsing.
  std::string data = settings.dataDir.string();
  std::string demo = settings.demoDir.string();
  bool testFaults = false;
  bool noTrustedHost = false;
  bool noMedia = false;
  cli.add_option("--port", settings.port, "TCP port (0 picks a free one)");
  cli.add_option("--data", data, "data folder: store, generated media");
  cli.add_option("--listen", settings.listenAddress, "listen address (loopback by default)");
  cli.add_option("--demo", demo, "folder of the demo catalogue sources");
  cli.add_option("--public-base", settings.publicBase, "base of absolute addresses in replies");
  // Must be set before parsing, which replaces it only when --web-port is given.
  settings.webPlayerPort = 8086;
  cli.add_option("--web-port", settings.webPlayerPort, "port of the web player page as well (-1: off)")
      ->check(CLI::Range(-1, 65535));
  cli.add_option("--threads", settings.threads, "worker threads")->check(CLI::Range(1, 256));
  cli.add_flag("--test-faults", testFaults, "enable the loopback-only fault control endpoint (tests only)");
  cli.add_flag("--no-trusted-host-logins", noTrustedHost, "refuse signed logins that carry no SMS code");
  cli.add_flag("--no-media", noMedia, "do not generate missing demo media at start");
  // A CLI11 check returns an empty string to accept and an error text to refuse: "012345" passes,
  // while "12345" and "12a456" fail.
  cli.add_option("--demo-sms-code", settings.demoSmsCode, "the SMS demo rule: every SMS code is this six-digit code")
      ->check([](const std::string& v) {
        return v.size() == 6 && v.find_first_not_of("0123456789") == std::string::npos ? std::string()
                                                                                         : std::string("expected six digits");
      });
  // The macro returns from main with CLI11's exit code after --help or a bad option, so nothing
  // below runs then.
  CLI11_PARSE(cli, argc, argv);

  settings.dataDir = data;
  settings.demoDir = demo;
  settings.testFaults = testFaults ? mirel::TestFaults::On : mirel::TestFaults::Off;
  settings.trustedHostLogins = !noTrustedHost;
  settings.mediaGeneration = noMedia ? mirel::MediaGeneration::Off : mirel::MediaGeneration::OnStart;

  // Compared as text, so any other spelling of a loopback address counts as not loopback. The
  // result only decides which notices are logged.
  const bool loopback = settings.listenAddress == "127.0.0.1" || settings.listenAddress == "::1" ||
                        settings.listenAddress == "localhost";
  if (!loopback && settings.trustedHostLogins)
    mirel::Log::Info("mirel-server: listening on {} with trusted host logins on: any holder of the portal's "
                     "client credential and signing key can log in as any identity (--no-trusted-host-logins)",
                     settings.listenAddress);
  if (!loopback && settings.testFaults == mirel::TestFaults::On)
    mirel::Log::Info("mirel-server: test faults are on; their control path still answers loopback peers only");

  // Covers the App's construction as well as Run(): an exception from either ends in exit status
  // 1.
  try {
    mirel::App app(settings);
    // Set before the handlers are installed, so a signal that reaches OnSignal finds the App.
    g_app = &app;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    app.Run();
    // Cleared while `app` still exists, so a signal that arrives after Run() has returned does
    // nothing.
    g_app = nullptr;
  } catch (const std::exception& e) {
    mirel::Log::Error("mirel-server: {}", e.what());
    return 1;
  }
  return 0;
}
