#pragma once
// The debug console switch: "LogConfig.txt" in the data folder. Its first line "LogState:1"
// shows the console overlay (the node's first child); anything else hides it. A missing file is
// created holding "LogState:0".

#include <string>
#include <string_view>

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class DebugTool : public Behaviour {
  MIREL_BEHAVIOUR(DebugTool)
 public:
  static constexpr std::string_view kFileName = "LogConfig.txt";
  static constexpr std::string_view kDefaultContent = "LogState:0";

  // Creates the file when it is missing.
  void Awake() override;
  // Reads the file and shows or hides the console overlay.
  void Start() override;

  // The decision for a file's text: true when its first line splits at ':' into exactly two
  // parts and the second is the whole number 1.
  static bool ConsoleShown(std::string_view text);
  // What the last Start decided.
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

}  // namespace mirel
