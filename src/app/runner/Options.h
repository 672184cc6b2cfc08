#pragma once
// The command line of the ferrovale executable.
//
//   ferrovale [--headless] [--scene NAME] [--frames N | --seconds S] [--input FILE] [--prefs PATH]
//             [--screenshot FILE.png] [--trace FILE] [--autopilot] [--level N] [--train T]
//             [--launch-time] [--fps] [--render-scale S]
//
// Without --headless the game opens a window. Bad arguments are reported with a message and exit
// status 2.
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
  bool headless = false;
  std::optional<std::string> scene;       // default: build position 0
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::string> inputFile;   // scripted input
  std::optional<std::string> prefsPath;
  std::optional<std::string> screenshot;  // PNG written after the last frame
  std::optional<std::string> traceFile;
  bool autopilot = false;
  std::optional<int> level;  // 1..50
  std::optional<int> train;  // 1..20
  bool launchTime = false;   // headless: the summary line also tells launch_ms
  bool fps = false;                       // window: frame-time display, and a frame-rate line at the end
  std::optional<float> renderScale;       // window: the 3-D world drawn at this fraction of the size
  bool help = false;
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty when the arguments are good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();
