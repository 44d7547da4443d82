#pragma once
// The home request: after a login the central object asks for the home recommendations
// (GameManagerFunctionHooks::requestHomeAssets); the records fill the home page (the stack's
// mainPanel) and push it. src/app/ sets it when it builds the GameManager's hooks.
//
//   UIManager::FillGameManagerHooks(*hooks);
//   FillHomeRequestHook(*hooks);

namespace mirel {

class GameManagerFunctionHooks;

void FillHomeRequestHook(GameManagerFunctionHooks& hooks);

}  // namespace mirel
