#pragma once
// Generates the demo media the catalogue refers to (posters, icons, screenshots, clips, the avatar
// package) by running tools/demo/make-media.py, when the settings ask for it and a file named by
// the manifests is missing. The script draws everything with ffmpeg; nothing is downloaded.

#include <filesystem>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace mirel {

enum class MediaOutcome { Skipped, Complete, Generated, Failed };

class MediaGenerator {
 public:
  // The manifests of a server: the catalogue's (settings.mediaManifest, or
  // <demoDir>/media.json) and the member services' own (the avatar package).
  static std::vector<std::filesystem::path> Manifests(const ServerSettings& settings);

  // The files the manifests name that are not yet in `mediaDir`. A manifest that is missing or
  // unreadable is logged and counts as naming nothing.
  static std::vector<std::string> MissingFiles(const std::vector<std::filesystem::path>& manifests,
                                               const std::filesystem::path& mediaDir);

  // Runs the generator when generation is on and something is missing. Blocks until it ends.
  static MediaOutcome EnsureDemoMedia(const ServerSettings& settings,
                                      const std::filesystem::path& mediaDir);

  // Runs the script (python3, no shell) with the manifests; true when it exits with 0.
  static bool Run(const std::vector<std::filesystem::path>& manifests,
                  const std::filesystem::path& mediaDir);

  static std::filesystem::path ScriptPath();
  static std::filesystem::path MemberManifest();
};

}  // namespace mirel
