/*
 * Keeps one process-wide record of the installed host and the message receiver, which the static
 * methods read and replace. The host side and the receiver are set independently, so either may
 * come first. There is no locking.
 */
#include "platform/host/HostRuntime.h"

#include "platform/host/GlassSDK.h"
#include "platform/host/GlassUtils.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

struct Installed {
  HostActivity* activity = nullptr;
  GlassSDKFactory sdk;
  GlassUtilsFactory usb;
  HostMessageReceiver receiver;
};

// Created on first use, so it is ready even for a call made during static initialisation.
Installed& State() {
  static Installed state;
  return state;
}

}  // namespace

void HostRuntime::Install(HostActivity* activity, GlassSDKFactory sdk, GlassUtilsFactory usb) {
  State().activity = activity;
  State().sdk = std::move(sdk);
  State().usb = std::move(usb);
}

// The receiver is left in place, so it also serves a host installed later.
void HostRuntime::Uninstall() { Install(nullptr, {}, {}); }

HostActivity* HostRuntime::CurrentActivity() { return State().activity; }

std::shared_ptr<GlassSDK> HostRuntime::NewGlassSDK() { return State().sdk ? State().sdk() : nullptr; }

std::unique_ptr<GlassUtils> HostRuntime::NewGlassUtils(HostActivity& activity) {
  return State().usb ? State().usb(activity) : nullptr;
}

void HostRuntime::SetMessageReceiver(HostMessageReceiver receiver) { State().receiver = std::move(receiver); }

bool HostRuntime::SendMessage(const std::string& name, const std::string& argument) {
  // A copy: the receiver may replace itself while it runs.
  HostMessageReceiver receiver = State().receiver;
  if (!receiver) {
    Log::Error("host message \"{}\" dropped: nothing receives host messages", name);
    return false;
  }
  receiver(name, argument);
  return true;
}

}  // namespace mirel
