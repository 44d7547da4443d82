#pragma once
// The portal's settings: defaults, then a TOML file (--config), then the command line. Every key
// of the file is documented in assets/mirel.example.toml. A wrong value or an unknown key is an
// error that names the file, the key and what was expected.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/ProjectConfig.h"
#include "platform/host/DesktopActivity.h"
#include "platform/host/HostDefaults.h"
#include "platform/log/Log.h"
#include "platform/math/Vector.h"
#include "platform/render/DrawSurface.h"
#include "platform/image/PictureLimits.h"
#include "services/AvatarLimits.h"

namespace mirel {

struct Settings {
  // [portal]
  std::filesystem::path dataFolder;  // empty: the default data folder ($XDG_DATA_HOME/mirel)
  std::string serverUrl = "http://127.0.0.1:9991";
  bool serverGiven = false;  // server_url or --server named it: it is the service head of the run
  // [content]: the content server's address parts, test mode and the initial input mode, as the
  // portal's configuration takes them (absent: the built-in defaults, the reference server).
  ProjectConfigOverrides content;
  // [host]: the desktop host that stands in for the phone's host app.
  std::string hostUser = "13800138000";                     // the identity of the host's "Login"
  HostAutoLogin hostAutoLogin = HostAutoLogin::OnInitFinish;  // auto_login = false: no login arrives
  std::string hostPrivateKey = kDefaultHostPrivateKey;     // the key agreed with the host SDK
  // How long the host has to deliver its login; none by then: the login form shows.
  int hostLoginWaitSeconds = 10;
  // [weather]: the weather provider. Empty addresses: the content server's stand-ins; the key is
  // a secret, never logged (empty: the stand-in's demo key).
  struct Weather {
    std::string key, ipUrl, cityUrl, weatherUrl;
  } weather;
  // [login]: the identity of the portal at the content server's member service. Secrets: never
  // logged. Empty: the built-in default of each (the reference server's values).
  struct Login {
    std::string appId, signKey, clientId, clientSecret, nickname, userPicture;
  } login;
  // [image_cache]: budgets of the picture cache in memory and in the "ImageCache" folder (MB).
  int imageMemoryMb = 256;
  int imageDiskMb = 512;
  // [image_cache] max_picture_width / max_picture_height / max_picture_megapixels: larger
  // pictures are refused from their header.
  PictureLimits pictureLimits;
  // [web_view]: the browser of web-page films: the user it runs as when the portal runs as root,
  // and the cap of each of its processes' writable memory (MB).
  std::string webViewUser = "nobody";
  int webViewMemoryMb = 1024;
  // [player]: the player's demuxer cache ahead of and behind the playing position (MB).
  int videoCacheMb = 64;
  int videoBackCacheMb = 16;
  // [http] total_timeout_s: no request lasts longer.
  int httpTotalTimeoutSeconds = 60;
  // [avatar]: bounds of the avatar package.
  AvatarLimits avatarLimits;
  size_t lyricMaxBytes = size_t{1} << 20;  // a larger lyric file is refused unread
  // [display]
  bool headless = false;
  // Headless frames as fast as the machine steps them, not at their real time (tests).
  bool fast = false;
  RendererChoice renderer = RendererChoice::Auto;
  Vec2 phoneSize{1080, 2340};
  int fps = 60;
  std::filesystem::path screenshots;  // empty: <data folder>/screenshots when one is needed
  // [run]
  int frames = 0;                     // 0: until the windows close (headless: a short run)
  std::filesystem::path script;       // gesture script to play
  std::filesystem::path preview;      // a layout to show alone on the glasses
  // [sound]
  bool sound = true;
  // [log]
  LogLevel logLevel = LogLevel::Info;
};

// Frames a headless run draws when nothing else says when to stop: enough for the boot stage
// (1 s), the main stage and the wait for a login (1 s) at the default 60 frames a second.
inline constexpr int kHeadlessDefaultFrames = 180;

class SettingsFile {
 public:
  // Applies the TOML text onto `settings`; returns the error text on failure (settings are then
  // left as they were). Relative paths in the file are taken from `baseDir`.
  static std::optional<std::string> Apply(std::string_view toml, std::string_view fileName,
                                          const std::filesystem::path& baseDir, Settings& settings);
  // Reads and applies a file.
  static std::optional<std::string> Load(const std::filesystem::path& file, Settings& settings);

  // Shared checks of the command line and the file; each returns the error text or nothing.
  static std::optional<std::string> ParseRenderer(std::string_view text, RendererChoice& out);
  static std::optional<std::string> ParseLogLevel(std::string_view text, LogLevel& out);
  static std::optional<std::string> CheckServerUrl(std::string_view url);
  // "~/x" becomes $HOME/x; a relative path is taken from `baseDir`.
  static std::filesystem::path ExpandPath(std::string_view text, const std::filesystem::path& baseDir);
};

}  // namespace mirel
