/*
 * Walks a node tree depth first and turns each node into one JSON object in a single flat array,
 * so nesting shows only in the paths and the order of entries. DumpNode creates the array and
 * DumpInto fills it; DumpScene supplies a canvas root, and DumpSceneText prints that result with
 * an indent of two.
 */
#include "platform/scene/SceneDump.h"

#include <cmath>

#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {

// Two decimals keep dumps stable against float noise (959.99997 -> 960).
double Round(float v) {
  double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}

void DumpInto(const Node& node, DumpInactive inactive, nlohmann::ordered_json& out) {
  // An excluded node takes its whole subtree with it, because the return comes before the
  // recursion; active children below it are not listed either.
  if (inactive == DumpInactive::Exclude && !node.ActiveSelf()) return;
  nlohmann::ordered_json e;
  e["path"] = node.Path();
  e["name"] = node.Name();
  e["active"] = node.ActiveSelf();
  e["activeInHierarchy"] = node.ActiveInHierarchy();
  e["siblingIndex"] = node.GetSiblingIndex();
  Rect r = node.WorldRect();
  e["rect"] = {{"x", Round(r.x)}, {"y", Round(r.y)}, {"width", Round(r.width)}, {"height", Round(r.height)}};
  e["scale"] = {Round(node.localScale.x), Round(node.localScale.y), Round(node.localScale.z)};
  e["opacity"] = Round(EffectiveAlpha(node));
  if (auto* t = node.GetComponent<Text>()) e["text"] = t->text;
  if (auto* img = node.GetComponent<Image>(); img && !img->spriteName.empty()) e["picture"] = img->spriteName;
  auto behaviours = nlohmann::ordered_json::array();
  for (int i = 0; i < node.ComponentCount(); ++i) behaviours.push_back(std::string(node.Component(i)->ClassName()));
  e["behaviours"] = std::move(behaviours);
  // The entry is moved away here, so nothing may read e afterwards. Appending before the recursion
  // puts a parent ahead of its children.
  out.push_back(std::move(e));
  for (int i = 0; i < node.ChildCount(); ++i) DumpInto(*node.Child(i), inactive, out);
}

}  // namespace

nlohmann::ordered_json DumpNode(const Node& root, DumpInactive inactive) {
  auto out = nlohmann::ordered_json::array();
  DumpInto(root, inactive, out);
  return out;
}

nlohmann::ordered_json DumpScene(Scene& scene, CanvasId canvas, DumpInactive inactive) {
  return DumpNode(scene.Root(canvas), inactive);
}

std::string DumpSceneText(Scene& scene, CanvasId canvas, DumpInactive inactive) {
  return DumpScene(scene, canvas, inactive).dump(2);
}

}  // namespace mirel
