#pragma once
// Speed boards: a board beside the line showing a limit in seven-segment digits, carrying the
// volume that sets that limit when the train passes.
#include "trackbuilder/Json.h"
#include "trackbuilder/Layout.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

// "SpeedBoard" + index, for the board `b` on `path`.
Obj SpeedBoardObject(const TrackPath& path, const SpeedBoard& b, int index);

}  // namespace trackbuilder::level
