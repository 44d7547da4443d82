#pragma once
// The background colour of the stage: "config.txt" in the data folder holds "r,g,b,a" (whole
// numbers 0..255) for the Image on the behaviour's node. An unreadable or missing file gives
// opaque black; another number of parts, or a part that is not a number in 0..255, leaves the
// colour as it was.

#include <optional>
#include <string_view>

#include "platform/math/Vector.h"
#include "platform/scene/BehaviourRegistry.h"

namespace mirel {

class Lodconfig : public Behaviour {
  MIREL_BEHAVIOUR(Lodconfig)
 public:
  static constexpr std::string_view kFileName = "config.txt";
  static constexpr std::string_view kFallback = "0,0,0,255";

  void Start() override;

  // The colour a file's text gives, or nothing when the text leaves the colour unchanged.
  static std::optional<Color> ParseColor(std::string_view text);
};

}  // namespace mirel
