/*
 * Formats a position as text, for example "(2, 0)".
 */
#include "focus/FocusPos.h"

#include <fmt/format.h>

namespace mirel {

std::string FocusPosText(FocusPos pos) { return fmt::format("({}, {})", pos.row, pos.column); }

}  // namespace mirel
