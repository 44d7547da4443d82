#include "shell/ShellHost.h"

#include "platform/log/Log.h"

namespace mirel {

void LoggingShellHost::OnReturnClick() { Log::Info("host bridge not wired: \"Return\" not sent"); }
void LoggingShellHost::ClearVideoUrlCallback() { Log::Debug("host bridge not wired: no video address pending"); }
void LoggingShellHost::createVibration() { Log::Info("host bridge not wired: vibration skipped"); }
void LoggingShellHost::SetPortraitOrientation() { Log::Debug("host bridge not wired: orientation unchanged"); }
// The callback is dropped without being run, so a caller must not rely on it to continue.
void ShellHost::GetVideoUrl(const TaskOwnerPtr& /*owner*/, const std::string& fileName, const std::string& /*name*/,
                            ShellVideoUrlCallback /*done*/) {
  Log::Error("host bridge not wired: no playable address for {}", fileName);
}
bool ShellHost::OpenUrl(const std::string& url) {
  Log::Error("host bridge not wired: {} not opened in the browser", url);
  return false;
}
void ShellHost::Quit() { Log::Error("host bridge not wired: the application does not end"); }

void LoggingShellHost::KeepScreenOn() { Log::Debug("host bridge not wired: screen sleep unchanged"); }

}  // namespace mirel
