#pragma once

namespace mirel {

// Registers the status bar's classes (UI_TopState, NetWorkState, MessageToast, GetWeather,
// UI_WeatherIcon), so layouts can name them.
void RegisterStatusBarBehaviours();

}  // namespace mirel
