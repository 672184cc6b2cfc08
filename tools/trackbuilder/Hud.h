#pragma once
// The driving interface of a theme scene, laid out for a 1280 x 720 landscape screen that scales
// with the window: the driving canvas "GamePlayUICanvas" (power slider "Accelerometer", brake,
// reverse, horn, camera and light buttons, the switch slider "DirectionChangeSlider", speed,
// limit, timer and XP readouts, the HUD stars, the floating message "WarningText") and the six
// popups on their own canvases: "PausePopUp", "LevelComplete", "LevelFailed", "ExitCanvas",
// "RateCanvas", "ShareCanvas". Canvas buttons are bound to LevelEnabler.OnButtonClick with their
// own name, as the level's dispatcher expects.
#include <string>

#include "trackbuilder/Json.h"

namespace trackbuilder {

// The interface's root objects; `dispatcher` is the path of the object carrying LevelEnabler.
Json DrivingInterface(const std::string& dispatcher);

}  // namespace trackbuilder
