#pragma once
// The game in a window: the same start-up as the headless runner, then the desktop loop with real
// time (or a fixed step while taking a screenshot, so the picture is the same on every run).
#include "app/runner/Options.h"

int RunWindow(const RunOptions& options);
