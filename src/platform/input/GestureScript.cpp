/*
 * Turns the text of a gesture script into a list of commands, without running them. Load reads a
 * file whole and hands it to Parse, which goes line by line: Tokenize splits the line into words
 * and ParseCommand picks the command by the first word and checks its arguments. The helpers
 * report a mistake by throwing LineError; Parse catches it and returns an error with file and
 * line. The result is all or nothing: one bad line leaves no commands.
 */
#include "platform/input/GestureScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace mirel {

namespace {

// Carries the message alone; Parse adds the file and line number, which the helpers do not know.
struct LineError {
  std::string message;
};

// Splits a line into words; "double quoted" words may hold spaces, \" and \\. A '#' outside
// quotes ends the line.
std::vector<std::string> Tokenize(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Counting '\r' as a blank makes files with CRLF line ends work, since Parse splits on '\n'
    // only.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      // A quoted word cannot run on to the next line, because only one line is seen at a time.
      if (!closed) throw LineError{"unterminated quoted argument"};
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') word += line[i++];
    }
    // A pair of quotes with nothing between them adds an empty word, which is why some commands
    // test their text for being empty.
    out.push_back(std::move(word));
  }
  return out;
}

float Number(const std::string& word, const char* what) {
  float v = 0;
  const char* begin = word.data();
  const char* end = word.data() + word.size();
  // std::from_chars does not accept a leading plus, so it is skipped: "+1.5" gives 1.5.
  if (!word.empty() && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, v);
  // The end test refuses trailing text such as "12px"; the finite test refuses "inf" and "nan",
  // which std::from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(v))
    throw LineError{fmt::format("{} must be a number, not \"{}\"", what, word)};
  return v;
}

float Seconds(const std::string& word, const char* what) {
  float v = Number(word, what);
  // Both ends are allowed. Number has already refused NaN, which would slip through these
  // comparisons.
  if (v < 0 || v > kScriptMaxSeconds)
    throw LineError{fmt::format("{} must be between 0 and {} seconds, not {}", what, kScriptMaxSeconds, word)};
  return v;
}

int Count(const std::string& word, const char* what, int min, int max) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // "2.5" fails because parsing stops at the point, and a number too large for int fails through
  // ec. Unlike Number, a leading plus is refused.
  if (ec != std::errc() || ptr != word.data() + word.size() || v < min || v > max)
    throw LineError{fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, min, max, word)};
  return v;
}

void Arity(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) {
  // The command word is not counted. The list must not be empty, or the subtraction would wrap;
  // Parse skips lines without words.
  size_t n = w.size() - 1;
  if (n < min || n > max) throw LineError{fmt::format("usage: {}", usage)};
}

// Builds one command from a non-empty word list. Fields that a command does not use keep the
// defaults of ScriptCommand, and the line number is filled in by Parse.
ScriptCommand ParseCommand(const std::vector<std::string>& w) {
  ScriptCommand c;
  const std::string& op = w[0];
  if (op == "wait") {
    Arity(w, 1, 1, "wait SECONDS");
    c.op = ScriptOp::Wait;
    c.seconds = Seconds(w[1], "wait time");
  } else if (op == "frames") {
    Arity(w, 1, 1, "frames N");
    c.op = ScriptOp::Frames;
    c.count = Count(w[1], "frame count", 0, kScriptMaxFrames);
  } else if (op == "down") {
    Arity(w, 2, 2, "down X Y");
    c.op = ScriptOp::Down;
    c.position = {Number(w[1], "X"), Number(w[2], "Y")};
    c.hasPosition = true;
  } else if (op == "move") {
    Arity(w, 2, 4, "move DX DY [over SECONDS]");
    c.op = ScriptOp::Move;
    c.delta = {Number(w[1], "DX"), Number(w[2], "DY")};
    if (w.size() > 3) {
      // Arity lets three arguments through, so "move 10 0 over" is caught here: the timed form
      // needs exactly five words, as in "move 10 0 over 0.5".
      if (w.size() != 5 || w[3] != "over") throw LineError{"usage: move DX DY [over SECONDS]"};
      c.seconds = Seconds(w[4], "move time");
    }
  } else if (op == "up") {
    Arity(w, 0, 0, "up");
    c.op = ScriptOp::Up;
  } else if (op == "tap") {
    // Both coordinates or neither; Arity can only express a range and would let a single one pass.
    if (w.size() != 1 && w.size() != 3) throw LineError{"usage: tap [X Y]"};
    c.op = ScriptOp::Tap;
    if (w.size() == 3) {
      c.position = {Number(w[1], "X"), Number(w[2], "Y")};
      // Tells "tap 0 0" apart from a tap without a position.
      c.hasPosition = true;
    }
  } else if (op == "swipe") {
    Arity(w, 1, 2, "swipe left|right|up|down [COUNT]");
    c.op = ScriptOp::Swipe;
    const std::string& d = w[1];
    if (d == "left") c.direction = SwipeDirection::Left;
    else if (d == "right") c.direction = SwipeDirection::Right;
    else if (d == "up") c.direction = SwipeDirection::Up;
    else if (d == "down") c.direction = SwipeDirection::Down;
    else throw LineError{fmt::format("swipe direction must be left, right, up or down, not \"{}\"", d)};
    c.count = w.size() > 2 ? Count(w[2], "swipe count", 1, kScriptMaxRepeats) : 1;
  } else if (op == "hold") {
    Arity(w, 1, 1, "hold SECONDS");
    c.op = ScriptOp::Hold;
    c.seconds = Seconds(w[1], "hold time");
  } else if (op == "key") {
    Arity(w, 1, 1, "key NAME");
    c.op = ScriptOp::Key;
    c.name = w[1];
    if (c.name.empty()) throw LineError{"key name is empty"};
  } else if (op == "type") {
    Arity(w, 1, 1, "type TEXT");
    c.op = ScriptOp::Type;
    c.name = w[1];
    if (c.name.empty()) throw LineError{"type needs a text"};
  } else if (op == "back") {
    Arity(w, 0, 0, "back");
    c.op = ScriptOp::Back;
  } else if (op == "dump" || op == "screenshot") {
    Arity(w, 1, 1, op == "dump" ? "dump NAME" : "screenshot NAME");
    c.op = op == "dump" ? ScriptOp::Dump : ScriptOp::Screenshot;
    c.name = w[1];
    // Checked while parsing, so a bad name fails the whole script instead of surfacing at this
    // command.
    if (!GestureScript::IsSafeName(c.name))
      throw LineError{fmt::format("name \"{}\" may hold only letters, digits, '_', '-' and '.', and not start with '.'",
                                  c.name)};
  } else if (op == "host") {
    if (w.size() < 2) throw LineError{"usage: host MESSAGE [ARG...]"};
    c.op = ScriptOp::Host;
    c.name = w[1];
    // With no arguments after the message, begin() + 2 equals end() and the list is empty.
    c.args.assign(w.begin() + 2, w.end());
  } else if (op == "await") {
    if (w.size() < 2) throw LineError{"usage: await idle [SECONDS] | await panel NAME [SECONDS]"};
    // The default limit, replaced below when the line gives its own.
    c.seconds = kScriptAwaitSeconds;
    if (w[1] == "idle") {
      Arity(w, 1, 2, "await idle [SECONDS]");
      c.op = ScriptOp::AwaitIdle;
      if (w.size() > 2) c.seconds = Seconds(w[2], "await limit");
    } else if (w[1] == "panel") {
      Arity(w, 2, 3, "await panel NAME [SECONDS]");
      c.op = ScriptOp::AwaitPanel;
      c.name = w[2];
      if (c.name.empty()) throw LineError{"panel name is empty"};
      if (w.size() > 3) c.seconds = Seconds(w[3], "await limit");
    } else {
      throw LineError{fmt::format("await must be followed by idle or panel, not \"{}\"", w[1])};
    }
  } else {
    throw LineError{fmt::format("unknown command \"{}\"", op)};
  }
  return c;
}

}  // namespace

bool GestureScript::IsSafeName(std::string_view name) {
  // Refusing a leading '.' rules out "." and ".." as well as hidden names; later dots are fine, as
  // in "a..b". The character test below leaves out both slashes, so a name cannot hold a path.
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char ch : name) {
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
              ch == '-' || ch == '.';
    if (!ok) return false;
  }
  return true;
}

GestureScript::Result GestureScript::Parse(std::string_view text, std::string_view file) {
  Result result;
  int lineNo = 0;
  size_t pos = 0;
  // Equality is allowed so that empty text and the empty piece after a final newline still pass
  // once: "up\n" is read as two lines, the second without words.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++lineNo;
    try {
      auto words = Tokenize(line);
      if (!words.empty()) {
        ScriptCommand c = ParseCommand(words);
        c.line = lineNo;
        result.commands.push_back(std::move(c));
      }
    } catch (const LineError& e) {
      // Drops the commands of the earlier, valid lines so that a caller cannot run half a script.
      result.commands.clear();
      result.error = fmt::format("{}:{}: {}", file, lineNo, e.message);
      return result;
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  result.ok = true;
  return result;
}

GestureScript::Result GestureScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Result r;
    // There is no line to point at, so this error names only the path. An empty file is not an
    // error: it parses to no commands with ok set.
    r.error = fmt::format("{}: cannot read the gesture script", path);
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace mirel
