#include "platform/host/DesktopPackageManager.h"

#include <toml++/toml.h>

#include "platform/host/CommandLineSplit.h"
#include "platform/log/Log.h"

namespace mirel {

DesktopPackageManager::DesktopPackageManager(std::filesystem::path appsFile) : appsFile_(std::move(appsFile)) {}

std::string DesktopPackageManager::Read(std::vector<Entry>& entries) const {
  std::error_code ec;
  if (appsFile_.empty() || !std::filesystem::exists(appsFile_, ec)) return {};
  toml::table table;
  try {
    table = toml::parse_file(appsFile_.string());
  } catch (const toml::parse_error& err) {
    return fmt::format("{}:{}: {}", appsFile_.string(), err.source().begin.line, err.description());
  }
  for (const auto& [key, value] : table) {
    if (key.str() != "app") return fmt::format("{}: unknown key \"{}\" (only [[app]] entries)", appsFile_.string(), key.str());
  }
  const toml::node* apps = table.get("app");
  if (!apps) return {};
  const toml::array* list = apps->as_array();
  if (!list) return fmt::format("{}: \"app\" must be a list of [[app]] entries", appsFile_.string());
  size_t index = 0;
  for (const toml::node& node : *list) {
    ++index;
    const toml::table* app = node.as_table();
    if (!app) return fmt::format("{}: app entry {} is not a table", appsFile_.string(), index);
    auto name = (*app)["packageName"].value<std::string>();
    auto command = (*app)["command"].value<std::string>();
    if (!name || name->empty()) return fmt::format("{}: app entry {} has no packageName", appsFile_.string(), index);
    if (!command) return fmt::format("{}: app {} has no command", appsFile_.string(), *name);
    SplitCommand argv = SplitCommandLine(*command);
    if (!argv.Ok()) return fmt::format("{}: app {}: {}", appsFile_.string(), *name, argv.error);
    entries.push_back({*name, std::move(argv.argv)});
  }
  return {};
}

LaunchQuery DesktopPackageManager::getLaunchIntentForPackage(const std::string& packageName) {
  std::vector<Entry> entries;
  std::string error = Read(entries);
  if (!error.empty()) {
    if (error != lastError_) Log::Error("installed apps: {}", error);
    lastError_ = error;
    return {HostCallResult::Failed(error), std::nullopt};
  }
  lastError_.clear();
  for (Entry& entry : entries) {
    if (entry.packageName == packageName) return {HostCallResult::Done(), LaunchIntent{packageName, std::move(entry.argv)}};
  }
  return {HostCallResult::Done(), std::nullopt};
}

}  // namespace mirel
