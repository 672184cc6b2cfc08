/*
 * Turns the layout's distances along the line into one tree of trigger volumes, each placed
 * through the site's path. Only the station loop carries a position from one pass to the next.
 */
#include "trackbuilder/Triggers.h"

#include <algorithm>
#include <string>

#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/SpeedBoards.h"

namespace trackbuilder::level {

Obj BuildTriggers(const LevelSite& site) {
  const LevelLayout& l = site.layout;
  Obj triggers("Triggers");
  for (std::size_t i = 0; i < l.speedBoards.size(); ++i) triggers.Child(SpeedBoardObject(site.path, l.speedBoards[i], static_cast<int>(i + 1)));
  // The platform side is announced before each station, after the previous one.
  float previous = l.trainAt + 15.0f;
  for (std::size_t i = 0; i < l.stations.size(); ++i) {
    const Station& s = l.stations[i];
    // Normally 110 before the station, but not earlier than `previous`: with trainAt 20 and the
    // first station at 100, -10 is raised to 35.
    const float at = std::max(previous, s.at - 110.0f);
    triggers.Child(Volume("StationSide" + std::to_string(i + 1), site.path.At(at), 3.0f,
                          s.side == Side::Left ? eTRIGGER_STATE::LeftTrainStationTrigger : eTRIGGER_STATE::RightTrainStationTrigger));
    // Carried into the next pass as its lower bound, so stations must be listed in order along the
    // line.
    previous = s.at + kBlockerAhead + 5.0f;
  }
  // Only the first camera spot is used: the level has one static view, "BridgeView_1".
  for (std::size_t i = 0; i < l.cameras.size() && i < 1; ++i) {
    const CameraSpot& c = l.cameras[i];
    // Entry and exit span 100 of track, from 70 before the spot to 30 past it.
    Obj entry = Volume("StaticCameraEntry", site.path.At(c.at - 70.0f), 3.0f, eTRIGGER_STATE::StaticCameraEntry);
    entry.Add(Json{{"type", "TrainStaticCamera"}, {"_staticCameraTransform", Ref(site.PathOf("BridgeView_1"))}});
    triggers.Child(entry);
    triggers.Child(Volume("StaticCameraExit", site.path.At(c.at + 30.0f), 3.0f, eTRIGGER_STATE::StaticCameraExit));
  }
  return triggers;
}

}  // namespace trackbuilder::level
