#pragma once
// The persistent data folder of the portal: the preference store, the logs, the picture cache
// ("ImageCache"), downloads ("File"), "LogConfig.txt" and "config.txt" live here.
//
// Its location is a setting; the default is $XDG_DATA_HOME/mirel, or ~/.local/share/mirel when
// XDG_DATA_HOME is unset or not absolute. Open() creates it private to the user (0700).
//
//   auto folder = DataFolder::Open(DataFolder::DefaultPath());
//   if (!folder) Log::Error("{}", folder.Error());
//   auto lyrics = folder.Value().Resolve("File/" + songName + ".lrc");  // refuses "../x"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/FileResult.h"

namespace mirel {

class DataFolder {
 public:
  // Reads an environment variable; empty optional when unset. Tests pass their own.
  using EnvLookup = std::function<std::optional<std::string>(const char*)>;

  // The default location from the environment (XDG_DATA_HOME, then HOME).
  static FileResult<std::filesystem::path> DefaultPath(const EnvLookup& env = SystemEnv);
  static std::optional<std::string> SystemEnv(const char* name);

  // Creates the folder (0700) when missing and returns a handle on it.
  static FileResult<DataFolder> Open(const std::filesystem::path& root);

  const std::filesystem::path& Root() const { return root_; }

  // The path of `relative` inside the folder; refuses names that would leave it.
  FileResult<std::filesystem::path> Resolve(std::string_view relative) const;
  // A sub-folder (created 0700 when missing), e.g. Subfolder("ImageCache").
  FileResult<std::filesystem::path> Subfolder(std::string_view relative) const;

 private:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace mirel
