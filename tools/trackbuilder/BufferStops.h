#pragma once
// Buffer stops: obstacles at the end of a line or a siding.
#include <string>

#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

Obj BufferStopAt(const std::string& name, const Placement& p);

// The level's "BufferStops", one per "buffer" of the layout.
Obj BuildBufferStops(const LevelSite& site);

}  // namespace trackbuilder::level
