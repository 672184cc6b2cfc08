#pragma once
// Signals: a semaphore beside the line that turns red as the train approaches and green again
// after its red time, with the volumes that report the approach and a red signal passed.
#include "trackbuilder/Json.h"
#include "trackbuilder/LevelSite.h"

namespace trackbuilder::level {

// Where the approach volume lies, before the signal.
inline constexpr float kSignalApproach = 150.0f;

// The level's "Signals".
Obj BuildSignals(const LevelSite& site);

}  // namespace trackbuilder::level
