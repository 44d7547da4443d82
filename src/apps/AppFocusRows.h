#pragma once
// The focus rows of the app detail page, for its panel manager (Touch_Full):
//   detail        under "Contents": row 0 = the first control (start), row 1 = the others
//   screenshots   the enlarged view: ["Complete"], ["Left_Btn", "Right_Btn"]; focus (1,1)

#include "focus/Touch_Full.h"

namespace mirel {

FullLayout FullAppContentRows(const Node& page);
FullLayout FullAppEnlargeRows(const Node& page);

}  // namespace mirel
