#pragma once
// Gesture scripts: plain text, one command a line, `#` starts a comment. The format is described
// in docs/scripts.md; ScriptPlayer (platform/engine) plays a parsed script into the engine.
//
//   wait SECONDS              frames N               down X Y          move DX DY [over SECONDS]
//   up                        tap [X Y]              swipe left|right|up|down [COUNT]
//   hold SECONDS              key NAME               type TEXT         back
//   dump NAME
//   screenshot NAME           host MESSAGE [ARG...]  (arguments may be "double quoted")
//   await idle [SECONDS]      await panel NAME [SECONDS]
//
// Positions are phone pixels, origin bottom-left, y up. Parse errors name the file and line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace mirel {

enum class ScriptOp { Wait, Frames, Down, Move, Up, Tap, Swipe, Hold, Key, Type, Back, Dump, Screenshot, Host, AwaitIdle, AwaitPanel };
enum class SwipeDirection { Left, Right, Up, Down };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  int line = 0;
  float seconds = 0;           // wait, hold; move: the "over" time (0 = one frame); await: the limit
  int count = 1;               // frames; swipe repeats
  bool hasPosition = false;    // tap with X Y
  Vec2 position;               // down, tap
  Vec2 delta;                  // move
  SwipeDirection direction = SwipeDirection::Left;
  std::string name;            // key, dump, screenshot, await panel; host: the message
  std::vector<std::string> args;  // host
};

// Limits that keep a script bounded.
inline constexpr float kScriptMaxSeconds = 3600;
inline constexpr int kScriptMaxFrames = 216000;
inline constexpr int kScriptMaxRepeats = 1000;
// The real seconds an await waits when its line gives no limit.
inline constexpr float kScriptAwaitSeconds = 30;

class GestureScript {
 public:
  struct Result {
    bool ok = false;
    std::vector<ScriptCommand> commands;
    std::string error;  // "FILE:LINE: what is wrong" when not ok
  };

  // `file` names the source in errors.
  static Result Parse(std::string_view text, std::string_view file);
  static Result Load(const std::string& path);

  // Names given to dump and screenshot become file names: letters, digits, '_', '-' and '.',
  // not starting with '.'.
  static bool IsSafeName(std::string_view name);
};

}  // namespace mirel
