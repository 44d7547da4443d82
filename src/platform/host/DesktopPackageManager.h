#pragma once
// The package manager of the desktop host: the "installed" apps are the entries of a TOML file of
// ours, each a package name and the command that launches it:
//
//   [[app]]
//   packageName = "com.mirel.demo.notes"
//   command = "xdg-open 'http://127.0.0.1:9991/index?video=film_009_01'"
//
// The manager is given one or more candidate files; on every query the first that exists is read,
// so an app added to it is installed from then on (the portal itself remembers its first answer
// per package for the run). No existing file means no app is installed; a file that cannot be read or parsed, or an entry without a package name or with a
// command that cannot be split, is an error logged once (until the fault changes) and the query
// fails; a good file after a bad one works again.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/HostPackageManager.h"

namespace mirel {

class DesktopPackageManager final : public HostPackageManager {
 public:
  explicit DesktopPackageManager(std::filesystem::path appsFile);
  explicit DesktopPackageManager(std::vector<std::filesystem::path> candidates);

  LaunchQuery getLaunchIntentForPackage(const std::string& packageName) override;

  // The first candidate that exists now (empty when none does).
  std::filesystem::path AppsFile() const;

 private:
  struct Entry {
    std::string packageName;
    std::vector<std::string> argv;
  };
  // The entries of the file, or an error text.
  static std::string Read(const std::filesystem::path& file, std::vector<Entry>& entries);

  std::vector<std::filesystem::path> candidates_;
  std::string lastError_;
};

}  // namespace mirel
