#pragma once
// Sizes its own node to the min or preferred size of its content (its layout group or text).

#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
  MIREL_BEHAVIOUR(ContentSizeFitter)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  uint32_t Kinds() const override { return kKindContentSizeFitter; }
  static void DeclareFields(Fields<ContentSizeFitter> f) {
    f.Enum("horizontalFit", &ContentSizeFitter::horizontalFit,
           {{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
            {"PreferredSize", FitMode::PreferredSize}})
        .Enum("verticalFit", &ContentSizeFitter::verticalFit,
              {{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
               {"PreferredSize", FitMode::PreferredSize}});
  }
};

}  // namespace mirel
