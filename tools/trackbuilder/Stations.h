#pragma once
// Stations: the platform with its house, canopy, lamps and waiting passengers, the stop zone with
// its marker, and the blocker past the stop that is removed when the train leaves.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

inline constexpr int kPassengers = 6;  // waiting on each platform

// The level's "Stations": per station its platform, its stop zone and its blocker.
Obj BuildStations(const LevelSite& site);

}  // namespace trackbuilder::level
