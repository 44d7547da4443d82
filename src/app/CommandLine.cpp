/*
 * Turns the program's arguments into a Settings value to run with, or into an exit code and a
 * message. CLI11 first fills plain locals; only when the whole line has parsed is the settings
 * file laid over the defaults, and then the flags over the file, so an option's place on the line
 * does not matter. A refusal leaves through Stop, whose outcome carries default settings, not the
 * half-filled ones.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace mirel {

namespace {

CommandOutcome Stop(int code, std::string message) {
  CommandOutcome out;
  out.action = CommandAction::Exit;
  out.exitCode = code;
  out.message = std::move(message);
  return out;
}

}  // namespace

CommandOutcome CommandLine::Parse(const std::vector<std::string>& args) {
  // The first slot is the program name, which CLI11 skips when it reads the options. The pointers
  // borrow the strings in args, which outlive the nested call.
  std::vector<const char*> argv{"mirel"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return Parse(static_cast<int>(argv.size()), argv.data());
}

CommandOutcome CommandLine::Parse(int argc, const char* const* argv) {
  CLI::App app{
      "Mirel Portal: the media portal for AR glasses, on the desktop.\n"
      "The glasses are a 1920 x 1080 window (scaled to fit the screen), the phone a portrait window\n"
      "whose mouse is the finger: press, drag and release to swipe, click to tap, hold to long-press;\n"
      "Escape or Backspace is the phone's back key. Without a display it runs headless and writes\n"
      "screenshots.",
      "mirel"};
  app.set_version_flag("--version", "mirel 0.1.0");
  std::string config, data, server, script, screenshots, preview, renderer, logLevel;
  // -1 marks the option as not given, since 0 is a meaningful value. The range check below refuses
  // negative numbers, so the command line cannot produce -1 itself.
  int frames = -1;
  bool headless = false, fast = false, noSound = false;
  app.add_option("--config", config, "settings file (TOML; see assets/mirel.example.toml)")->check(CLI::ExistingFile);
  app.add_option("--data", data, "data folder: preferences, logs, picture cache (default $XDG_DATA_HOME/mirel)");
  app.add_option("--server", server, "content server for this run, e.g. http://127.0.0.1:9991");
  app.add_flag("--headless", headless, "draw offscreen, no windows (automatic when there is no display)");
  app.add_flag("--fast", fast, "headless: step frames as fast as possible instead of at their real time (waits "
                                "for the network, `await`, still take real time)");
  app.add_option("--script", script, "gesture script to play through the touchpad (\"screenshot NAME\" lines write "
                                      "<screenshots>/NAME-glasses.png and NAME-phone.png)")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshots", screenshots, "folder for screenshots (default <data>/screenshots)");
  app.add_option("--frames", frames, "run N frames, then exit (0: until the windows close)")->check(CLI::Range(0, 100000000));
  app.add_option("--preview", preview, "show one layout file alone on the glasses; with --headless, write its PNG to "
                                       "the screenshots folder and exit")
      ->check(CLI::ExistingFile);
  app.add_option("--renderer", renderer, "auto (GL on a GPU, else the software renderer), software or accelerated");
  app.add_flag("--no-sound", noSound, "play no sounds");
  app.add_option("--log-level", logLevel, "debug, info, warn or error");

  try {
    // CLI11 reports --help and --version by throwing too, with types derived from ParseError. They
    // must be caught before it, or asking for help would end with exit code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return Stop(0, app.help());
  } catch (const CLI::CallForVersion&) {
    return Stop(0, "mirel 0.1.0");
  } catch (const CLI::ParseError& e) {
    return Stop(2, std::string("mirel: ") + e.what() + "\nRun mirel --help to see the options.");
  }

  CommandOutcome out;
  Settings& s = out.settings;
  if (!config.empty())
    if (auto err = SettingsFile::Load(config, s)) return Stop(2, "mirel: " + *err);

  std::filesystem::path cwd;  // flags are taken from the working folder
  if (!data.empty()) s.dataFolder = SettingsFile::ExpandPath(data, cwd);
  if (!server.empty()) {
    if (auto err = SettingsFile::CheckServerUrl(server)) return Stop(2, "mirel: --server: " + *err);
    s.serverUrl = server;
    // Portal::Run puts serverUrl over the content settings' server only when this is set.
    s.serverGiven = true;
  }
  // A plain flag can only switch its setting one way: without --headless the file's value stands,
  // and no option here turns a file's headless off again.
  if (headless) s.headless = true;
  if (fast) s.fast = true;
  if (!script.empty()) s.script = script;
  if (!screenshots.empty()) s.screenshots = SettingsFile::ExpandPath(screenshots, cwd);
  // With 600 in the file, --frames 0 gives 0, while leaving the option out keeps 600.
  if (frames >= 0) s.frames = frames;
  if (!preview.empty()) s.preview = preview;
  if (!renderer.empty())
    if (auto err = SettingsFile::ParseRenderer(renderer, s.renderer)) return Stop(2, "mirel: --renderer: " + *err);
  if (noSound) s.sound = false;
  if (!logLevel.empty())
    if (auto err = SettingsFile::ParseLogLevel(logLevel, s.logLevel)) return Stop(2, "mirel: --log-level: " + *err);
  return out;
}

}  // namespace mirel
