#pragma once
// The camera placements of a level: the three opening views "Pos1".."Pos3" around the waiting
// train, and the static camera spot "BridgeView_1" from the layout's first camera.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

// Adds the views to the level's root.
void AddCameraViews(const LevelSite& site, Obj& root);

}  // namespace trackbuilder::level
