#pragma once
// The level controller's fixed messages in the twelve languages, shaped once per process and
// copied into every controller.
#include "localization/LocalizedTexts.h"

namespace level_messages {

const LocalizedTexts& SignalBroke();     // red signal passed
const LocalizedTexts& StationReached();  // station stop
const LocalizedTexts& NextStation();     // leaving a station
const LocalizedTexts& Crashed();         // title of the failed popup after a crash
const LocalizedTexts& TimeOut();         // title of the failed popup when the time ran out

}  // namespace level_messages
