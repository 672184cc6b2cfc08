#pragma once
// AI trains: another line straight across ours, with a train waiting on one side that sets off
// when the locomotive passes its start volume (and is an obstacle to a driver who runs the signal).
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

// The other line: straight across ours at the crossing, from the side its train waits on.
TrackPath AILine(const LevelSite& site, const AITrain& t);

// The level's "AITrains".
Obj BuildAITrains(const LevelSite& site);

}  // namespace trackbuilder::level
