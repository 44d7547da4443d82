#pragma once
// The central object of the portal (one instance, GameManager::Instance): the logged-in user and
// the stored access token, the handling of a login outcome, the start of the portal after a
// login, the avatar placement and the glasses orientation.
//
// Calls into parts that live elsewhere (panel stack, home request, watch records, avatar request,
// host activity) go through the hooks object; see GameManagerHooks.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/GameManagerHooks.h"
#include "core/LoginResult.h"
#include "core/Quaternion.h"
#include "core/UserInfo.h"
#include "platform/math/Vector.h"
#include "platform/scene/Handle.h"

namespace mirel {

class Behaviour;
class Node;
class PreferenceStore;

// What OnAppButtonClick needs of an app record: its package, its name and where to download it.
struct AppButtonInfo {
  std::string packageName;
  std::string name;
  std::string dowloadUrl;
};

// The steps of GlassAngle, kept for inspection.
struct GlassAngleSteps {
  Quaternion q;         // the rotation vector as a quaternion (x a0, y a1, z a2, w a3)
  Quaternion r;         // q x e, e = Euler(-90, 0, 0)
  Quaternion adjusted;  // (x -r.y, y -r.w, z r.x, w -r.z)
  Vec3 euler;           // Euler angles of `adjusted`, degrees in [0, 360)
};

class GameManager {
 public:
  // The single instance; set by the constructor, cleared by the destructor.
  static inline GameManager* Instance = nullptr;

  // `prefs` holds the access token; it must outlive the object.
  explicit GameManager(PreferenceStore& prefs,
                       std::unique_ptr<GameManagerHooks> hooks = std::make_unique<GameManagerHooks>());
  ~GameManager();
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // ---- fields, in the documented order ------------------------------------------------------
  bool isTest = false;              // test mode; starts as ProjectConfig::TestMode
  std::optional<UserInfo> M_User;   // the logged-in user; empty when nobody is
  Weak<Behaviour> VideoControl;     // the shared video control panel, once it exists
  std::string UserToken;            // the token read from the preference store at game start
  NodeHandle testRoot;              // parent of the user's avatar model
  std::array<float, 4> rot{0, 0, 0, 1};  // last rotation vector read from the host

  // ---- derived ------------------------------------------------------------------------------
  bool IsLogined() const { return M_User.has_value(); }
  // Preference key of the token: ProjectConfig::UserKey_Develop in test mode, else UserKey.
  const std::string& UserKey() const;
  // The key for the mode in force: the instance's when there is one, else the configured mode.
  static const std::string& CurrentUserKey();
  static bool CurrentTestMode();

  // ---- operations ---------------------------------------------------------------------------
  // The start step of the main stage: asks the host to switch the glasses display on.
  void Start();
  // Reads the token under UserKey into UserToken; false when the entry is missing or empty.
  bool LoadLocalUserInfo();
  // Handles a login outcome: on success keeps the user and the token, tells the panel stack,
  // asks for the avatar and starts the portal; otherwise shows the login prompt with the
  // server's message.
  void DecodeLoginResult(const LoginResult& result);
  // Starts the portal after a successful login (again after every later login).
  void OnGameStart();
  // Logs the user out: forgets the user and deletes the stored token.
  void EixtUser();
  // Places the avatar model under testRoot; a missing model is logged and ignored.
  void SetAvatar(Node* model);
  // Euler angles of the glasses in degrees, from the host's rotation vector (the last one kept
  // when the host gives none).
  Vec3 GlassAngle();
  static GlassAngleSteps ComputeGlassAngle(const std::array<float, 4>& rotationVector);
  // An app's button: an installed app is opened and the portal ends; a missing one shows the
  // error page with the download offer.
  void OnAppButtonClick(const AppButtonInfo& app);
  // Any app record with the members packageName, name and dowloadUrl.
  template <class App>
  void OnAppButtonClick(const App& app) {
    OnAppButtonClick(AppButtonInfo{app.packageName, app.name, app.dowloadUrl});
  }
  // The error page's text for an app that is not installed.
  static std::string AppMissingMessage(const std::string& appName);

  GameManagerHooks& Hooks() { return *hooks_; }
  void SetHooks(std::unique_ptr<GameManagerHooks> hooks);
  PreferenceStore& Prefs() { return prefs_; }

 private:
  PreferenceStore& prefs_;
  std::unique_ptr<GameManagerHooks> hooks_;
  // The owner of the requests made for this object (the avatar): their replies end with it.
  TaskOwnerPtr owner_ = std::make_shared<TaskOwner>();
};

}  // namespace mirel
