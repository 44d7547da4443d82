#pragma once
// The home request: after a login the central object asks for the home recommendations
// (GameManagerFunctionHooks::requestHomeAssets); the home area asks for them and fills the home
// page with them (HomeArea::RequestHome). src/app/ sets it when it builds the GameManager's hooks.
//
//   UIManager::FillGameManagerHooks(*hooks);
//   FillHomeRequestHook(*hooks, home);

namespace mirel {

class GameManagerFunctionHooks;
class HomeArea;

// Points the hook at `home`, which must outlive the hooks' use.
void FillHomeRequestHook(GameManagerFunctionHooks& hooks, HomeArea& home);

}  // namespace mirel
