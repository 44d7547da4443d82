/*
 * Ties the login hook to the home area, held by reference, not owned.
 */
#include "home/HomeRequest.h"

#include "core/GameManagerHooks.h"
#include "home/HomeArea.h"

namespace mirel {

void FillHomeRequestHook(GameManagerFunctionHooks& hooks, HomeArea& home) {
  hooks.requestHomeAssets = [&home] { home.RequestHome(); };
}

}  // namespace mirel
