/*
 * Checks the player that turns a small text language into touches, keys, typed text and hook calls
 * on an engine. LoadText parses and checks the script first; Play then steps the engine until the
 * script ends or fails, and returns the number of frames it ran. A recogniser hook in the fixture
 * copies the input of each frame into seen, which tests compare with the frames they expect. Hooks
 * and conditions are set on the player before Play, which calls them between frames. Await tests
 * put FakeRealTime in place of real time, so they reach a limit without waiting for it.
 */
#include "platform/engine/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

// The input state of one frame. Touches are held by value, because the engine's own list changes
// with the next frame.
struct Seen {
  uint64_t frame;
  std::vector<Touch> touches;
  bool keyDown;
  bool keyUp;
};

// An engine whose recogniser hook records the touches of every frame, as the touchpad
// recogniser will read them.
struct ScriptFixture : ::testing::Test {
  Engine engine;
  std::vector<Seen> seen;
  std::vector<std::string> hooks;
  ScriptFixture() {
    // Recogniser hooks run after the input phase, so each record holds what the script sent for
    // that same frame.
    engine.AddHook(HookKind::Recogniser, [this](float) {
      Input& in = engine.GetInput();
      seen.push_back({engine.GetClock().FrameCount(), in.Touches(), in.GetKeyDown("Escape"), in.GetKeyUp("Escape")});
    });
  }
  ScriptSettings Settings() {
    ScriptSettings s;
    // Swipes start here, which gives the tests round numbers to check against.
    s.origin = {500, 1000};
    return s;
  }
};

using ScriptPlayerTest = ScriptFixture;

TEST_F(ScriptPlayerTest, DownMoveUpGivePhasesAndPositionsFrameByFrame) {
  ScriptPlayer player(engine, Settings());
  // The move takes an offset and not a target. At 60 frames a second 0.05 s is three frames, so
  // (30, -60) is split into steps of (10, -20), from (100, 200) to (130, 140).
  ASSERT_TRUE(player.LoadText("down 100 200\nmove 30 -60 over 0.05\nup\n", "t.txt"));
  EXPECT_EQ(player.Play(), 5u);  // down, three move frames, up
  struct Expect {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
  };
  // The up frame keeps the last position and has no movement of its own.
  const Expect expected[] = {
      {TouchPhase::Began, {100, 200}, {0, 0}},     {TouchPhase::Moved, {110, 180}, {10, -20}},
      {TouchPhase::Moved, {120, 160}, {10, -20}},  {TouchPhase::Moved, {130, 140}, {10, -20}},
      {TouchPhase::Ended, {130, 140}, {0, 0}},
  };
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Has to stop the test on a wrong count, because touches[0] is read next.
    ASSERT_EQ(seen[i].touches.size(), 1u) << i;
    const Touch& t = seen[i].touches[0];
    EXPECT_EQ(t.phase, expected[i].phase) << i;
    EXPECT_NEAR(t.position.x, expected[i].position.x, 1e-3) << i;
    EXPECT_NEAR(t.position.y, expected[i].position.y, 1e-3) << i;
    EXPECT_NEAR(t.deltaPosition.x, expected[i].delta.x, 1e-3) << i;
    EXPECT_NEAR(t.deltaPosition.y, expected[i].delta.y, 1e-3) << i;
    EXPECT_NEAR(t.deltaTime, 1.0f / 60.0f, 1e-6) << i;
  }
}

TEST_F(ScriptPlayerTest, CommandsTakeTheirFramesAtTheFrameRate) {
  struct Case {
    const char* script;
    uint64_t frames;
  };
  // Seconds become frames at 60 a second, so 0.5 is 30. A tap, key or back is one frame down and
  // one up. A hold with no finger down adds those two frames itself, giving 32; between an
  // explicit down and up it adds only its own 15, giving 17. A move without a time takes one
  // frame, and dump and screenshot take none.
  const Case cases[] = {
      {"wait 0.5", 30},   {"frames 7", 7},       {"tap", 2},     {"tap 10 10\ntap", 4},
      {"key Return", 2},  {"back", 2},           {"hold 0.5", 32},  // down, 30 held, up
      {"down 1 1\nhold 0.25\nup", 17},           {"move 5 5", 1},
      {"swipe left", 11},                        // down, 9 moves (0.15 s), up
      {"swipe up 3", 11 * 3 + 6 * 2},            // with 0.1 s pauses between
      {"dump a\nscreenshot b", 0},      {"type 139", 1},  {"type \"a b\"", 1},
  };
  for (const auto& c : cases) {
    // A fresh engine per case keeps a touch or key of one script out of the next.
    Engine e;
    ScriptPlayer player(e);
    // Empty hooks are enough here; without them the dump and screenshot case would log a missing
    // hook.
    player.SetHook(ScriptHook::Dump, [](const std::string&, const auto&) {});
    player.SetHook(ScriptHook::Screenshot, [](const std::string&, const auto&) {});
    ASSERT_TRUE(player.LoadText(c.script, "c.txt")) << c.script;
    EXPECT_EQ(player.Play(), c.frames) << c.script;
    EXPECT_TRUE(player.Finished());
  }
}

TEST_F(ScriptPlayerTest, TypeDeliversItsTextInOneFrameForTheFocusedField) {
  ScriptPlayer player(engine, Settings());
  std::vector<std::string> typed;
  engine.AddHook(HookKind::Recogniser, [&](float) { typed.push_back(engine.GetInput().TypedText()); });
  // Quotes keep the space inside one argument. The empty string expected between the two texts
  // shows that typed text lasts for a single frame.
  ASSERT_TRUE(player.LoadText("type \"13 9\"\nframes 1\ntype 246810", "t.txt"));
  player.Play();
  EXPECT_EQ(typed, (std::vector<std::string>{"13 9", "", "246810"}));
  // Refused while loading, before a frame is run.
  EXPECT_FALSE(player.LoadText("type", "e.txt")) << "type needs a text";
}

TEST_F(ScriptPlayerTest, ASwipeTravelsItsDistanceFromTheOriginInEqualSteps) {
  ScriptPlayer player(engine, Settings());
  ASSERT_TRUE(player.LoadText("swipe right\nswipe down", "s.txt"));
  player.Play();
  // Each swipe is one down, nine moves and one up, and the second follows without a pause: 2 x 11
  // frames.
  ASSERT_EQ(seen.size(), 22u);
  EXPECT_EQ(seen[0].touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].touches[0].position, Vec2(500, 1000));
  float travelled = 0;
  for (size_t i = 1; i <= 9; ++i) {
    EXPECT_EQ(seen[i].touches[0].phase, TouchPhase::Moved);
    // The swipe covers 300 in nine moves, about 33.33 a frame.
    EXPECT_NEAR(seen[i].touches[0].deltaPosition.x, 300.0f / 9, 1e-3);
    travelled += seen[i].touches[0].deltaPosition.x;
  }
  EXPECT_NEAR(travelled, 300, 1e-2);
  EXPECT_EQ(seen[10].touches[0].phase, TouchPhase::Ended);
  // The second swipe starts at the origin again and goes down (towards y = 0).
  EXPECT_EQ(seen[11].touches[0].position, Vec2(500, 1000));
  // Index 21 is the up frame of the second swipe, at 1000 - 300 = 700.
  EXPECT_NEAR(seen[21].touches[0].position.y, 700, 1e-2);
}

TEST_F(ScriptPlayerTest, TapAndBackShowDownThenUpInConsecutiveFrames) {
  ScriptPlayer player(engine, Settings());
  ASSERT_TRUE(player.LoadText("tap 40 50\nback", "t.txt"));
  player.Play();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].touches[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].touches[0].position, Vec2(40, 50));
  EXPECT_EQ(seen[1].touches[0].phase, TouchPhase::Ended);
  // The ended touch is gone one frame later, and back shows up as the Escape key.
  EXPECT_TRUE(seen[2].touches.empty());
  EXPECT_TRUE(seen[2].keyDown);
  EXPECT_TRUE(seen[3].keyUp);
}

TEST_F(ScriptPlayerTest, HooksRunBetweenFramesWithTheirNamesAndArguments) {
  ScriptPlayer player(engine, Settings());
  std::vector<std::string> calls;
  auto record = [&](const char* kind) {
    // The kind is copied because it is a parameter of record and is gone by the time the hook
    // runs; what is captured by reference lives until the end of the test.
    return [&, kind](const std::string& name, const std::vector<std::string>& args) {
      std::string s = std::string(kind) + " " + name + " @" + std::to_string(engine.GetClock().FrameCount());
      for (const auto& a : args) s += " [" + a + "]";
      calls.push_back(s);
    };
  };
  player.SetHook(ScriptHook::Dump, record("dump"));
  player.SetHook(ScriptHook::Screenshot, record("screenshot"));
  player.SetHook(ScriptHook::Host, record("host"));
  // The first word after the command is the name and the rest are arguments, with a quoted one
  // kept whole.
  ASSERT_TRUE(player.LoadText("host Login \"a b\" c\nframes 3\ndump home\nscreenshot home\nwait 0.05\n", "h.txt"));
  player.Play();
  // The number after @ is the frame count at the call: 0 before the first frame, then 3 for both
  // dump and screenshot, as neither takes a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"host Login @0 [a b] [c]", "dump home @3", "screenshot home @3"}));
  // Three frames come from the frames command and three from waiting 0.05 s.
  EXPECT_EQ(engine.GetClock().FrameCount(), 6u);
}

TEST_F(ScriptPlayerTest, AMissingHookIsLoggedOnceAndSkipped) {
  LogCapture capture;
  ScriptPlayer player(engine, Settings());
  ASSERT_TRUE(player.LoadText("dump a\ndump b\n", "m.txt"));
  player.Play();
  // Two dumps without a hook give one error, and it names the line of the first.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "m.txt:1: dump \"a\" but no dump hook is set"));
}

TEST_F(ScriptPlayerTest, ScriptsThatMakeNoSenseAreRefusedWithFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The finger is tracked while the script is loaded, so a wrong order is found before anything
  // runs. Blank lines count in the line number, as the swipe case shows.
  const Case cases[] = {
      {"down 1 1\ndown 2 2", "bad.txt:2: down while the finger is already down"},
      {"up", "bad.txt:1: up while no finger is down"},
      {"down 1 1\ntap", "bad.txt:2: tap while the finger is down"},
      {"down 1 1\n\nswipe left", "bad.txt:3: swipe while the finger is down"},
      {"wait x", "bad.txt:1: wait time must be a number"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    ScriptPlayer player(engine, Settings());
    EXPECT_FALSE(player.LoadText(c.script, "bad.txt")) << c.script;
    // Searching backwards from position 0 can match only at the front, so this tests for a prefix
    // and the message may go on after it.
    EXPECT_EQ(player.LastError().rfind(c.error, 0), 0u) << player.LastError();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error)) << c.script;
    EXPECT_TRUE(player.Finished());
    // After a refused load nothing is left to play.
    EXPECT_EQ(player.Play(), 0u);
  }
}

TEST_F(ScriptPlayerTest, TheSameScriptGivesTheSameFrames) {
  const char* script = "tap\nswipe left 2\nhold 0.6\nmove 10 10 over 0.1\n";
  std::vector<std::vector<Touch>> runs[2];
  for (auto& run : runs) {
    Engine e;
    // Each run has its own engine and player, so the runs cannot agree merely by sharing state.
    e.AddHook(HookKind::Recogniser, [&](float) { run.push_back(e.GetInput().Touches()); });
    ScriptPlayer player(e);
    ASSERT_TRUE(player.LoadText(script, "same.txt"));
    player.Play();
  }
  // The sizes are asserted before the loops, because both runs are read with the same indices.
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) {
    ASSERT_EQ(runs[0][i].size(), runs[1][i].size());
    for (size_t j = 0; j < runs[0][i].size(); ++j) {
      EXPECT_EQ(runs[0][i][j].position, runs[1][i][j].position);
      EXPECT_EQ(runs[0][i][j].phase, runs[1][i][j].phase);
    }
  }
}

// A fake real clock for awaits: every reading moves it on by `tick` seconds (a frame's worth of
// work), and sleeping jumps to the time asked for.
struct FakeRealTime {
  double now = 100;
  double tick = 0.005;
  // The times the player asked to sleep until, kept so that a test can check the pacing of frames.
  std::vector<double> sleeps;
  void Install(ScriptPlayer& player) {
    // Since time moves even when nothing sleeps, a loop that keeps reading this clock is sure to
    // reach its limit. The lambdas hold this, so the object must stay in place while the player
    // runs.
    player.SetRealTime([this] { return now += tick; },
                       [this](double until) {
                         sleeps.push_back(until);
                         // A time already past leaves the clock alone, so it never runs backwards.
                         if (until > now) now = until;
                       });
  }
};

TEST_F(ScriptPlayerTest, AnAwaitStepsFramesAtRealTimeUntilItsConditionHoldsThreeFramesInARow) {
  ScriptPlayer player(engine, Settings());
  FakeRealTime real;
  real.Install(player);
  int asked = 0;
  // Busy for the first five looks, then a one-frame quiet spell, busy again, then quiet for good.
  const std::vector<bool> quiet = {false, false, false, false, false, true, false, true, true, true};
  player.SetCondition(ScriptCondition::Idle, [&](const std::string&, std::string& pending) {
    // Looks beyond the list count as quiet, so an await that asks too often still ends and then
    // fails on the count.
    const bool q = asked < static_cast<int>(quiet.size()) ? quiet[asked] : true;
    ++asked;
    // Tells what is still busy; a timed-out await puts this text at the end of its error.
    if (!q) pending = "1 request(s) in flight";
    return q;
  });
  ASSERT_TRUE(player.LoadText("await idle 5\ndump after\n", "await.txt"));
  player.SetHook(ScriptHook::Dump, [&](const std::string& name, const auto&) { hooks.push_back(name); });
  const uint64_t frames = player.Play();
  EXPECT_FALSE(player.Failed()) << player.LastError();
  // Looks 1 to 5 are busy, 6 is quiet, 7 is busy and starts the count afresh, and 8, 9 and 10 are
  // the three quiet ones in a row.
  EXPECT_EQ(asked, 10);
  EXPECT_EQ(frames, 9u) << "a frame after each look that did not end the await";
  EXPECT_EQ(hooks, std::vector<std::string>{"after"});
  // Every frame after the first waited for its real start, one frame time after the previous.
  ASSERT_GE(real.sleeps.size(), 8u);
  for (size_t i = 1; i < real.sleeps.size(); ++i)
    EXPECT_NEAR(real.sleeps[i] - real.sleeps[i - 1], player.FrameTime(), 1e-6) << i;
}

TEST_F(ScriptPlayerTest, AnAwaitNotMetWithinItsLimitStopsTheScriptSayingWhatItWaitedFor) {
  struct Case {
    const char* script;
    bool setConditions;
    const char* error;
  };
  // The first two cases run into their limits of 2 s and 1.5 s, and their errors end with the
  // pending text of the condition. The third sets no conditions, so its await fails for that
  // reason and not by time.
  const Case cases[] = {
      {"wait 0.1\nawait idle 2\nscreenshot never\n", true,
       "late.txt:2: await idle: not met after 2 s: 2 picture(s) decoding"},
      {"await panel Detail 1.5\nscreenshot never\n", true, "late.txt:1: await panel Detail: not met after 1.5 s: Home is on top"},
      {"await panel Detail\nscreenshot never\n", false,
       "late.txt:1: await panel Detail: the application sets no such condition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Engine e;
    ScriptPlayer player(e, Settings());
    FakeRealTime real;
    real.Install(player);
    if (c.setConditions) {
      player.SetCondition(ScriptCondition::Idle, [](const std::string&, std::string& pending) {
        pending = "2 picture(s) decoding";
        return false;
      });
      player.SetCondition(ScriptCondition::Panel, [](const std::string& name, std::string& pending) {
        pending = "Home is on top";
        // The scripts ask for Detail, so this answer stays false until the limit.
        return name == "Home";
      });
    }
    std::vector<std::string> shots;
    // Each script takes a screenshot after its await, so an entry here would mean that the script
    // went on.
    player.SetHook(ScriptHook::Screenshot, [&](const std::string& name, const auto&) { shots.push_back(name); });
    LogCapture capture;
    ASSERT_TRUE(player.LoadText(c.script, "late.txt"));
    player.Play();
    EXPECT_TRUE(player.Failed());
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(player.LastError(), c.error);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.error));
    EXPECT_TRUE(shots.empty()) << "nothing after the failed await runs";
    // The longest limit is 2 s; the rest leaves room for the wait before the await and for the
    // clock's ticks.
    EXPECT_LE(real.now - 100, 3.0) << "gives up at the limit, in real seconds";
  }
}

TEST_F(ScriptPlayerTest, AnAwaitOfThePanelOnTopEndsAsSoonAsItIsThere) {
  ScriptPlayer player(engine, Settings());
  FakeRealTime real;
  real.Install(player);
  std::vector<std::string> asked;
  player.SetCondition(ScriptCondition::Panel, [&](const std::string& name, std::string&) {
    asked.push_back(name);
    return true;
  });
  ASSERT_TRUE(player.LoadText("await panel MainPanel\n", "p.txt"));
  EXPECT_EQ(player.Play(), 2u) << "already on top: the two settling frames only";
  // Three looks with a frame between one and the next: the condition must hold three times running
  // even if it is true from the start.
  EXPECT_EQ(asked, (std::vector<std::string>{"MainPanel", "MainPanel", "MainPanel"}));
  EXPECT_FALSE(player.Failed());
}

}  // namespace
}  // namespace mirel
