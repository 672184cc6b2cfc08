#pragma once
// The game's interface art, drawn in code so it is crisp at any window size and needs no image
// files: buttons, panels, stars, slider parts, arrows and icons, plus particle sprites.
//
// Each picture is made once, on first use, and shared. Names:
//   "button" (orange), "button_green", "button_red", "button_blue", "panel", "panel_light",
//   "star", "star_empty", "slider_track", "slider_fill", "slider_handle", "slider_handle_vertical",
//   "arrow_left", "arrow_right", "arrow_up", "arrow_down", "play", "pause", "home", "retry",
//   "lock", "coin", "hand", "horn", "brake", "circle", "white", "particle_soft", "particle_spark",
//   "particle_snow".
// Buttons, panels and slider parts carry nine-slice borders so they stretch without blurring
// their rounded corners.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Texture2D.h"

namespace InterfaceArt {

// The picture of that name, or nullptr (with a log line) for an unknown name.
std::shared_ptr<Sprite> Get(std::string_view name);
const std::vector<std::string_view>& Names();

}  // namespace InterfaceArt
