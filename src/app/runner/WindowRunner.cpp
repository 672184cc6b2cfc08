#include "app/runner/WindowRunner.h"

#include <chrono>
#include <iostream>

#include "app/autopilot/LevelRun.h"
#include "app/runner/HeadlessRunner.h"
#include "level/GamePlayManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/sdl/DesktopApp.h"
#include "train/TrainKeyboardControls.h"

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
  Engine::Get().AddSystem(&keyboard);
  if (std::string problem = PrepareRun(options, &session); !problem.empty()) {
    std::cerr << "ferrovale: " << problem << "\n";
    Engine::Get().RemoveSystem(&keyboard);
    Audio::Shutdown();
    return 2;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  const int status = app.Run();
  if (session.finished()) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << autopilot::LevelSummaryLine(SceneManager::ActiveSceneName(), session.level(), session.train(),
                                             session.watch().outcome(), Engine::Get().GameTime(), wall,
                                             app.framesRun())
              << "\n";
  }
  Engine::Get().RemoveSystem(&keyboard);
  Audio::Shutdown();
  return status;
}
