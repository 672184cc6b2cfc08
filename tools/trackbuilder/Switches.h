#pragma once
// Switches: a siding (the through route) beside the line, whose first pieces past the switch
// point become the switch's branch; the arrow board, the swipe window and the siding's buffer.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

// Finds each switch's point, lays its through route and the branch pieces it takes over, into
// `site.switchPlans`; a switch that does not fit the line is an error.
void PlanSwitches(LevelSite& site);

// The level's "Switches", one TrackChangeHandler each, in the order the train meets them.
Obj BuildSwitches(const LevelSite& site);

// The switches in that order, for the level controller.
Json SwitchRefs(const LevelSite& site);

}  // namespace trackbuilder::level
