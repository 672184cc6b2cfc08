#pragma once
// The headless runner: the same engine and game as the window, at a fixed frame step, without
// drawing or sound output. It ends after the requested frames or game seconds, or when the game
// asks to quit, and prints a one-line JSON summary as its last line.
#include <functional>
#include <iosfwd>
#include <string>

#include "app/runner/Options.h"

namespace autopilot {
class LevelSession;
}

// Frame step of headless runs: the same input gives the same run on every machine.
inline constexpr float kHeadlessFrameStep = 1.0f / 60.0f;
// Frames run when neither --frames nor --seconds is given.
inline constexpr long long kDefaultHeadlessFrames = 600;
// A level run (--autopilot or --level) without --frames or --seconds ends with the level; a run
// still going after this many game seconds counts as failed by time.
inline constexpr double kLevelRunSecondsLimit = 1800.0;
// A scene without a level never ends by itself: --frames / --seconds there may ask for at most an
// hour of game time, so a mistyped figure is refused instead of running for days.
inline constexpr double kSceneRunSecondsLimit = 3600.0;

// Sets up the store, the audio recorder, scripted input and the scene list, and loads the first
// scene. With a session, the level-run flags too: the chosen level and train (set before the scene
// loads), the autopilot, the trace, and a check that the scene can play that level and train.
// Returns an empty string on success, else the message to show (exit status 2).
std::string PrepareRun(const RunOptions& options, autopilot::LevelSession* session = nullptr);

// Runs frames until the options say stop (or the game quits, or a level run's level ends);
// `afterFrame` runs after each frame and may return false to stop. Writes the summary line to
// `out` and problems to stderr. Returns the exit status: 0; for a level run 0 when the level was
// completed and 1 when it failed (app/autopilot/LevelRun.h has its summary line); 2 for bad
// arguments or content.
int RunHeadless(const RunOptions& options, std::ostream& out,
                const std::function<bool()>& afterFrame = {});
