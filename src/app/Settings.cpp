/*
 * Turns TOML text into a Settings value, or into one line of text that says what is wrong and
 * where. Load reads the file and hands it to Apply, which parses it and lets Reader check and copy
 * the values into a scratch Settings that replaces the caller's only when everything passed. Keys
 * that are absent leave the present value alone, so defaults, or values from an earlier call, stay
 * in force.
 */
#include "app/Settings.h"

#include <toml++/toml.h>

#include "platform/http/Url.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace mirel {

namespace {

// Carries a finished error message from deep inside Reader up to Apply, which catches it and
// returns the text; it does not leave this file.
struct Fail {
  std::string text;
};

// Walks one parsed table and fills a Settings. Any wrong name, type or range throws Fail at once,
// so the first problem found is the one reported and the target may be left half filled.
class Reader {
 public:
  Reader(const toml::table& root, std::string file, std::filesystem::path base)
      : root_(root), file_(std::move(file)), base_(std::move(base)) {}

  void Read(Settings& s) {
    // The accepted sections and their keys. A new setting needs its name here as well as a read
    // below, otherwise the name check rejects it before its value is looked at.
    static const std::map<std::string, std::set<std::string>, std::less<>> kKnown = {
        {"portal", {"data_folder", "server_url"}},
        {"display", {"headless", "renderer", "phone_size", "fps", "screenshots"}},
        {"run", {"frames", "script", "preview"}},
        {"sound", {"enabled"}},
        {"log", {"level"}},
        {"content", {"service_ip", "service_port", "web_view_ip", "test_head", "test_mode", "input_mode"}},
        {"host", {"user", "auto_login", "private_key", "login_wait_s"}},
        {"weather", {"key", "ip_url", "city_url", "weather_url"}},
        {"login", {"app_id", "sign_key", "client_id", "client_secret", "nickname", "user_picture"}},
        {"image_cache", {"memory_mb", "disk_mb", "max_picture_width", "max_picture_height", "max_picture_megapixels"}},
        {"http", {"total_timeout_s"}},
        {"web_view", {"user", "memory_mb"}},
        {"player", {"cache_mb", "back_cache_mb"}},
        {"avatar", {"max_kb", "max_nodes", "max_depth", "max_pictures", "max_picture_side"}},
        {"lyrics", {"max_kb"}},
    };
    // Names are checked over the whole table before any value is read, so a misspelt key stops the
    // load instead of silently leaving a default in place.
    for (auto&& [key, node] : root_) {
      auto section = kKnown.find(key.str());
      if (section == kKnown.end()) Error(std::string(key.str()), "", "unknown section (expected portal, display, run, sound, log, content, host, weather, login, image_cache, http, avatar, web_view, player, lyrics)");
      // Catches a section name used as a plain value, such as log = 3 at the top of the file.
      const toml::table* table = node.as_table();
      if (!table) Error(std::string(key.str()), "", "expected a [section]");
      for (auto&& [k, v] : *table)
        if (!section->second.count(std::string(k.str()))) {
          // The set is sorted, so the list is alphabetical: a bad key in [portal] gives "known:
          // data_folder, server_url".
          std::string known;
          for (const auto& name : section->second) known += (known.empty() ? "" : ", ") + name;
          Error(section->first, std::string(k.str()), "unknown key (known: " + known + ")");
        }
    }
    if (auto v = String("portal", "data_folder")) s.dataFolder = SettingsFile::ExpandPath(*v, base_);
    if (auto v = String("portal", "server_url")) {
      if (auto e = SettingsFile::CheckServerUrl(*v)) Error("portal", "server_url", *e);
      s.serverUrl = *v;
      // Records that the address came from the configuration, which the value alone could not show
      // if it equals the default.
      s.serverGiven = true;
    }
    // The condition tests whether the key is present, and *v is its value; a written false
    // therefore still gets stored.
    if (auto v = Bool("display", "headless")) s.headless = *v;
    if (auto v = String("display", "renderer"))
      if (auto e = SettingsFile::ParseRenderer(*v, s.renderer)) Error("display", "renderer", *e);
    if (const toml::node* n = Node("display", "phone_size")) {
      const toml::array* a = n->as_array();
      // The array must hold exactly two whole numbers; [1280, 720.0] fails because the second is a
      // float.
      if (!a || a->size() != 2 || !(*a)[0].is_integer() || !(*a)[1].is_integer())
        Error("display", "phone_size", "expected [width, height] in pixels");
      // Kept in 64 bits until the range check is done, so a huge number cannot wrap into the
      // permitted range.
      int64_t w = *(*a)[0].value<int64_t>(), h = *(*a)[1].value<int64_t>();
      if (w < 64 || h < 64 || w > 8192 || h > 8192) Error("display", "phone_size", "each side must be 64..8192");
      s.phoneSize = {static_cast<float>(w), static_cast<float>(h)};
    }
    if (auto v = Int("display", "fps", 1, 240)) s.fps = static_cast<int>(*v);
    if (auto v = String("display", "screenshots")) s.screenshots = SettingsFile::ExpandPath(*v, base_);
    if (auto v = Int("run", "frames", 0, 100000000)) s.frames = static_cast<int>(*v);
    if (auto v = String("run", "script")) s.script = SettingsFile::ExpandPath(*v, base_);
    if (auto v = String("run", "preview")) s.preview = SettingsFile::ExpandPath(*v, base_);
    if (auto v = Bool("sound", "enabled")) s.sound = *v;
    if (auto v = String("log", "level"))
      if (auto e = SettingsFile::ParseLogLevel(*v, s.logLevel)) Error("log", "level", *e);
    ReadContent(s.content);
    if (auto v = String("host", "user")) {
      if (v->empty() || v->find_first_of(" \t\r\n\"") != std::string::npos)
        Error("host", "user", "expected a user identity without spaces or quotes");
      s.hostUser = *v;
    }
    // Three cases: true logs in on init finish, false means never, and an absent key keeps
    // whatever the settings already held.
    if (auto v = Bool("host", "auto_login")) s.hostAutoLogin = *v ? HostAutoLogin::OnInitFinish : HostAutoLogin::Never;
    if (auto v = String("host", "private_key")) {
      if (v->empty()) Error("host", "private_key", "must not be empty");
      s.hostPrivateKey = *v;
    }
    if (auto v = Int("host", "login_wait_s", 1, 3600)) s.hostLoginWaitSeconds = static_cast<int>(*v);
    if (auto v = String("weather", "key")) {
      // Exactly 32 characters from 0-9 and a-f, so upper-case digits fail. The message leaves the
      // value out, which keeps the key out of error output.
      const bool ok = v->size() == 32 && v->find_first_not_of("0123456789abcdef") == std::string::npos;
      if (!ok) Error("weather", "key", "expected 32 lower-case hexadecimal characters");
      s.weather.key = *v;
    }
    // Pairs each key with the field it fills, so the three addresses share one check; the address
    // is stored as written, not in its parsed form.
    for (auto [key, out] : {std::pair{"ip_url", &s.weather.ipUrl}, std::pair{"city_url", &s.weather.cityUrl},
                            std::pair{"weather_url", &s.weather.weatherUrl}}) {
      if (auto v = String("weather", key)) {
        if (UrlParse parsed = ParseHttpUrl(*v); !parsed)
          Error("weather", key, "expected an http:// or https:// address; " + parsed.error);
        *out = *v;
      }
    }
    ReadLogin(s.login);
    if (auto v = Int("image_cache", "memory_mb", 8, 65536)) s.imageMemoryMb = static_cast<int>(*v);
    if (auto v = Int("image_cache", "disk_mb", 8, 1048576)) s.imageDiskMb = static_cast<int>(*v);
    if (auto v = Int("image_cache", "max_picture_width", 16, 65535)) s.pictureLimits.maxWidth = static_cast<int>(*v);
    if (auto v = Int("image_cache", "max_picture_height", 16, 65535)) s.pictureLimits.maxHeight = static_cast<int>(*v);
    // The file gives millions of pixels and the limit counts single ones: 40 becomes 40,000,000.
    // The product is formed in 64 bits.
    if (auto v = Int("image_cache", "max_picture_megapixels", 1, 1024)) s.pictureLimits.maxPixels = *v * 1'000'000;
    if (auto v = Int("http", "total_timeout_s", 1, 86400)) s.httpTotalTimeoutSeconds = static_cast<int>(*v);
    if (auto v = String("web_view", "user")) {
      if (v->empty() || *v == "root" || v->find_first_of(" \t\r\n/:") != std::string::npos)
        Error("web_view", "user", "expected the name of an unprivileged user of this machine");
      s.webViewUser = *v;
    }
    if (auto v = Int("web_view", "memory_mb", 256, 65536)) s.webViewMemoryMb = static_cast<int>(*v);
    if (auto v = Int("player", "cache_mb", 1, 4096)) s.videoCacheMb = static_cast<int>(*v);
    if (auto v = Int("player", "back_cache_mb", 0, 4096)) s.videoBackCacheMb = static_cast<int>(*v);
    // Kilobytes to bytes by a shift of ten: 512 becomes 524,288. The cast comes first so that the
    // shift is done in size_t.
    if (auto v = Int("avatar", "max_kb", 1, 1048576)) s.avatarLimits.maxBytes = static_cast<size_t>(*v) << 10;
    if (auto v = Int("avatar", "max_nodes", 1, 1000000)) s.avatarLimits.maxNodes = static_cast<int>(*v);
    if (auto v = Int("avatar", "max_depth", 1, 256)) s.avatarLimits.maxDepth = static_cast<int>(*v);
    if (auto v = Int("avatar", "max_pictures", 0, 10000)) s.avatarLimits.maxPictures = static_cast<int>(*v);
    if (auto v = Int("lyrics", "max_kb", 1, 65536)) s.lyricMaxBytes = static_cast<size_t>(*v) << 10;
    if (auto v = Int("avatar", "max_picture_side", 1, 65535)) {
      // One side length sets width, height and pixel count together: 2048 gives 2048 x 2048 and
      // 4,194,304 pixels. The square is taken in 64 bits, as 65535 squared does not fit a signed
      // 32-bit integer.
      s.avatarLimits.pictures = {static_cast<int>(*v), static_cast<int>(*v), *v * *v};
    }
  }

 private:
  // The [content] values, checked here so that a wrong one stops the start with its key named.
  void ReadContent(ProjectConfigOverrides& c) const {
    // CheckBase reports success with an empty string, unlike the SettingsFile checks, which use an
    // empty optional.
    auto base = [&](const char* key, std::optional<std::string>& out) {
      if (auto v = String("content", key)) {
        if (std::string e = ProjectConfig::CheckBase(*v); !e.empty()) Error("content", key, e);
        out = *v;
      }
    };
    base("service_ip", c.serviceIp);
    base("web_view_ip", c.webViewIp);
    base("test_head", c.testHead);
    // Both 8080 and "8080" end as the text 8080. Any other type becomes an empty string and goes
    // through CheckPort like the rest.
    if (const toml::node* n = Node("content", "service_port")) {
      // A port may be written as a number or as text.
      std::string port = n->is_integer() ? std::to_string(n->as_integer()->get())
                         : n->is_string() ? n->as_string()->get()
                                          : std::string();
      if (std::string e = ProjectConfig::CheckPort(port); !e.empty()) Error("content", "service_port", e);
      c.servicePort = port;
    }
    // The override is held as text, so the boolean is spelled out; an absent key leaves it unset
    // or as it was.
    if (auto v = Bool("content", "test_mode")) c.testMode = *v ? "true" : "false";
    if (auto v = String("content", "input_mode")) {
      if (*v != "focus" && *v != "cursor") Error("content", "input_mode", "expected focus or cursor (got \"" + *v + "\")");
      c.initialInputMode = *v;
    }
  }

  void ReadLogin(Settings::Login& l) const {
    // The error names the key but not the value, so a mistyped signing key is not echoed.
    auto hex32 = [&](const char* key, std::string& out) {
      if (auto v = String("login", key)) {
        bool ok = v->size() == 32 && v->find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!ok) Error("login", key, "expected 32 lower-case hexadecimal characters");
        out = *v;
      }
    };
    auto text = [&](const char* key, std::string& out, bool noColon) {
      if (auto v = String("login", key)) {
        if (v->empty()) Error("login", key, "must not be empty");
        if (noColon && v->find(':') != std::string::npos) Error("login", key, "must not contain ':'");
        out = *v;
      }
    };
    hex32("app_id", l.appId);
    hex32("sign_key", l.signKey);
    text("client_id", l.clientId, true);
    text("client_secret", l.clientSecret, false);
    text("nickname", l.nickname, false);
    text("user_picture", l.userPicture, false);
  }

  // Does not return, so callers may use a value right after their check without an else branch. A
  // result reads "config a.toml: [display] fps: must be 1..240 (got 500)"; an empty key leaves
  // only the section.
  [[noreturn]] void Error(const std::string& section, const std::string& key, const std::string& what) const {
    std::string where = "[" + section + "]" + (key.empty() ? "" : " " + key);
    throw Fail{"config " + file_ + ": " + where + ": " + what};
  }
  // Null when either the section or the key is missing: indexing an absent section yields an empty
  // view, whose as_table() is null.
  const toml::node* Node(const char* section, const char* key) const {
    const toml::table* t = root_[section].as_table();
    return t ? t->get(key) : nullptr;
  }
  // Separates absent from wrong: a missing key gives nullopt, while a value of another type
  // throws. Bool and Int follow the same rule.
  std::optional<std::string> String(const char* section, const char* key) const {
    const toml::node* n = Node(section, key);
    if (!n) return std::nullopt;
    if (!n->is_string()) Error(section, key, "expected a string in quotes");
    return *n->value<std::string>();
  }
  std::optional<bool> Bool(const char* section, const char* key) const {
    const toml::node* n = Node(section, key);
    if (!n) return std::nullopt;
    if (!n->is_boolean()) Error(section, key, "expected true or false");
    return *n->value<bool>();
  }
  // Both bounds are inclusive. Callers narrow the result to int or size_t, so a bound must fit the
  // type it is cast to.
  std::optional<int64_t> Int(const char* section, const char* key, int64_t lo, int64_t hi) const {
    const toml::node* n = Node(section, key);
    if (!n) return std::nullopt;
    if (!n->is_integer()) Error(section, key, "expected a whole number");
    int64_t v = *n->value<int64_t>();
    if (v < lo || v > hi) Error(section, key, "must be " + std::to_string(lo) + ".." + std::to_string(hi) + " (got " + std::to_string(v) + ")");
    return v;
  }

  // Borrowed, not copied: the table has to outlive the Reader.
  const toml::table& root_;
  std::string file_;
  std::filesystem::path base_;
};

}  // namespace

// Returns nullopt on success and the error text on failure. Relative paths in the text are
// resolved against baseDir.
std::optional<std::string> SettingsFile::Apply(std::string_view text, std::string_view fileName,
                                               const std::filesystem::path& baseDir, Settings& settings) {
  toml::table root;
  try {
    root = toml::parse(text, fileName);
  } catch (const toml::parse_error& e) {
    std::ostringstream msg;
    msg << "config " << fileName << ": line " << e.source().begin.line << ": " << e.description();
    return msg.str();
  }
  // Reader may fail after storing some values, so it works on a copy; on any error the caller's
  // settings are exactly as before.
  Settings updated = settings;
  try {
    Reader(root, std::string(fileName), baseDir).Read(updated);
  } catch (const Fail& f) {
    return f.text;
  }
  settings = std::move(updated);
  return std::nullopt;
}

// Paths in the file are relative to the file's own folder. A bare file name has an empty parent,
// and then they stay relative to the working directory.
std::optional<std::string> SettingsFile::Load(const std::filesystem::path& file, Settings& settings) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "config " + file.string() + ": cannot be read";
  std::string text{std::istreambuf_iterator<char>(in), {}};
  return Apply(text, file.string(), file.parent_path(), settings);
}

// Writes out only when the text matches, and matching is case-sensitive; "gl" is a second spelling
// of accelerated.
std::optional<std::string> SettingsFile::ParseRenderer(std::string_view text, RendererChoice& out) {
  if (text == "auto") out = RendererChoice::Auto;
  else if (text == "software") out = RendererChoice::Software;
  else if (text == "accelerated" || text == "gl") out = RendererChoice::Accelerated;
  else return "expected auto, software or accelerated (got \"" + std::string(text) + "\")";
  return std::nullopt;
}

std::optional<std::string> SettingsFile::ParseLogLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") out = LogLevel::Debug;
  else if (text == "info") out = LogLevel::Info;
  else if (text == "warn") out = LogLevel::Warn;
  else if (text == "error") out = LogLevel::Error;
  else return "expected debug, info, warn or error (got \"" + std::string(text) + "\")";
  return std::nullopt;
}

// Only checks; the caller stores the address itself. The parser's own reason is appended to the
// message.
std::optional<std::string> SettingsFile::CheckServerUrl(std::string_view url) {
  UrlParse parsed = ParseHttpUrl(url);
  if (!parsed) return "expected an address such as http://127.0.0.1:9991; " + parsed.error;
  return std::nullopt;
}

// With HOME=/home/me and base /etc/app, "~/data" becomes /home/me/data, "data" becomes
// /etc/app/data, and an absolute path is unchanged.
std::filesystem::path SettingsFile::ExpandPath(std::string_view text, const std::filesystem::path& baseDir) {
  std::string s(text);
  // Only the bare tilde and "~/" are expanded; "~name/x" counts as an ordinary relative path, as
  // does "~/x" when HOME is unset or empty.
  if (s == "~" || s.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (home && *home) s = std::string(home) + s.substr(1);
  }
  std::filesystem::path p(s);
  if (p.is_relative() && !baseDir.empty()) p = baseDir / p;
  return p;
}

}  // namespace mirel
