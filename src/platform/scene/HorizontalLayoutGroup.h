#pragma once
#include "platform/scene/HorizontalOrVerticalLayoutGroup.h"
