#include "shell/ShellHost.h"

#include "platform/log/Log.h"

namespace mirel {

void LoggingShellHost::OnReturnClick() { Log::Info("host bridge not wired: \"Return\" not sent"); }
void LoggingShellHost::ClearVideoUrlCallback() { Log::Debug("host bridge not wired: no video address pending"); }
void LoggingShellHost::createVibration() { Log::Info("host bridge not wired: vibration skipped"); }
void LoggingShellHost::SetPortraitOrientation() { Log::Debug("host bridge not wired: orientation unchanged"); }
void LoggingShellHost::KeepScreenOn() { Log::Debug("host bridge not wired: screen sleep unchanged"); }

}  // namespace mirel
