#pragma once
// The track itself: the rail pieces the wheels roll on (a BoxCollider and a RailPiece each) and
// the visible rails, ballast and sleepers along a line.
#include <string>

#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

// A rail piece the wheels follow: a box whose top face is the rail top, and its centre line.
Obj RailObject(const RailPieceShape& piece, const std::string& name);

// Rails, ballast and sleepers along a line, in 60 m pieces named `prefix` + N; `lowered` sinks
// the ballast where it lies over another line's.
void VisibleTrack(const TrackPath& path, Obj& track, const std::string& prefix, float lowered, float sleeperSpacing);

// The level's "Track": the line's rail pieces (less the switches' branches) and its visible track.
Obj BuildTrack(const LevelSite& site);

}  // namespace trackbuilder::level
