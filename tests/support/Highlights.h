#pragma once
// Test helper shared by every test folder: the focus highlights that show on a display, as the
// paths of the controls that carry them (BasePointerHandler::HighlightShown of every control
// active in the scene). A page shows exactly one; a chosen tab's own mark is not counted.
//
//   EXPECT_EQ(ShownHighlights(engine.GetScene()).size(), 1u) << JoinPaths(ShownHighlights(...));
//   EXPECT_TRUE(FramesLeftOn(*hiddenList).empty());   // no frame kept on inside a hidden control

#include <string>
#include <vector>

#include "input/BasePointerHandler.h"
#include "platform/scene/Scene.h"

namespace mirel {

inline std::vector<std::string> ShownHighlights(const Node& root) {
  std::vector<std::string> out;
  for (BasePointerHandler* control : root.GetComponentsInChildren<BasePointerHandler>(Inactive::Exclude))
    if (control->HighlightShown()) out.push_back(control->GetNode().Path());
  return out;
}

inline std::vector<std::string> ShownHighlights(Scene& scene, Canvas canvas = Canvas::Glasses) {
  return ShownHighlights(scene.Root(canvas));
}

// The controls under `root`, shown or hidden, whose highlight element is switched on by itself
// (it would show the moment its control shows again). `frameOf` gives a control's highlight
// element, or null.
template <class Control, class FrameOf>
std::vector<std::string> FramesLeftOn(const Node& root, FrameOf frameOf) {
  std::vector<std::string> out;
  for (Control* control : root.GetComponentsInChildren<Control>(Inactive::Include))
    if (const Node* frame = frameOf(*control); frame && frame->ActiveSelf()) out.push_back(control->GetNode().Path());
  return out;
}

inline std::string JoinPaths(const std::vector<std::string>& paths) {
  std::string out;
  for (const std::string& p : paths) out += (out.empty() ? "" : ", ") + p;
  return out.empty() ? "(none)" : out;
}

}  // namespace mirel
