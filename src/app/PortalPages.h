#pragma once
// The portal's page table: one row per page of the glasses (see shell/PageTable.h). Adding a
// page is its folder under src/ plus one row here.

#include "shell/PageTable.h"

namespace mirel {

const PageTable& PortalPages();

}  // namespace mirel
