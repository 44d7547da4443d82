/*
 * Decides from a small text file whether the console overlay is visible. Awake makes sure that the
 * file exists and Start reads it, so Awake has to run first for a fresh folder to yield the
 * default. Both get the path from one helper that logs its own failures, so callers just skip
 * their work when it returns nothing.
 */
#include "core/DebugTool.h"

#include "core/AppDataPath.h"
#include "core/WholeNumber.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

std::optional<std::filesystem::path> ConfigPath() {
  const DataFolder* folder = AppDataPath::Get();
  if (!folder) {
    Log::Error("DebugTool: no data folder is set; {} is not read", DebugTool::kFileName);
    return std::nullopt;
  }
  auto path = folder->Resolve(DebugTool::kFileName);
  if (!path) {
    Log::Error("DebugTool: {}", path.Error());
    return std::nullopt;
  }
  return path.Value();
}

}  // namespace

bool DebugTool::ConsoleShown(std::string_view text) {
  // Without a line break find returns npos, and substr then takes the whole text.
  std::string_view line = text.substr(0, text.find('\n'));
  // A file with CRLF line ends leaves a '\r' here, which would otherwise become part of the
  // number: "LogState:1\r\n" must yield "1".
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view rest = line.substr(colon + 1);
  // A second colon means more than two parts, so "LogState:1:1" hides the console. The word before
  // the colon is not checked.
  if (rest.find(':') != std::string_view::npos) return false;
  return ParseWholeNumber(rest) == 1;
}

void DebugTool::Awake() {
  auto path = ConfigPath();
  // An existing file is left alone, which preserves a setting changed by hand.
  if (!path || Files::Exists(*path)) return;
  if (auto written = Files::WriteFileAtomic(*path, kDefaultContent); !written) {
    Log::Error("DebugTool: could not create {}: {}", path->string(), written.Error());
  }
}

void DebugTool::Start() {
  // Reset first, so that any failure to read the file ends with the console hidden.
  shown_ = false;
  if (auto path = ConfigPath()) {
    Log::Debug("DebugTool: {}", path->string());
    auto text = Files::ReadText(*path);
    if (!text) {
      Log::Error("DebugTool: {}", text.Error());
    } else {
      shown_ = ConsoleShown(text.Value());
    }
  }
  Log::Debug("DebugTool: debug console {}", shown_ ? "shown" : "hidden");
  if (Node* overlay = GetNode().Child(0)) {
    overlay->SetActive(shown_);
  } else if (shown_) {
    Log::Error("DebugTool: node \"{}\" has no child to show as the debug console", GetNode().Name());
  }
}

}  // namespace mirel
