#pragma once
// What the controls need from parts of the program they must not depend on: sound playback and
// the reading position of the fiction being opened. The app fills these once when the main stage
// starts; tests put fakes in. An empty hook is logged (once per hook) and the call is dropped, so
// a control never fails for want of it.
//
//   ControlHooks::PlaySound = [&sounds](std::string_view clip, float volume) { sounds.Play(clip, volume); };
//   ControlHooks::SetCurrentRead = [](const std::string& id) {
//     PlayerHistory::currentRead = {id, PlayerHistory::GetReadHistory(id)};
//   };
//
// Opening a record goes through the registry slot CallBackMgr::ShowAssetContentPanel.

#include <functional>
#include <string>
#include <string_view>

namespace mirel {

class ControlHooks {
 public:
  // Plays a short clip by name ("bo") at a volume of 0..1.
  static inline std::function<void(std::string_view clip, float volume)> PlaySound;
  // Makes the fiction with this content id the one being read, at its remembered chapter.
  static inline std::function<void(const std::string& contentId)> SetCurrentRead;

  // Call the hooks; false (and one log line per hook) when the hook is empty.
  static bool Play(std::string_view clip, float volume);
  static bool CurrentRead(const std::string& contentId);

  // Empties both hooks and forgets which empty hooks were already logged (tests).
  static void Clear();
};

}  // namespace mirel
