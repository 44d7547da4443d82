#pragma once
// JSON picture of a canvas or subtree for tests and scripts: one entry per node in draw order,
// members always in the same order:
//   path, name, active, activeInHierarchy, siblingIndex, rect {x, y, width, height} (world, display
//   pixels), scale [x, y, z], opacity (effective), text (when it has one), picture (source name,
//   when it has an image with one), behaviours [class names]

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/Scene.h"

namespace mirel {

enum class DumpInactive { Include, Exclude };

nlohmann::ordered_json DumpScene(Scene& scene, CanvasId canvas, DumpInactive inactive = DumpInactive::Include);
nlohmann::ordered_json DumpNode(const Node& root, DumpInactive inactive = DumpInactive::Include);
// The same as indented text.
std::string DumpSceneText(Scene& scene, CanvasId canvas, DumpInactive inactive = DumpInactive::Include);

}  // namespace mirel
