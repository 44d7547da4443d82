/*
 * Forwards control requests to the installed hooks, and drops a request whose hook is empty,
 * logging that only the first time.
 */
#include "controls/ControlHooks.h"

#include "platform/log/Log.h"

namespace mirel {

namespace {
bool soundMissingLogged = false;
bool readMissingLogged = false;
}  // namespace

bool ControlHooks::Play(std::string_view clip, float volume) {
  if (!PlaySound) {
    // The flag outlives the call, so repeated focus changes do not flood the log.
    if (!soundMissingLogged) Log::Error("controls: no sound player is set; the clip {} is not played", clip);
    soundMissingLogged = true;
    return false;
  }
  PlaySound(clip, volume);
  return true;
}

bool ControlHooks::CurrentRead(const std::string& contentId) {
  if (!SetCurrentRead) {
    if (!readMissingLogged)
      Log::Error("controls: no reading history is set; the reading position of {} is not taken", contentId);
    readMissingLogged = true;
    return false;
  }
  SetCurrentRead(contentId);
  return true;
}

// Resetting the flags lets an empty hook be logged again afterwards.
void ControlHooks::Clear() {
  PlaySound = nullptr;
  SetCurrentRead = nullptr;
  soundMissingLogged = false;
  readMissingLogged = false;
}

}  // namespace mirel
