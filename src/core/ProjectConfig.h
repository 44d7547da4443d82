#pragma once
// The portal's static configuration: the content server's address, the web player base, the test
// server, test mode, the initial input mode, and the preference keys of the access token.
//
// The server settings default to the reference content server on this machine; the app feeds its
// TOML values and `--server URL` through ApplyOverrides before anything is requested.
//
// ServiceHead is the base of every service address: TestHead in test mode, otherwise
// ServiceIp + ":" + ServicePort (or the `--server` address when one was given). It is computed on
// first use and then fixed for the run, because each service computes its addresses once; test
// mode and the server overrides must therefore be settled before the first request. Changes
// that arrive later are refused with an error naming them.

#include <optional>
#include <string>
#include <vector>

namespace mirel {

// Values from the settings file or the command line; absent members keep the current value.
struct ProjectConfigOverrides {
  std::optional<std::string> serviceIp;         // "http://host" (scheme and host, no port)
  std::optional<std::string> servicePort;       // "9991"
  std::optional<std::string> webViewIp;         // "http://host:8086/index?video="
  std::optional<std::string> testHead;          // "http://host:9991"
  std::optional<std::string> testMode;          // "true" / "false"
  std::optional<std::string> initialInputMode;  // "focus" / "cursor"
  std::optional<std::string> server;            // `--server URL`: the service head for this run
};

// What ApplyOverrides refused, one text per bad value (each also logged once).
struct ProjectConfigProblems {
  std::vector<std::string> errors;
  bool Ok() const { return errors.empty(); }
};

// The two input modes of the touchpad (the raycaster's `IsLockScreen`: true is focus mode).
enum class InputMode { Focus, Cursor };

class ProjectConfig {
 public:
  // ---- settings (defaults point at the reference content server) ---------------------------
  static inline std::string ServiceIp = "http://127.0.0.1";
  static inline std::string ServicePort = "9991";
  static inline std::string WebViewIp = "http://127.0.0.1:8086/index?video=";
  static inline std::string TestHead = "http://127.0.0.1:9991";
  // Test mode at start (GameManager.isTest takes it when created).
  static inline bool TestMode = false;
  // The input mode the raycaster starts in.
  static inline InputMode InitialInputMode = InputMode::Focus;

  // ---- fixed values -------------------------------------------------------------------------
  static inline const bool IsCn = true;
  static inline const std::string UserKey_Develop = "MirelUser_yp_Develop";
  static inline const std::string UserKey = "MirelUser_yp";

  // The base of every service address; fixed on first use (see above).
  static const std::string& ServiceHead();
  // True once ServiceHead has been computed.
  static bool ServiceHeadFixed();
  // The `--server` address given for this run, if any.
  static const std::optional<std::string>& ServerOverride();

  // Applies the values given; each bad value is refused (logged, named in the result) and the
  // rest still apply. Once ServiceHead is fixed, the values that decide it (server address,
  // port, test head, test mode, `--server`) are refused; the web player base and the input
  // mode still apply.
  static ProjectConfigProblems ApplyOverrides(const ProjectConfigOverrides& overrides);

  // Back to the built-in defaults with ServiceHead not yet computed (tests, a fresh start).
  static void RestoreDefaults();

  // Checks of the setting forms, shared with the settings loader: "" when fine, else the fault.
  static std::string CheckBase(const std::string& value);  // "http(s)://host[:port][/path]"
  static std::string CheckPort(const std::string& value);  // 1..65535, digits only
};

}  // namespace mirel
