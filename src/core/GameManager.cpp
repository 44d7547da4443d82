/*
 * Carries the user from login to a running portal and answers for the glasses' orientation. A
 * successful login result is stored first and then announced through the hooks, after which the
 * start step reads the token back from the preference store. Test mode selects the preference key,
 * so saving, loading and deleting the token must happen in the same mode to meet the same entry.
 * Everything outside this object is reached through hooks_, which is never null after
 * construction.
 */
#include "core/GameManager.h"

#include "core/AndroidProcessData.h"
#include "core/ProjectConfig.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Node.h"

namespace mirel {

GameManager::GameManager(PreferenceStore& prefs, std::unique_ptr<GameManagerHooks> hooks)
    : isTest(ProjectConfig::TestMode), prefs_(prefs), hooks_(std::move(hooks)) {
  // A caller may pass null explicitly; the default hooks take its place so that calls need no
  // check.
  if (!hooks_) hooks_ = std::make_unique<GameManagerHooks>();
  if (Instance) Log::Error("GameManager: a second instance replaces the first");
  Instance = this;
}

GameManager::~GameManager() {
  // A replaced instance that is destroyed later must not clear the pointer to its successor.
  if (Instance == this) Instance = nullptr;
}

void GameManager::SetHooks(std::unique_ptr<GameManagerHooks> hooks) {
  hooks_ = hooks ? std::move(hooks) : std::make_unique<GameManagerHooks>();
}

const std::string& GameManager::UserKey() const {
  return isTest ? ProjectConfig::UserKey_Develop : ProjectConfig::UserKey;
}

bool GameManager::CurrentTestMode() { return Instance ? Instance->isTest : ProjectConfig::TestMode; }

const std::string& GameManager::CurrentUserKey() {
  return CurrentTestMode() ? ProjectConfig::UserKey_Develop : ProjectConfig::UserKey;
}

void GameManager::Start() { hooks_->ActiveGlass(); }

bool GameManager::LoadLocalUserInfo() {
  const std::string token = prefs_.GetString(UserKey());
  // A missing entry is expected to read as empty text; UserToken keeps its earlier value in that
  // case.
  if (token.empty()) return false;
  UserToken = token;
  return true;
}

void GameManager::DecodeLoginResult(const LoginResult& result) {
  if (!result.result) {
    Log::Info("GameManager: login failed: {}", result.info);
    hooks_->ShowLoginPanel();
    hooks_->SetLoginError(result.info);
    return;
  }
  M_User = result.user;
  Log::Info("{}  userID:{}", MaskIdentity(result.user.M_Name), result.user.M_Id);
  // This has to come before OnGameStart, which reads the token back under the same key. If nothing
  // usable was stored, that step shows the login prompt again, even though M_User is already set.
  if (!prefs_.SetString(UserKey(), result.user.M_Token) || !prefs_.Save()) {
    Log::Error("GameManager: the access token could not be stored under {}", UserKey());
  }
  hooks_->OnLoginSuccess();
  // The callback captures this object, so it relies on the hook's promise to hand nothing over
  // once owner_ is gone.
  hooks_->RequestAvatar(owner_, [this](Node* model) { SetAvatar(model); });
  OnGameStart();
}

void GameManager::OnGameStart() {
  hooks_->LoadLocalRecords();
  hooks_->RequestHomeAssets();
  // The records and the home request do not wait for the token; only the prompt depends on it.
  if (!LoadLocalUserInfo()) hooks_->ShowLoginPanel();
}

void GameManager::EixtUser() {
  M_User.reset();
  if (prefs_.HasKey(UserKey()) && !prefs_.DeleteKey(UserKey())) {
    Log::Error("GameManager: the stored token under {} could not be deleted", UserKey());
  }
}

void GameManager::SetAvatar(Node* model) {
  if (!model) {
    Log::Info("模型为空");
    return;
  }
  Node* root = testRoot.Get();
  if (!root) {
    Log::Error("GameManager: no avatar root (testRoot) to place the model \"{}\" under", model->Name());
    return;
  }
  // The scene has no render layers; the avatar's camera set-up is left to the scene it lands in.
  model->SetParent(root);
  // Local position (0, -1, 6): the scene's rect transform has no depth, so the 6 is not kept.
  model->anchoredPosition = {0, -1};
  // A half turn about the vertical axis (quaternion (0, 1, 0, 0)).
  model->localRotation = Quaternion(0, 1, 0, 0).EulerAngles();
  model->localScale = {3, 3, 3};
  const Vec2 world = model->Position();
  Log::Info("设置模型位置");
  Log::Info("模型位置 ({}, {})", world.x, world.y);
  Log::Info("模型名字{}", model->Name());
}

// Rotates the host's quaternion by -90 degrees about x, then reorders and negates its components
// before taking the angles. For the initial vector (0, 0, 0, 1), q is the identity, r is about
// (-0.707, 0, 0, 0.707) and adjusted is about (0, -0.707, -0.707, 0).
GlassAngleSteps GameManager::ComputeGlassAngle(const std::array<float, 4>& a) {
  GlassAngleSteps s;
  s.q = Quaternion(a[0], a[1], a[2], a[3]);
  s.r = s.q * Quaternion::Euler({-90, 0, 0});
  s.adjusted = Quaternion(-s.r.y, -s.r.w, s.r.x, -s.r.z);
  s.euler = s.adjusted.EulerAngles();
  return s;
}

std::string GameManager::AppMissingMessage(const std::string& appName) {
  return "检测到您未安装" + appName + "！\n请先下载安装。";
}

void GameManager::OnAppButtonClick(const AppButtonInfo& app) {
  if (AndroidProcessData::IsInstallApp(app.packageName)) {
    // The portal ends only once the other app has started; if the start fails it keeps running,
    // and no download page appears.
    if (AndroidProcessData::OpenPackage(app.packageName)) hooks_->QuitApplication();
    return;
  }
  hooks_->ShowError(AppMissingMessage(app.name), app.dowloadUrl);
}

Vec3 GameManager::GlassAngle() {
  // The vector is stored in rot, so a later call without a reading repeats the last angle; before
  // any reading it uses the initial (0, 0, 0, 1).
  if (auto vector = hooks_->GetRotationVector()) rot = *vector;
  return ComputeGlassAngle(rot).euler;
}

}  // namespace mirel
