#pragma once
// The locomotive templates the level controller creates at "TrainPos" (_DiffTrains): three shapes
// (a diesel with one coach, a steam engine and an electric, each with two), built as physics the
// rails guide (bodies, wheelsets on hinges, rail guides, couplers) plus what the game reads: the
// TrainMovementScript with its wheels, lights, doors and door points, the trigger handlers, and
// the camera anchors the rig looks up ("DriverView", "FreeHandDriverView", "TrainFullView",
// "StationViewLeft", "StationViewRight"). Twenty liveries are variants of the three shapes.
#include <string>
#include <utility>
#include <vector>

#include "trackbuilder/Json.h"

namespace trackbuilder {

struct TemplateFile {
  std::string name;  // template name, e.g. "Trains/Train1" (file content/prefabs/<name>.json)
  Json content;
};

// The base shapes, the twenty liveries in train-index order, and the crash effect.
std::vector<TemplateFile> TrainTemplates();
// The names of the twenty liveries, index = train number - 1.
std::vector<std::string> TrainTemplateNames();

}  // namespace trackbuilder
