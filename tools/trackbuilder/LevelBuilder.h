#pragma once
// Turns one level layout into the level's root object "Level" + N for a theme scene: the rail
// pieces the wheels roll on (BoxCollider + RailPiece), the visible rails, ballast and sleepers,
// the trigger volumes with their TriggerPropertiesForTrain records (speed boards, horn zones,
// crossing gates, platform sides, station stops, camera spots), the stations with platforms,
// blockers and passengers, the crossings with gates and waiting cars, buffer stops, the
// "LevelData" object (numbers from the catalogue), the level's "GamePlayManager", "TrainPos", the
// opening views "Pos1".."Pos3", the static camera placement "BridgeView_1", and the night-village
// scenery along the line.
//
// The shared shapes (sleepers, trees, lamps, passengers) are templates written into the scene
// file's own "prefabs" block (ScenePrefabs).
#include <string>
#include <vector>

#include "trackbuilder/Catalogue.h"
#include "trackbuilder/Json.h"
#include "trackbuilder/Layout.h"

namespace trackbuilder {

// Scenery layers: the camera rig culls these at 200 m.
inline constexpr int kTrackLayer = 8;
inline constexpr int kBuildingLayer = 9;
inline constexpr int kTreeLayer = 10;
inline constexpr int kPropLayer = 11;

struct LevelOptions {
  std::vector<std::string> trainTemplates;  // _DiffTrains, one per train index
  float sleeperSpacing = 1.2f;
  bool scenery = true;                      // houses, trees, lamps, ground (tests leave it out)
};

// False with the reasons in `errors` when the layout does not fit the catalogue (stop count) or
// puts a straight-line volume (platform, horn zone) on a sharp curve.
bool BuildLevel(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options, Json& root,
                std::vector<std::string>& errors);

// The "prefabs" block the level objects use.
Json ScenePrefabs();

}  // namespace trackbuilder
