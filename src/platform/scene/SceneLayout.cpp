// Scene::Layout: content-size fitters and layout groups, horizontally first (widths), then
// vertically (heights may depend on widths, as wrapped text does). Per axis, fitters run
// children first so that a fitted parent sees its children's new sizes, then groups place their
// children from the top down.

#include "platform/scene/ContentSizeFitter.h"
#include "platform/scene/LayoutGroup.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextMeasurer.h"

namespace mirel {

namespace {

void FitAxis(Node& node, int axis, TextMeasurer* measurer) {
  if (!node.ActiveSelf() || node.LayoutComponentsInSubtree() == 0) return;
  for (int i = 0; i < node.ChildCount(); ++i) FitAxis(*node.Child(i), axis, measurer);
  if (!(node.ComponentKinds() & kKindContentSizeFitter)) return;
  auto* fitter = node.GetComponent<ContentSizeFitter>();
  if (!fitter || !fitter->Enabled()) return;
  FitMode mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
  if (mode == FitMode::Unconstrained) return;
  LayoutSizes s = NodeLayoutSizes(node, axis, measurer);
  node.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? s.min : s.preferred);
}

void ArrangeAxis(Node& node, int axis, TextMeasurer* measurer) {
  if (!node.ActiveSelf() || node.LayoutComponentsInSubtree() == 0) return;
  if (node.ComponentKinds() & kKindLayoutGroup) {
    for (auto* g : node.GetComponents<LayoutGroup>())
      if (g->Enabled()) {
        g->ArrangeAxis(axis, measurer);
        break;
      }
  }
  for (int i = 0; i < node.ChildCount(); ++i) ArrangeAxis(*node.Child(i), axis, measurer);
}

TextMeasurer* MeasurerOf(EngineServices& services) {
  static EstimateTextMeasurer estimate;
  return services.text ? services.text : &estimate;
}

}  // namespace

void Scene::Layout() {
  TextMeasurer* measurer = MeasurerOf(Services());
  for (CanvasId canvas : {Canvas::Glasses, Canvas::Phone}) {
    Node& root = Root(canvas);
    for (int axis = 0; axis < 2; ++axis) {
      FitAxis(root, axis, measurer);
      ArrangeAxis(root, axis, measurer);
    }
  }
}

void Scene::Layout(Node& subtree) {
  TextMeasurer* measurer = MeasurerOf(Services());
  for (int axis = 0; axis < 2; ++axis) {
    FitAxis(subtree, axis, measurer);
    ArrangeAxis(subtree, axis, measurer);
  }
}

}  // namespace mirel
