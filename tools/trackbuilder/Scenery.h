#pragma once
// The night-village scenery along the line: the ground, houses with lit windows, trees and
// street lamps, kept off the platforms, roads and tracks, and cut into stretches that the
// locomotive switches on and off as it passes. Houses and lamps also stand at stations and
// crossings.
#include <string>

#include <glm/glm.hpp>

#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

// A street lamp (the "StreetLamp" template).
Obj Lamp(const std::string& name, const glm::vec3& at, float yaw);

// A house with its front (local -z) towards the line; windows lit at random.
Obj House(const std::string& name, const glm::vec3& at, float yaw, const glm::vec3& size, const glm::vec3& wall, const glm::vec3& roof,
          int windows);

// The level's "Scenery", from the layout's houses, trees and lamps blocks.
Obj BuildScenery(const LevelSite& site);

}  // namespace trackbuilder::level
