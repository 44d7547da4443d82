/*
 * Formats the wall clock's time and copies it into the label, refreshing on enable, start and each
 * fixed step.
 */
#include "statusbar/UI_TopState.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/time/WallClock.h"

namespace mirel {

// Both fields are padded to two digits: five past nine in the morning gives "09:05".
std::string UI_TopState::ClockText(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min);
}

void UI_TopState::FixedUpdate(float) { Refresh(); }

void UI_TopState::Refresh() {
  Text* label = tex_Time.Get();
  if (!label) return;
  const WallClock* wall = HasScene() ? Services().wallClock : nullptr;
  std::string now = ClockText(WallClock::Or(wall).Now());
  // Fixed steps come far more often than the minute changes, so an unchanged text is not written
  // again.
  if (label->text != now) label->text = std::move(now);
}

}  // namespace mirel
