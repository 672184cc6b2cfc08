#include "app/runner/WindowRunner.h"

#include <iostream>

#include "app/runner/HeadlessRunner.h"
#include "platform/audio/Audio.h"
#include "platform/sdl/DesktopApp.h"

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
  Audio::UseSdlMixer();
  if (std::string problem = PrepareRun(options); !problem.empty()) {
    std::cerr << "ferrovale: " << problem << "\n";
    Audio::Shutdown();
    return 2;
  }
  const int status = app.Run();
  Audio::Shutdown();
  return status;
}
