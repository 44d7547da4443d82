#pragma once
// Plays a gesture script (see GestureScript and docs/scripts.md) into the engine: touches and
// keys are pushed into the engine's input and the engine is stepped frame by frame at a fixed
// frame rate, so the same script always gives the same frames.
//
// Frames: down, up and every step of a move take one frame each; a tap is a down frame and an
// up frame; key (and back) is a press frame and a release frame; wait and hold take their time in
// frames (rounded, at the frame rate); dump, screenshot and host take no frame and call their
// hooks between frames. A swipe starts at the swipe origin (the centre of the phone screen by
// default), travels `swipeDistance` over `swipeSeconds` in equal steps and lifts; repeats are
// separated by `swipePause`. Swipes do not change the pointer position that tap and down use.
//
// Awaits (`await idle`, `await panel NAME`) wait for the application: before each frame the
// condition the application set is asked; once it has held before three frames in a row (so a
// reply that sends the next request one frame later does not count as quiet) the script goes
// on, otherwise one more frame is stepped. Awaiting frames are never stepped ahead of real time (they wait for real
// network and disk work, which a faster clock would outrun), and an await that is still not met
// after its limit in real seconds ends the script: Failed() is true and LastError() says what was
// waited for and what was still pending.
//
//   ScriptPlayer player(engine);
//   player.SetHook(ScriptHook::Dump, [&](const std::string& name, const auto&) { Dump(name); });
//   if (!player.LoadFile("scripts/home.txt")) return 1;   // errors are logged with file:line
//   player.Play();

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/GestureScript.h"
#include "platform/input/InputEvent.h"
#include "platform/math/Vector.h"

namespace mirel {

class Engine;

struct ScriptSettings {
  float frameRate = 60;
  float swipeDistance = 300;   // phone pixels
  float swipeSeconds = 0.15f;  // travel time of one swipe
  float swipePause = 0.1f;     // between repeated swipes
  // Where swipes start and where the pointer starts; negative: the centre of the phone screen.
  Vec2 origin{-1, -1};
};

enum class ScriptHook { Dump, Screenshot, Host };
enum class ScriptCondition { Idle, Panel };
// True when the condition holds (for Panel: the panel named `name` is on top). When it does not,
// `pending` may say what is still outstanding ("2 requests in flight"); it ends the error text.
using ScriptConditionFn = std::function<bool(const std::string& name, std::string& pending)>;
// Seconds of real time from any fixed start; the player's default is the steady clock.
using RealSecondsFn = std::function<double()>;
// Called with the command's name (the dump or screenshot name, or the host message) and, for
// host, its arguments.
using ScriptHookFn = std::function<void(const std::string& name, const std::vector<std::string>& args)>;

class ScriptPlayer {
 public:
  explicit ScriptPlayer(Engine& engine, ScriptSettings settings = {});

  void SetHook(ScriptHook kind, ScriptHookFn fn);
  void SetCondition(ScriptCondition kind, ScriptConditionFn fn);
  // Replaces the real clock awaits are measured and paced by (tests); `sleepUntil` waits until
  // the given real second (empty: no pacing).
  void SetRealTime(RealSecondsFn now, std::function<void(double)> sleepUntil);

  // Replaces what is left to play. False (logged, nothing loaded) when the script is wrong: a
  // parse error, or touches that do not make sense (down while down, up while up), named with
  // file and line.
  bool LoadFile(const std::string& path);
  bool LoadText(std::string_view text, std::string_view name);
  bool Load(const std::vector<ScriptCommand>& commands, std::string_view name);
  const std::string& LastError() const { return error_; }

  // Runs the hooks due before the next frame and steps that frame. False when nothing is left
  // (the hooks at the end of the script still run).
  bool Advance();
  // Plays everything left; returns the frames stepped.
  uint64_t Play();
  bool Finished() const { return next_ >= steps_.size(); }
  // An await ran out of time; the script stopped there (see LastError()).
  bool Failed() const { return failed_; }
  uint64_t FramesPlayed() const { return frames_; }
  float FrameTime() const { return 1.0f / settings_.frameRate; }

 private:
  struct Step {
    std::vector<InputEvent> events;  // pushed before the frame (a hook step has none)
    int frames = 1;                  // frames to step; 0 for a hook step
    const ScriptCommand* hook = nullptr;
    int repeatDone = 0;
    const ScriptCommand* await = nullptr;  // frames until its condition holds
  };
  bool Compile(std::string_view name);
  int FramesFor(float seconds) const;
  void RunHook(const ScriptCommand& c);
  // True when the await at the next step is over (met; or failed, which ends the script).
  bool AwaitDone(Step& s);
  void StepFrame(bool paced);
  static constexpr int kAwaitSettleFrames = 3;

  Engine& engine_;
  ScriptSettings settings_;
  ScriptHookFn hooks_[3];
  bool missingLogged_[3] = {false, false, false};
  ScriptConditionFn conditions_[2];
  RealSecondsFn realNow_;
  std::function<void(double)> sleepUntil_;
  double awaitStart_ = -1;      // real second the current await began; -1: none running
  int awaitHeld_ = 0;           // frames in a row the current await's condition has held
  double nextPacedFrame_ = -1;  // real second before which no awaiting frame starts
  bool failed_ = false;
  std::vector<ScriptCommand> commands_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  uint64_t frames_ = 0;
  std::string name_;
  std::string error_;
};

}  // namespace mirel
