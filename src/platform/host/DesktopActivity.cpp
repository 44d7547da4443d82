/*
 * Plays the host application's part on a desktop: it answers the portal's calls and sends messages
 * back. Calls that need a window go to installed handlers and are counted whether or not one is
 * set. Messages wait in a queue and reach HostRuntime when Pump drains it, so hostCallback returns
 * before the "Login" it triggers is delivered.
 */
#include "platform/host/DesktopActivity.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"
#include "platform/log/SecretMask.h"

namespace mirel {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Hamilton product a * b of quaternions (x, y, z, w).
std::array<float, 4> Multiply(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  return {a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
          a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
          a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
          a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]};
}

// A rotation quaternion holds half the angle: 90 degrees about axis 2 gives sin 45° = 0.707 in
// slot 2 and cos 45° = 0.707 in slot 3.
std::array<float, 4> AboutAxis(float degrees, int axis) {
  std::array<float, 4> q{0, 0, 0, std::cos(degrees * kDegToRad / 2)};
  q[static_cast<size_t>(axis)] = std::sin(degrees * kDegToRad / 2);
  return q;
}

}  // namespace

DesktopActivity::DesktopActivity(DesktopActivitySettings settings)
    : settings_(std::move(settings)), packages_(settings_.appsFiles) {}

HostCallResult DesktopActivity::activeGlass() {
  ++glassesActivations_;
  if (showGlasses_) showGlasses_();
  else if (!noWindowLogged_) {
    // Limits the message to the first call without a window; later ones are only counted.
    noWindowLogged_ = true;
    Log::Info("desktop host: activeGlass with no glasses window to show (headless)");
  }
  return HostCallResult::Done();
}

HostCallResult DesktopActivity::createVibration() {
  ++vibrations_;
  if (vibrate_) vibrate_();
  else Log::Debug("desktop host: vibration (no phone window to shake)");
  return HostCallResult::Done();
}

std::optional<std::array<float, 4>> DesktopActivity::getRotationVector() { return rotation_; }

bool DesktopActivity::SetRotationVector(const std::array<float, 4>& q) {
  const float n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  // Catches NaN and infinity as well as lengths too small to divide by. A refused vector leaves
  // rotation_ unchanged, while (0, 0, 0, 2) is accepted and stored as (0, 0, 0, 1).
  if (!std::isfinite(n) || n < 1e-6f) {
    Log::Error("desktop host: rotation vector ({}, {}, {}, {}) refused: not a rotation", q[0], q[1], q[2], q[3]);
    return false;
  }
  rotation_ = {q[0] / n, q[1] / n, q[2] / n, q[3] / n};
  return true;
}

void DesktopActivity::Turn(float yawDegrees, float pitchDegrees) {
  // Yaw wraps and keeps its sign: 350 + 20 becomes 10, and -350 - 20 becomes -10. Pitch stops one
  // degree short of straight up or down.
  yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
  pitch_ = std::clamp(pitch_ + pitchDegrees, -89.0f, 89.0f);
  // The sensor's world has z up: yaw about z, then pitch about the head's sideways axis x.
  rotation_ = Multiply(AboutAxis(yaw_, 2), AboutAxis(pitch_, 0));
}

HostCallResult DesktopActivity::hostCallback(const std::string& name, const std::string& json) {
  notifications_.push_back({name, json});
  // The user travels in "value" ({"name":"user","value":...}); a log line shows its last digits only.
  Log::Info("desktop host: hostCallback {} {}", name, MaskIdentityMembers(json, {"value"}));
  if (name == "InitFinish" && settings_.autoLogin == HostAutoLogin::OnInitFinish && !settings_.user.empty()) {
    QueueMessage("Login", LoginMessage(settings_.user));
  }
  return HostCallResult::Done();
}

HostCallResult DesktopActivity::startActivity(const LaunchIntent& intent) { return launcher_.Launch(intent.argv); }

void DesktopActivity::QueueMessage(std::string name, std::string argument) {
  messages_.Post([name = std::move(name), argument = std::move(argument)] { HostRuntime::SendMessage(name, argument); });
}

std::string DesktopActivity::LoginMessage(const std::string& user) {
  nlohmann::json message;
  // Going through the JSON library escapes quotes and backslashes in the user text.
  message["user"] = user;
  return message.dump();
}

void DesktopActivity::Pump() {
  launcher_.Reap();
  messages_.Drain();
}

}  // namespace mirel
