#pragma once
// The headless runner: the same engine and game as the window, at a fixed frame step, without
// drawing or sound output. It ends after the requested frames or game seconds, or when the game
// asks to quit, and prints a one-line JSON summary as its last line.
#include <functional>
#include <iosfwd>
#include <string>

#include "app/runner/Options.h"

// Frame step of headless runs: the same input gives the same run on every machine.
inline constexpr float kHeadlessFrameStep = 1.0f / 60.0f;
// Frames run when neither --frames nor --seconds is given.
inline constexpr long long kDefaultHeadlessFrames = 600;

// Sets up the store, the audio recorder, scripted input and the scene list, and loads the first
// scene. Returns an empty string on success, else the message to show (exit status 2).
std::string PrepareRun(const RunOptions& options);

// Runs frames until the options say stop (or the game quits); `afterFrame` runs after each frame
// and may return false to stop. Writes the summary line to `out` and problems to stderr. Returns
// the exit status: 0, or 2 for bad arguments or content.
int RunHeadless(const RunOptions& options, std::ostream& out,
                const std::function<bool()>& afterFrame = {});
