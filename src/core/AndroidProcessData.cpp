/*
 * Forwards device requests to the current host activity, which is looked up afresh on each call.
 * Host calls report failure through a result value, which is logged here rather than passed on.
 * The install check and the app start both rest on the package manager's launch query, but only
 * the install check uses the table, so opening an app asks the host again.
 */
#include "core/AndroidProcessData.h"

#include "platform/host/HostActivity.h"
#include "platform/host/HostRuntime.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

HostActivity* Current(const char* call) {
  HostActivity* activity = HostRuntime::CurrentActivity();
  if (!activity) Log::Debug("AndroidProcessData: {}: there is no host activity", call);
  return activity;
}

}  // namespace

void AndroidProcessData::ActiveGlass() {
  if (HostActivity* activity = Current("ActiveGlass")) {
    if (HostCallResult r = activity->activeGlass(); !r) Log::Error("activeGlass Error:{}", r.message);
  }
}

void AndroidProcessData::Vibreator() {
  if (HostActivity* activity = Current("Vibreator")) {
    if (HostCallResult r = activity->createVibration(); !r) Log::Error("createVibration Error:{}", r.message);
  }
}

// Installed here means that the package has a launch intent, so a package that is present but
// cannot be launched counts as not installed.
bool AndroidProcessData::IsInstallApp(const std::string& packageName) {
  if (auto known = IsInstallAppTable.find(packageName); known != IsInstallAppTable.end()) return known->second;
  HostActivity* activity = Current("IsInstallApp");
  HostPackageManager* packages = activity ? activity->getPackageManager() : nullptr;
  // Nobody was asked: "not installed" for now, but not for the run — a host that comes later
  // answers the next question.
  if (!packages) return false;
  bool installed = false;
  LaunchQuery query = packages->getLaunchIntentForPackage(packageName);
  if (!query.call) Log::Error("IsInstallApp {}: the package query failed: {}", packageName, query.call.message);
  else installed = query.intent.has_value();
  IsInstallAppTable[packageName] = installed;
  return installed;
}

bool AndroidProcessData::OpenPackage(const std::string& pkgName, HostActivity* activity) {
  if (!activity) activity = Current("OpenPackage");
  HostPackageManager* packages = activity ? activity->getPackageManager() : nullptr;
  // Without a package manager an empty query stands in, so a missing activity, a missing manager
  // and a package without an intent all end in the one test below. Past that test the activity is
  // non-null and can be used unchecked.
  LaunchQuery query = packages ? packages->getLaunchIntentForPackage(pkgName) : LaunchQuery{};
  if (!query.intent) {
    Log::Info("未安装此软件：{}", pkgName);
    return false;
  }
  if (HostCallResult r = activity->startActivity(*query.intent); !r) {
    Log::Error("OpenPackage {}: {}", pkgName, r.message);
    return false;
  }
  return true;
}

}  // namespace mirel
