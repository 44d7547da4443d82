#pragma once
// The device functions, each on the current host activity: the glasses display, vibration, and
// whether an app is installed and opening it.
//
// IsInstallApp answers from IsInstallAppTable once a package has been asked about: the table
// lives for the whole run, so an app installed or removed after the first question keeps its
// first answer until the portal restarts. A failed query counts as not installed (and sticks).
// Without a host activity (or its package manager) the answer is "not installed" and nothing is
// kept, so the question is asked again once a host exists.

#include <map>
#include <string>

namespace mirel {

class HostActivity;

class AndroidProcessData {
 public:
  // Package name -> installed, filled by IsInstallApp.
  static inline std::map<std::string, bool> IsInstallAppTable;

  static void ActiveGlass();
  static void Vibreator();
  static bool IsInstallApp(const std::string& packageName);
  // Starts the package's app with the given activity (null: the current one); false when it is
  // not installed or could not be started (logged).
  static bool OpenPackage(const std::string& pkgName, HostActivity* activity = nullptr);
};

}  // namespace mirel
