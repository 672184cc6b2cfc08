/*
 * Readies the game and, for a run without a window, steps the engine by a fixed amount until
 * something stops it, then writes the result as one JSON line. PrepareRun does the shared start-up
 * and hands back the first problem as text. RunHeadless turns such a problem into exit status 2,
 * works out its limits from the options, and loops over Engine::Frame. The level session prepared
 * at the start is asked after each frame whether the level has ended or its trace has failed, and
 * its outcome decides the status of a level run.
 */
#include "app/runner/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/autopilot/LevelRun.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsPath.h"
#include "platform/scene/SceneFiles.h"
#include "platform/system/Application.h"

namespace {

// When the program's own code began to run (static initialisation, just before main): the start
// of the launch that --launch-time measures.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Holds the scripted input in a function-local static, so it stays alive after PrepareRun returns
// and the frames that need it have yet to run.
std::unique_ptr<ScriptedInput>& Script() {
  static std::unique_ptr<ScriptedInput> script;
  return script;
}

// Either --autopilot or --level makes this a level run. --train alone does not: the number is
// passed on, but the run keeps the limits and summary of a plain scene.
autopilot::LevelSession::Setup LevelSetup(const RunOptions& options) {
  autopilot::LevelSession::Setup setup;
  setup.autopilot = options.autopilot;
  setup.levelRun = options.autopilot || options.level.has_value();
  setup.traceFile = options.traceFile;
  setup.level = options.level;
  setup.train = options.train;
  return setup;
}

}  // namespace

std::string PrepareRun(const RunOptions& options, autopilot::LevelSession* session) {
  PlayerPrefs::Open(ResolvePrefsPath(options.prefsPath));
  if (!SceneFiles::Install()) return "the scene list could not be read (see the log above)";
  const auto& list = SceneManager::BuildList();
  if (list.empty()) return "the scene list is empty";
  const std::string scene = options.scene.value_or(list.front());
  if (SceneManager::BuildIndexOf(scene) < 0) return "no scene named \"" + scene + "\" in the scene list";

  if (options.inputFile) {
    // The script is built in a local and stored only once it has loaded and started, so a file
    // that fails to load leaves the stored one as it was. Moving the pointer does not move the
    // object itself.
    auto script = std::make_unique<ScriptedInput>();
    std::string error;
    if (!script->LoadFile(*options.inputFile, &error)) return error;
    script->Start(InputSystem::Get());
    Script() = std::move(script);
  }
  if (session) {
    if (std::string error = session->Prepare(LevelSetup(options)); !error.empty()) return error;
  }
  if (!SceneManager::LoadSceneNow(scene)) return SceneManager::LastError();
  // This check has to follow the load, because it looks at the scene that is now active.
  if (session) return session->CheckScene();
  return {};
}

int RunHeadless(const RunOptions& options, std::ostream& out, const std::function<bool()>& afterFrame) {
  Audio::UseRecorder();
  autopilot::LevelSession session;
  if (std::string error = PrepareRun(options, &session); !error.empty()) {
    std::cerr << "ferrovale: " << error << "\n";
    return 2;
  }
  const bool levelRun = session.levelRun();
  if (!levelRun) {
    // With neither option this is 0 and passes, and the default frame count applies further down.
    // For example, --frames 600 asks for about 10 game seconds.
    const double asked = options.seconds ? *options.seconds
                                          : static_cast<double>(options.frames.value_or(0)) * kHeadlessFrameStep;
    if (asked > kSceneRunSecondsLimit + 1e-9) {
      std::cerr << "ferrovale: a scene without a level runs at most " << kSceneRunSecondsLimit
                << " game seconds (" << static_cast<long long>(kSceneRunSecondsLimit / kHeadlessFrameStep + 0.5)
                << " frames); give a smaller --frames or --seconds\n";
      return 2;
    }
  }
  const auto wallStart = std::chrono::steady_clock::now();
  // -1 means no frame limit. A plain scene with no options gets 600 frames; --seconds 5 gives -1
  // here and 5 below; a level run with neither option gives -1 and 1800.
  const long long frameLimit =
      options.frames ? *options.frames : (options.seconds || levelRun ? -1 : kDefaultHeadlessFrames);
  // Game seconds after which to stop; negative: no such limit.
  const double secondsLimit =
      options.seconds ? *options.seconds : (levelRun && !options.frames ? kLevelRunSecondsLimit : -1.0);
  long long frames = 0;
  std::chrono::steady_clock::time_point firstFrame{};
  Engine& engine = Engine::Get();
  for (;;) {
    if (frameLimit >= 0 && frames >= frameLimit) break;
    // The tiny allowance stops a clock that rounding left just under the limit from costing one
    // more frame.
    if (secondsLimit > 0.0 && engine.GameTime() + 1e-9 >= secondsLimit) break;
    engine.Frame(kHeadlessFrameStep);
    // Taken after the frame is finished. It stays unset if no frame ran, which is why addLaunch
    // checks the count first.
    if (++frames == 1) firstFrame = std::chrono::steady_clock::now();
    if (Application::QuitRequested()) break;
    // An empty callback, the default argument, tests false and is skipped.
    if (afterFrame && !afterFrame()) break;
    if (session.finished() || !session.traceError().empty()) break;
  }
  // A trace error outranks the outcome: no summary is written, even if the level ended in the same
  // frame.
  if (!session.traceError().empty()) {
    std::cerr << "ferrovale: " << session.traceError() << "\n";
    return 2;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Milliseconds from the program's start to its first finished frame, to a tenth.
  auto addLaunch = [&](auto& line) {
    if (!options.launchTime || frames == 0) return;
    const double ms = std::chrono::duration<double, std::milli>(firstFrame - kProgramStart).count();
    // For example, 1234.56 ms becomes 12345.6, rounds to 12346 and is written as 1234.6.
    line["launch_ms"] = std::round(ms * 10.0) / 10.0;
  };
  if (levelRun) {
    // A level that has not ended when the run stops has failed by time.
    if (!session.finished()) session.watch().GiveUp();
    const autopilot::LevelOutcome& outcome = session.watch().outcome();
    std::string line = autopilot::LevelSummaryLine(SceneManager::ActiveSceneName(), session.level(), session.train(),
                                                   outcome, engine.GameTime(), wall, frames);
    if (options.launchTime) {
      // The ordered type keeps the keys as the summary line had them, so launch_ms is added at the
      // end.
      auto summary = nlohmann::ordered_json::parse(line);
      addLaunch(summary);
      line = summary.dump();
    }
    out << line << "\n";
    return autopilot::LevelExitStatus(outcome);
  }
  nlohmann::ordered_json summary;
  summary["scene"] = SceneManager::ActiveSceneName();
  summary["frames"] = frames;
  summary["game_seconds"] = std::round(engine.GameTime() * 1000.0) / 1000.0;
  summary["wall_seconds"] = std::round(wall * 1000.0) / 1000.0;
  addLaunch(summary);
  out << summary.dump() << "\n";
  return 0;
}
