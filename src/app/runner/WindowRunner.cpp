#include "app/runner/WindowRunner.h"

#include <chrono>
#include <iostream>

#include "app/autopilot/LevelRun.h"
#include "app/runner/FrameTimeReport.h"
#include "app/runner/HeadlessRunner.h"
#include "level/GamePlayManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/DesktopApp.h"
#include "train/TrainKeyboardControls.h"
#include "ui/FPSDisplay.h"

namespace {

// The desktop keyboard drives the train too: every driving scene loaded in the window gets the
// keyboard mapping unless the scene already carries one.
class KeyboardDriving final : public EngineSystem {
 public:
  void OnSceneLoaded() override {
    Engine& engine = Engine::Get();
    if (GamePlayManager::Instance && !engine.FindObjectOfType<TrainKeyboardControls>())
      engine.CreateObject("KeyboardControls")->AddComponent<TrainKeyboardControls>();
  }
};

// With --fps every scene shows the frame-time read-out in its top-left corner.
class FrameTimeDisplay final : public EngineSystem {
 public:
  void OnSceneLoaded() override {
    Engine& engine = Engine::Get();
    if (!engine.FindObjectOfType<FPSDisplay>()) engine.CreateObject("FPSDisplay")->AddComponent<FPSDisplay>();
  }
};

}  // namespace

int RunWindow(const RunOptions& options) {
  DesktopOptions desktop;
  if (options.screenshot) {
    desktop.screenshotPath = *options.screenshot;
    desktop.fixedDeltaTime = kHeadlessFrameStep;
    desktop.frames = static_cast<int>(options.frames.value_or(60));
  } else if (options.frames) {
    desktop.frames = static_cast<int>(*options.frames);
  }
  if (options.renderScale) RenderSettings::renderScale = *options.renderScale;
  // --fps: the time of every frame from one shown frame to the next, read when it has been drawn;
  // the run starts with the first frame, after the scene has loaded.
  FrameTimeReport fps;
  auto runStart = std::chrono::steady_clock::now();
  auto lastShown = runStart;
  if (options.fps)
    desktop.onFrameShown = [&] {
      const auto now = std::chrono::steady_clock::now();
      fps.Add(std::chrono::duration<double>(now - runStart).count(), std::chrono::duration<double>(now - lastShown).count());
      lastShown = now;
    };
  DesktopApp app;
  std::string error;
  if (!app.Open(desktop, error)) {
    std::cerr << "ferrovale: " << error << "\n"
              << "ferrovale: the game needs a display for its window; without one, run it headless:\n"
              << "  ferrovale --headless [--scene NAME] [--frames N]\n";
    return 2;
  }
  // Sounds that will be heard are made on worker threads while the scene loads, not at first play.
  if (Audio::UseSdlMixer()) AudioClips::StartMaking();
  // --autopilot lets the player watch the train drive itself; the level's summary line is printed
  // when the level has ended and the window closes.
  autopilot::LevelSession session;
  KeyboardDriving keyboard;
  FrameTimeDisplay display;
  Engine::Get().AddSystem(&keyboard);
  if (options.fps) Engine::Get().AddSystem(&display);
  auto removeSystems = [&] {
    Engine::Get().RemoveSystem(&keyboard);
    if (options.fps) Engine::Get().RemoveSystem(&display);
  };
  if (std::string problem = PrepareRun(options, &session); !problem.empty()) {
    std::cerr << "ferrovale: " << problem << "\n";
    removeSystems();
    Audio::Shutdown();
    return 2;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  runStart = lastShown = wallStart;
  int status = app.Run();
  // A screenshot or a trace that was asked for and could not be written fails the run.
  if (status != 0) {
    std::cerr << "ferrovale: the screenshot could not be saved (see the log above)\n";
    status = 2;
  }
  if (!session.traceError().empty()) {
    std::cerr << "ferrovale: " << session.traceError() << "\n";
    status = 2;
  }
  if (session.finished()) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << autopilot::LevelSummaryLine(SceneManager::ActiveSceneName(), session.level(), session.train(),
                                             session.watch().outcome(), Engine::Get().GameTime(), wall,
                                             app.framesRun())
              << "\n";
  }
  if (options.fps) std::cout << fps.SummaryLine(FrameTimeReport::PeakRssMb()) << std::endl;
  removeSystems();
  Audio::Shutdown();
  return status;
}
