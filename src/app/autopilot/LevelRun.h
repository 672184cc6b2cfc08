#pragma once
// One run of a driving level seen from outside: how it ended, its figures, and a trace of every
// frame, so any run (autopilot or scripted input) can be checked without looking inside.
//
// The summary line of a level run:
//   {"scene":"GreenIland_theme","level":3,"train":1,"result":"complete","reason":null,"stars":3,
//    "xp":2610,"coins":500,"stations":2,"signals_passed_at_red":0,"switches_thrown":1,
//    "game_seconds":151.2,"wall_seconds":1.9,"frames":9072}
// result is "complete" or "failed"; reason is null for a completed level, "crash", "timeout" (the
// leg's countdown ran out, or the run's time limit came first), or "exit" (the player left
// through the exit popup). The exit status is 0 for a completed level and 1 for a failed one.
// signals_passed_at_red counts the times the locomotive ran into a signal's exit volume while
// that volume was still on (the game's penalty for a red signal); switches_thrown the switches
// the level controller threw on a swipe, so that their route changed.
//
// A trace line per frame (after the frame; frames count from 1):
//   {"frame":120,"t":2.0,"state":"GamePlay","speed":12,"limit":25,"countdown":"01:28","xp":10,
//    "stars":0,"station":0,"message":"","camera":"DriverView","direction":1,"brake":false,
//    "accelerator":0.24}
// Fields of the driving scene read null while it has no level controller or train.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "app/autopilot/LevelView.h"
#include "app/autopilot/RouteMap.h"
#include "platform/core/EngineSystem.h"
#include "state/GameEnums.h"

namespace autopilot {

class Autopilot;

const char* GameStateName(eGAME_STATE state);
const char* CameraModeName(e_CAMERA_MODE mode);

enum class LevelResult { Running, Complete, Failed };

struct LevelOutcome {
  LevelResult result = LevelResult::Running;
  std::string reason;  // "" while running and for a completed level; "crash", "timeout", "exit"
  std::int32_t stars = 0;
  std::int32_t xp = 0;
  std::int32_t coins = 0;
  std::int32_t stations = 0;  // station stops made
  std::int32_t signalsPassedAtRed = 0;
  std::int32_t switchesThrown = 0;
};

// Follows the level controller frame by frame.
class LevelWatch {
 public:
  // Game seconds the run goes on after its result, so the result popup is up with its figures.
  static constexpr double kAfterResult = 1.0;

  // After every frame.
  void Observe();
  // The result is known and its popup has had its time.
  bool finished() const { return finished_; }
  // The run's time is up without a result: a failure by time.
  void GiveUp();
  const LevelOutcome& outcome() const { return outcome_; }

 private:
  void WatchSignals();

  LevelView view_;
  // Per signal of the level: the locomotive was in its exit volume after the last frame.
  std::vector<bool> touching_;
  // The locomotive's solids and their boxes, kept between frames for their memory.
  std::vector<const BoxCollider*> solids_;
  std::vector<OrientedBox> locomotiveBoxes_;
  LevelOutcome outcome_;
  double resultAt_ = -1.0;
  bool stopUnderWay_ = false;
  bool finished_ = false;
};

// The summary line (no newline) and the exit status of a level run.
std::string LevelSummaryLine(const std::string& scene, int level, int train, const LevelOutcome& outcome,
                             double gameSeconds, double wallSeconds, long long frames);
int LevelExitStatus(const LevelOutcome& outcome);

// This frame as a trace line (no newline).
std::string TraceLine(long long frame);

// What a run adds to the engine for the level-run flags: the autopilot (--autopilot), the watch
// (a level run: --autopilot or --level), and the trace (--trace FILE). It looks at the game after
// every frame, in the render phase, so the window and the headless runner get the same.
class LevelSession final : public EngineSystem {
 public:
  struct Setup {
    bool autopilot = false;
    bool levelRun = false;
    std::optional<std::string> traceFile;
    std::optional<int> level;  // as given on the command line
    std::optional<int> train;
  };

  LevelSession();
  ~LevelSession() override;
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  // Before the scene loads: the chosen level and train into the game state, the trace file open.
  // Returns an error message, or "".
  std::string Prepare(const Setup& setup);
  // After the scene has loaded (before its first frame): whether it can play the level asked for.
  // Returns an error message, or "".
  std::string CheckScene() const;

  int Order() const override { return 1000; }
  void OnRender() override;

  bool levelRun() const { return setup_.levelRun; }
  bool finished() const { return setup_.levelRun && watch_.finished(); }
  // Why the trace could not be written (the disk full, the file gone), or "" while it is fine. A
  // run whose trace failed stops and ends with an error, never as a success.
  const std::string& traceError() const { return traceError_; }
  LevelWatch& watch() { return watch_; }
  int level() const;
  int train() const;

 private:
  Setup setup_;
  std::unique_ptr<Autopilot> autopilot_;
  LevelWatch watch_;
  std::ofstream trace_;
  std::string traceError_;
  long long frames_ = 0;
};

}  // namespace autopilot
