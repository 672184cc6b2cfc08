#pragma once
// Level crossings: the road over the line with its gates, signs, lamps and waiting cars, and
// before it the horn zone, the volume that lowers the gates and the one that starts the cars.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

// The level's "Crossings".
Obj BuildCrossings(const LevelSite& site);

}  // namespace trackbuilder::level
