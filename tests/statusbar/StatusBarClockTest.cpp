// The status bar's clock: the local time as "HH:mm", refreshed on every fixed step, through
// midnight and across a change of day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/time/WallClock.h"
#include "statusbar/UI_TopState.h"

namespace mirel {
namespace {

using namespace std::chrono;

// The machine's time zone as UTC for the test, and back afterwards.
class UtcZone {
 public:
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) before_ = tz, had_ = true;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~UtcZone() {
    if (had_) setenv("TZ", before_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string before_;
  bool had_ = false;
};

system_clock::time_point At(int64_t secondsSince1970) { return system_clock::time_point(seconds(secondsSince1970)); }

TEST(UI_TopState, FormatsTheHourAndMinuteThroughMidnight) {
  UtcZone utc;
  struct Case {
    int64_t at;
    const char* text;
  } cases[] = {
      {1767225599, "23:59"},  // 2025-12-31 23:59:59
      {1767225600, "00:00"},  // 2026-01-01 00:00:00
      {1767225660, "00:01"},
      {1767229199, "00:59"},
      {1767268800, "12:00"},
      {1767261600 + 9 * 3600 + 5 * 60, "19:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(UI_TopState::ClockText(At(c.at)), c.text) << c.at;
}

TEST(UI_TopState, TheLabelFollowsTheWallClockAcrossADayChange) {
  UtcZone utc;
  ManualWallClock wall(At(1767225540));  // 23:59:00
  EngineSetup setup;
  setup.wallClock = &wall;
  Engine engine(setup);
  Node* bar = Node::Create("TopState", &engine.GetScene().Root(Canvas::Glasses));
  Node* label = Node::Create("Time", bar);
  auto* text = label->AddComponent<Text>();
  auto* state = bar->AddComponent<UI_TopState>();
  state->tex_Time = Ref<Text>(text);
  engine.Step(1.0f / 60);
  EXPECT_EQ(text->text, "23:59");
  wall.Advance(seconds(60));  // midnight: a new day
  engine.Step(1.0f / 60);
  engine.Step(1.0f / 60);  // at least one fixed step has run
  EXPECT_EQ(text->text, "00:00");
  wall.Advance(hours(13) + minutes(7));
  for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
  EXPECT_EQ(text->text, "13:07");
}

}  // namespace
}  // namespace mirel
