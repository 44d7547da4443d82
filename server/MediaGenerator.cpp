/*
 * Fills the media folder by running a Python script in a child process, and only when a file named
 * by a manifest is not there yet. EnsureDemoMedia drives the work: it collects the manifests, has
 * MissingFiles compare them with the disk, and hands those that exist to Run, which starts the
 * script and waits for it. Nothing is kept between calls, so each call looks at the disk again.
 * Generated rests on the script's exit status alone; the folder is not checked a second time.
 */
#include "server/MediaGenerator.h"

#include "server/InstallPaths.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "server/MediaFiles.h"

// POSIX leaves this declaration to the program. Run passes it on so that the child gets the
// server's own environment.
extern char** environ;

namespace mirel {

std::filesystem::path MediaGenerator::ScriptPath() {
  return ShareDir() / "tools" / "demo" / "make-media.py";
}

std::filesystem::path MediaGenerator::MemberManifest() {
  return ShareDir() / "tools" / "demo" / "member-media.json";
}

std::vector<std::filesystem::path> MediaGenerator::Manifests(const ServerSettings& settings) {
  std::filesystem::path catalogue = settings.mediaManifest;
  if (catalogue.empty()) catalogue = settings.demoDir / "media.json";
  return {catalogue, MemberManifest()};
}

std::vector<std::string> MediaGenerator::MissingFiles(const std::vector<std::filesystem::path>& manifests,
                                                      const std::filesystem::path& mediaDir) {
  std::vector<std::string> missing;
  for (const auto& manifest : manifests) {
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
      Log::Error("demo media: manifest {} cannot be read", manifest.string());
      continue;
    }
    // With exceptions off, malformed JSON yields a discarded value, which is neither object nor
    // array and so ends in the error below instead of throwing.
    auto data = nlohmann::json::parse(in, nullptr, false);
    // A manifest may be a bare list or an object holding the list under "media".
    if (data.is_object() && data.contains("media")) data = data["media"];
    if (!data.is_array()) {
      Log::Error("demo media: manifest {} is not a JSON list of entries", manifest.string());
      continue;
    }
    for (const auto& entry : data) {
      if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) continue;
      const std::string file = entry["file"].get<std::string>();
      // The script refuses such entries with a clear message; here they simply count as missing.
      std::error_code ec;
      // The path check comes first, so a name such as "../x" is never looked up on disk. The
      // error_code overload makes a failed lookup count as missing instead of throwing.
      if (!MediaFiles::IsPlainRelativePath(file) ||
          !std::filesystem::is_regular_file(mediaDir / file, ec)) {
        missing.push_back(file);
      }
    }
  }
  return missing;
}

MediaOutcome MediaGenerator::EnsureDemoMedia(const ServerSettings& settings,
                                             const std::filesystem::path& mediaDir) {
  if (settings.mediaGeneration == MediaGeneration::Off) return MediaOutcome::Skipped;
  const auto manifests = Manifests(settings);
  const auto missing = MissingFiles(manifests, mediaDir);
  if (missing.empty()) return MediaOutcome::Complete;
  Log::Info("demo media: generating {} missing files into {}", missing.size(), mediaDir.string());
  std::vector<std::filesystem::path> readable;
  for (const auto& manifest : manifests) {
    if (std::filesystem::is_regular_file(manifest)) readable.push_back(manifest);
  }
  return Run(readable, mediaDir) ? MediaOutcome::Generated : MediaOutcome::Failed;
}

bool MediaGenerator::Run(const std::vector<std::filesystem::path>& manifests,
                         const std::filesystem::path& mediaDir) {
  // An empty list would start the script with no manifest at all; the caller reports this as
  // Failed.
  if (manifests.empty()) return false;
  std::vector<std::string> args = {"python3", ScriptPath().string(), "--quiet", "--out", mediaDir.string()};
  for (const auto& manifest : manifests) {
    args.push_back("--manifest");
    args.push_back(manifest.string());
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so `args` must be complete before this loop
  // and stay unchanged until the spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so the message is built from `spawned` and not
  // from errno.
  if (spawned != 0) {
    Log::Error("demo media: cannot start python3: {}", std::strerror(spawned));
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would be left unreaped and its
  // result lost.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Log::Error("demo media: lost the generator process: {}", std::strerror(errno));
      return false;
    }
  }
  // The exit code has meaning only after a normal exit; a script killed by a signal is logged as
  // -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Error("demo media: generator failed (exit {}); see its messages above",
               WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return false;
  }
  return true;
}

}  // namespace mirel
