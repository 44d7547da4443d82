/*
 * Plays a script in two stages. Loading compiles the commands into a flat list of steps, checking
 * that the finger's downs and ups make sense, so a bad sequence is found before any frame runs.
 * Advance() then walks that list: it runs hooks, polls awaits, or pushes a step's events into the
 * engine's input and steps the engine. Hook and await steps point into commands_, so that vector
 * must stay unchanged as long as steps_ refers to it.
 */
#include "platform/engine/ScriptPlayer.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace mirel {

ScriptPlayer::ScriptPlayer(Engine& engine, ScriptSettings settings) : engine_(engine), settings_(settings) {
  // FrameTime() divides by the rate, so it must not be zero. The finite test is needed for NaN,
  // which passes both range comparisons.
  if (!std::isfinite(settings_.frameRate) || settings_.frameRate < 1 || settings_.frameRate > 1000) {
    Log::Error("script player: frame rate {} is outside 1..1000; playing at 60", settings_.frameRate);
    settings_.frameRate = 60;
  }
  if (settings_.origin.x < 0 || settings_.origin.y < 0)
    settings_.origin = engine_.GetScene().CanvasSize(Canvas::Phone) / 2;
  realNow_ = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  sleepUntil_ = [](double second) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(second))));
  };
}

void ScriptPlayer::SetHook(ScriptHook kind, ScriptHookFn fn) { hooks_[static_cast<int>(kind)] = std::move(fn); }

void ScriptPlayer::SetCondition(ScriptCondition kind, ScriptConditionFn fn) {
  conditions_[static_cast<int>(kind)] = std::move(fn);
}

void ScriptPlayer::SetRealTime(RealSecondsFn now, std::function<void(double)> sleepUntil) {
  realNow_ = std::move(now);
  sleepUntil_ = std::move(sleepUntil);
}

bool ScriptPlayer::LoadFile(const std::string& path) {
  auto r = GestureScript::Load(path);
  if (!r.ok) {
    error_ = r.error;
    Log::Error("gesture script: {}", error_);
    return false;
  }
  return Load(r.commands, path);
}

bool ScriptPlayer::LoadText(std::string_view text, std::string_view name) {
  auto r = GestureScript::Parse(text, name);
  if (!r.ok) {
    error_ = r.error;
    Log::Error("gesture script: {}", error_);
    return false;
  }
  return Load(r.commands, name);
}

bool ScriptPlayer::Load(const std::vector<ScriptCommand>& commands, std::string_view name) {
  // Compile() stores pointers to these elements, so it must run on the player's own copy and not
  // on the caller's vector.
  commands_ = commands;
  name_ = std::string(name);
  error_.clear();
  failed_ = false;
  awaitStart_ = -1;
  awaitHeld_ = 0;
  if (!Compile(name)) {
    Log::Error("gesture script: {}", error_);
    commands_.clear();
    steps_.clear();
    next_ = 0;
    return false;
  }
  return true;
}

// Rounds to the nearest frame: at 60 per second 0.15 s gives 9 frames, while 0.005 s gives 0.
int ScriptPlayer::FramesFor(float seconds) const {
  return static_cast<int>(std::lround(static_cast<double>(seconds) * settings_.frameRate));
}

bool ScriptPlayer::Compile(std::string_view name) {
  steps_.clear();
  next_ = 0;
  Vec2 pointer = settings_.origin;
  bool down = false;
  auto frame = [this](std::vector<InputEvent> events = {}, int frames = 1) {
    // A wait that rounds to zero frames adds no step, since playing a step always costs at least
    // one frame.
    if (frames > 0) steps_.push_back(Step{std::move(events), frames, nullptr, 0});
  };
  auto fail = [&](const ScriptCommand& c, const char* what) {
    error_ = fmt::format("{}:{}: {}", name, c.line, what);
    steps_.clear();
    return false;
  };
  for (const ScriptCommand& c : commands_) {
    switch (c.op) {
      case ScriptOp::Wait:
        frame({}, FramesFor(c.seconds));
        break;
      case ScriptOp::Frames:
        frame({}, c.count);
        break;
      case ScriptOp::Down:
        if (down) return fail(c, "down while the finger is already down");
        pointer = c.position;
        down = true;
        frame({InputEvent::Down(pointer)});
        break;
      case ScriptOp::Move: {
        // Without a finger down this is a hover move of the pointer.
        const int n = std::max(1, FramesFor(c.seconds));
        const Vec2 from = pointer;
        // Each position is computed from the start, so rounding errors do not add up. A delta of
        // 60 over 0.05 s at 60 frames per second gives n = 3 and offsets of 20, 40 and 60.
        for (int i = 1; i <= n; ++i) frame({InputEvent::Move(from + c.delta * (static_cast<float>(i) / n))});
        pointer = from + c.delta;
        break;
      }
      case ScriptOp::Up:
        if (!down) return fail(c, "up while no finger is down");
        down = false;
        frame({InputEvent::Up(pointer)});
        break;
      case ScriptOp::Tap:
        if (down) return fail(c, "tap while the finger is down");
        if (c.hasPosition) pointer = c.position;
        frame({InputEvent::Down(pointer)});
        frame({InputEvent::Up(pointer)});
        break;
      case ScriptOp::Swipe: {
        if (down) return fail(c, "swipe while the finger is down");
        Vec2 dir;
        switch (c.direction) {
          case SwipeDirection::Left: dir = {-1, 0}; break;
          case SwipeDirection::Right: dir = {1, 0}; break;
          case SwipeDirection::Up: dir = {0, 1}; break;
          case SwipeDirection::Down: dir = {0, -1}; break;
        }
        const Vec2 start = settings_.origin;
        const Vec2 travel = dir * settings_.swipeDistance;
        const int n = std::max(1, FramesFor(settings_.swipeSeconds));
        // With the default settings one swipe is 1 down, 9 moves and 1 up, or 11 frames. Three of
        // them with two pauses of 6 frames take 45.
        for (int k = 0; k < c.count; ++k) {
          if (k > 0) frame({}, FramesFor(settings_.swipePause));
          frame({InputEvent::Down(start)});
          for (int i = 1; i <= n; ++i) frame({InputEvent::Move(start + travel * (static_cast<float>(i) / n))});
          frame({InputEvent::Up(start + travel)});
        }
        break;
      }
      case ScriptOp::Hold:
        // With the finger already down this only lets time pass and leaves the lift to a later up.
        // Otherwise it is a whole press at the pointer: 0.5 s at 60 frames per second takes 30
        // frames plus one each for down and up.
        if (down) {
          frame({}, FramesFor(c.seconds));
        } else {
          frame({InputEvent::Down(pointer)});
          frame({}, FramesFor(c.seconds));
          frame({InputEvent::Up(pointer)});
        }
        break;
      case ScriptOp::Key:
      case ScriptOp::Back: {
        std::string key = c.op == ScriptOp::Back ? std::string(kBackKey) : c.name;
        frame({InputEvent::KeyDown(key)});
        frame({InputEvent::KeyUp(key)});
        break;
      }
      case ScriptOp::Type:
        frame({InputEvent::Typed(c.name)});
        break;
      case ScriptOp::Dump:
      case ScriptOp::Screenshot:
      case ScriptOp::Host:
        steps_.push_back(Step{{}, 0, &c, 0});
        break;
      case ScriptOp::AwaitIdle:
      case ScriptOp::AwaitPanel:
        steps_.push_back(Step{{}, 0, nullptr, 0, &c});
        break;
    }
  }
  return true;
}

void ScriptPlayer::RunHook(const ScriptCommand& c) {
  const int kind = c.op == ScriptOp::Dump ? 0 : c.op == ScriptOp::Screenshot ? 1 : 2;
  static const char* const kNames[] = {"dump", "screenshot", "host"};
  if (!hooks_[kind]) {
    // One message per kind of hook for the player's whole life; loading another script does not
    // reset it.
    if (!missingLogged_[kind]) {
      missingLogged_[kind] = true;
      Log::Error("gesture script {}:{}: {} \"{}\" but no {} hook is set; skipped", name_, c.line, kNames[kind], c.name,
                 kNames[kind]);
    }
    return;
  }
  hooks_[kind](c.name, c.args);
}

// Asked once before each awaiting frame. Both ways of ending return true and have already moved
// next_, so the caller just looks at the list again. False means one more frame is to be stepped.
bool ScriptPlayer::AwaitDone(Step& s) {
  const ScriptCommand& c = *s.await;
  const bool panel = c.op == ScriptOp::AwaitPanel;
  const std::string what = panel ? fmt::format("await panel {}", c.name) : std::string("await idle");
  const double now = realNow_();
  // The limit runs from the first time the await is asked, not from loading.
  if (awaitStart_ < 0) awaitStart_ = now;
  const ScriptConditionFn& condition = conditions_[panel ? 1 : 0];
  std::string pending;
  if (!condition) {
    error_ = fmt::format("{}:{}: {}: the application sets no such condition", name_, c.line, what);
  } else if (condition(c.name, pending)) {
    // Two successes in a row each cost another frame, and the third ends the await without one. A
    // miss in between restarts the count, and the time limit is only tested on a miss.
    if (++awaitHeld_ >= kAwaitSettleFrames) {
      awaitStart_ = -1;
      awaitHeld_ = 0;
      ++next_;
      return true;
    }
    return false;
  } else {
    awaitHeld_ = 0;
    if (now - awaitStart_ < c.seconds) return false;
    error_ = fmt::format("{}:{}: {}: not met after {} s{}{}", name_, c.line, what, c.seconds, pending.empty() ? "" : ": ",
                         pending);
  }
  Log::Error("gesture script {}", error_);
  failed_ = true;
  awaitStart_ = -1;
  awaitHeld_ = 0;
  // Jumping to the end skips everything left, including later dumps and other hooks.
  next_ = steps_.size();
  return true;
}

void ScriptPlayer::StepFrame(bool paced) {
  if (paced && sleepUntil_) {
    const double now = realNow_();
    if (nextPacedFrame_ > now) sleepUntil_(nextPacedFrame_);
    // Counting from the later of the two times means a slow frame is not followed by a burst to
    // catch up. If a frame was due at 10.0 s but it is now 10.5 s, the next is due one frame time
    // after 10.5 s.
    nextPacedFrame_ = std::max(now, nextPacedFrame_) + FrameTime();
  }
  engine_.Step(FrameTime());
  ++frames_;
}

bool ScriptPlayer::Advance() {
  while (next_ < steps_.size()) {
    Step& s = steps_[next_];
    if (s.hook) {
      ++next_;
      RunHook(*s.hook);
      continue;
    }
    if (s.await) {
      if (AwaitDone(s)) continue;
      StepFrame(true);
      return true;
    }
    // A step of several frames sends its events only before the first; pushing them again would
    // repeat the input.
    if (s.repeatDone == 0)
      for (const auto& e : s.events) engine_.GetInput().Push(e);
    StepFrame(false);
    if (++s.repeatDone >= s.frames) ++next_;
    // Hooks right after this frame belong to it: run them now so that a dump sees this frame.
    while (next_ < steps_.size() && steps_[next_].hook) {
      const ScriptCommand* c = steps_[next_].hook;
      ++next_;
      RunHook(*c);
    }
    // False can come back from a call that did step a frame, the last one.
    return next_ < steps_.size();
  }
  return false;
}

uint64_t ScriptPlayer::Play() {
  // Counts by difference because Advance()'s result does not tell whether a frame was stepped.
  const uint64_t before = frames_;
  while (Advance()) {
  }
  return frames_ - before;
}

}  // namespace mirel
