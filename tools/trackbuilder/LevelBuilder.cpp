#include "trackbuilder/LevelBuilder.h"

#include <string>

#include "trackbuilder/AITrains.h"
#include "trackbuilder/BufferStops.h"
#include "trackbuilder/CameraViews.h"
#include "trackbuilder/Crossings.h"
#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/LevelSite.h"
#include "trackbuilder/Scenery.h"
#include "trackbuilder/Signals.h"
#include "trackbuilder/Stations.h"
#include "trackbuilder/Switches.h"
#include "trackbuilder/Track.h"
#include "trackbuilder/Triggers.h"

namespace trackbuilder {

namespace {

using namespace level;

// What the layout asks of the line and the catalogue: signals with room for their approach, as
// many stations as stops, and platforms and horn zones on straight track.
void CheckLayout(LevelSite& site, const CatalogueLevel& cat) {
  const LevelLayout& l = site.layout;
  for (const Signal& sig : l.signals)
    if (sig.at - kSignalApproach < l.trainAt)
      site.Error("the signal at " + std::to_string(static_cast<int>(sig.at)) + " m needs its " +
                 std::to_string(static_cast<int>(kSignalApproach)) + " m approach after the train's start");
  if (static_cast<int>(l.stations.size()) != cat.numStop)
    site.Error("the layout has " + std::to_string(l.stations.size()) + " stations but the catalogue gives level " +
               std::to_string(l.level) + " " + std::to_string(cat.numStop) + " stops");
  for (const Station& s : l.stations)
    if (Sagitta(site.path, s.at - kPlatformBack, s.at + kPlatformAhead) > 0.6f)
      site.Error("the station at " + std::to_string(static_cast<int>(s.at)) + " m is on a curve; platforms need straight track");
  for (const Crossing& c : l.crossings)
    if (Sagitta(site.path, c.at - 140.0f, c.at + 8.0f) > 1.5f)
      site.Error("the crossing at " + std::to_string(static_cast<int>(c.at)) + " m needs 140 m of straight track before it");
}

Obj LevelDataObject(const LevelLayout& l, const CatalogueLevel& cat) {
  Json times = Json::array();
  for (int t : cat.stationTimes) times.push_back(t);
  return Obj("LevelData").Add(Json{{"type", "LevelData"},
                                   {"mi_Level", l.level},
                                   {"mi_NoOfStops", cat.numStop},
                                   {"mf_TimeInSec", times},
                                   {"_iMaximumRewards", cat.maxRewards},
                                   {"_iMaximumXPToGainForRewards", cat.xpToEarn}});
}

// The level controller, with everything it looks up per station and the switches in order.
Obj ManagerObject(const LevelSite& site) {
  const LevelLayout& l = site.layout;
  Json trains = Json::array(), triggers = Json::array(), blockers = Json::array(), characters = Json::array();
  for (const auto& t : site.options.trainTemplates) trains.push_back(Json{{"prefab", t}});
  for (std::size_t i = 0; i < l.stations.size(); ++i) {
    const std::string s = "Stations/Station" + std::to_string(i + 1);
    triggers.push_back(Ref(site.PathOf(s + "Zone/StopTrigger")));
    blockers.push_back(Ref(site.PathOf(s + "Blocker")));
    Json left = Json::array(), right = Json::array();
    for (int k = 1; k <= kPassengers; ++k)
      (l.stations[i].side == Side::Left ? left : right).push_back(Ref(site.PathOf(s + "/Passengers/Passenger" + std::to_string(k))));
    characters.push_back(Json{{"_characterInStationLeftSide", left}, {"_characterInStationRightSide", right}});
  }
  return Obj("GamePlayManager")
      .Add(Json{{"type", "GamePlayManager"},
                {"_cColorForNormalText", Rgba({1.0f, 1.0f, 1.0f, 1.0f})},
                {"_cColorForWaringText", Rgba({1.0f, 0.27f, 0.2f, 1.0f})},
                {"_DiffTrains", trains},
                {"mb_IsStationLeftSide", l.stations.front().side == Side::Left},
                {"_SoundImgs", Json::array({"button_green", "button_red"})},
                {"_StationTrigger", triggers},
                {"_StationRoadBlocker", blockers},
                {"_StationCharacters", characters},
                {"mf_TimerTargetToCalculateXP", 1.0},
                {"_scrTrackChangeHandlerInOrder", SwitchRefs(site)}});
}

}  // namespace

bool BuildLevel(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options, Json& out,
                std::vector<std::string>& errors) {
  LevelSite site(layout, options, errors);
  // What the equipment is laid around comes first: the switches' routes and the other lines.
  PlanSwitches(site);
  for (const AITrain& t : layout.aiTrains) site.otherLines.push_back(AILine(site, t));
  CheckLayout(site, catalogue);
  if (!errors.empty()) return false;

  Obj root(site.name);
  root.Active(false);
  root.Child(LevelDataObject(layout, catalogue));
  root.Child(ManagerObject(site));
  const Placement start = site.path.At(layout.trainAt);
  root.Child(Obj("TrainPos").At(start.position).Yaw(start.heading));
  AddCameraViews(site, root);
  root.Child(BuildTrack(site));
  root.Child(BuildTriggers(site));
  root.Child(BuildStations(site));
  root.Child(BuildCrossings(site));
  root.Child(BuildSwitches(site));
  root.Child(BuildSignals(site));
  root.Child(BuildAITrains(site));
  root.Child(BuildBufferStops(site));
  if (options.scenery) root.Child(BuildScenery(site));
  out = root.json();
  return true;
}

}  // namespace trackbuilder
