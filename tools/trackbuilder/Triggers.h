#pragma once
// The level's "Triggers": the volumes along the line that are not part of another piece of
// equipment: the speed boards, the platform side announced before each station, and the entry
// and exit of the static camera spot.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

Obj BuildTriggers(const LevelSite& site);

}  // namespace trackbuilder::level
