/*
 * Looks up the launch command of a package in a TOML list. Each query picks the file through
 * AppsFile, parses it anew with Read and searches the entries, so no parsed data is kept between
 * queries. The only state carried over is the last error text, which keeps a repeated fault from
 * filling the log.
 */
#include "platform/host/DesktopPackageManager.h"

#include <toml++/toml.h>

#include "platform/host/CommandLineSplit.h"
#include "platform/log/Log.h"

namespace mirel {

DesktopPackageManager::DesktopPackageManager(std::filesystem::path appsFile)
    : candidates_{std::move(appsFile)} {}

DesktopPackageManager::DesktopPackageManager(std::vector<std::filesystem::path> candidates)
    : candidates_(std::move(candidates)) {}

std::filesystem::path DesktopPackageManager::AppsFile() const {
  for (const auto& file : candidates_) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be checked counts as absent and
    // the next candidate is tried.
    if (!file.empty() && std::filesystem::exists(file, ec)) return file;
  }
  return {};
}

// Stops at the first fault, leaving earlier entries in `entries`; the caller must discard them
// when the text is not empty. One bad entry thus fails queries for the good ones too. An empty
// path or a file without "app" gives no entries and no error.
std::string DesktopPackageManager::Read(const std::filesystem::path& file, std::vector<Entry>& entries) {
  if (file.empty()) return {};
  toml::table table;
  try {
    table = toml::parse_file(file.string());
  } catch (const toml::parse_error& err) {
    return fmt::format("{}:{}: {}", file.string(), err.source().begin.line, err.description());
  }
  for (const auto& [key, value] : table) {
    if (key.str() != "app") return fmt::format("{}: unknown key \"{}\" (only [[app]] entries)", file.string(), key.str());
  }
  const toml::node* apps = table.get("app");
  if (!apps) return {};
  const toml::array* list = apps->as_array();
  if (!list) return fmt::format("{}: \"app\" must be a list of [[app]] entries", file.string());
  // Counted from 1 for the messages, so the first entry is "app entry 1".
  size_t index = 0;
  for (const toml::node& node : *list) {
    ++index;
    const toml::table* app = node.as_table();
    if (!app) return fmt::format("{}: app entry {} is not a table", file.string(), index);
    auto name = (*app)["packageName"].value<std::string>();
    auto command = (*app)["command"].value<std::string>();
    if (!name || name->empty()) return fmt::format("{}: app entry {} has no packageName", file.string(), index);
    if (!command) return fmt::format("{}: app {} has no command", file.string(), *name);
    SplitCommand argv = SplitCommandLine(*command);
    if (!argv.Ok()) return fmt::format("{}: app {}: {}", file.string(), *name, argv.error);
    entries.push_back({*name, std::move(argv.argv)});
  }
  return {};
}

LaunchQuery DesktopPackageManager::getLaunchIntentForPackage(const std::string& packageName) {
  std::vector<Entry> entries;
  std::string error = Read(AppsFile(), entries);
  if (!error.empty()) {
    if (error != lastError_) Log::Error("installed apps: {}", error);
    lastError_ = error;
    return {HostCallResult::Failed(error), std::nullopt};
  }
  // Forgetting the error after a good read lets the same fault be logged again if it returns.
  lastError_.clear();
  for (Entry& entry : entries) {
    // With duplicate package names the first entry wins. Its argv can be moved out because the
    // list is local to this query.
    if (entry.packageName == packageName) return {HostCallResult::Done(), LaunchIntent{packageName, std::move(entry.argv)}};
  }
  return {HostCallResult::Done(), std::nullopt};
}

}  // namespace mirel
