#pragma once
// A focus position: (row, column) over rows of controls that may differ in length. (-1, -1)
// stands for "no position".

#include <string>

namespace mirel {

struct FocusPos {
  int row = 0;
  int column = 0;
  constexpr bool operator==(const FocusPos&) const = default;
};

// "(row, column)", for the debug log.
std::string FocusPosText(FocusPos pos);

}  // namespace mirel
