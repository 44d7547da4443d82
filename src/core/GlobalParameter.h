#pragma once
// The highlight colours shared by the focusable controls: the strip behind an item's name and the
// texts of buttons, while the focus or the cursor is on them (ENTER) and after it left (EXIT).

#include "platform/math/Vector.h"

namespace mirel {

struct GlobalParameter {
  static constexpr Color NAMEMASK_ENTER_COLOR{0.2901961f, 0.6039216f, 0.5529412f, 0.56078434f};
  static constexpr Color NAMEMASK_EXIT_COLOR{0.44313726f, 0.44313726f, 0.44313726f, 0.44313726f};
  static constexpr Color TITLE_ENTER_COLOR{1.0f, 0.61960787f, 0.0f, 1.0f};
  static constexpr Color TITLE_EXIT_COLOR{0.1882353f, 0.45882353f, 1.0f, 1.0f};
};

}  // namespace mirel
