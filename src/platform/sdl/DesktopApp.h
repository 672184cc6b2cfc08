#pragma once
// The desktop backend as one object: a window, the GL renderer hooked into the engine's render
// phase, SDL events, and screenshots.
//
//   DesktopOptions o;                 // 1280 x 720, resizable, vsync, real time
//   o.screenshotPath = "shot.png";    // --screenshot FILE.png
//   o.frames = 30;                    // --frames N: stop after N frames (saving the last one)
//   return RunDesktop(o);             // opens, loads nothing itself, runs, returns an exit code
//
// Load the first scene before Run() (or from `onStart`); the loop calls Engine::Frame with the
// real time between frames (or `fixedDeltaTime`), draws in the engine's render phase, and swaps.
// Closing the window or RequestQuit() ends the loop; F11 toggles fullscreen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/CanvasRenderer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/GlRenderer.h"

union SDL_Event;

struct DesktopOptions {
  WindowOptions window;
  std::string screenshotPath;   // save the last frame drawn as PNG
  int frames = 0;               // > 0: stop after this many frames
  float fixedDeltaTime = 0.0f;  // > 0: every frame advances this many seconds (repeatable runs)
  std::function<void()> onStart;  // after the window opened, before the first frame
  std::function<void()> onFrameShown;  // after each frame has been swapped (and drawn, offscreen)
};

class DesktopApp {
 public:
  // Called with every SDL event before the app looks at it (input backends hook in here).
  using EventHook = std::function<void(const SDL_Event&)>;
  // Draws on top of the cameras and the interface each frame, in screen pixels.
  using Overlay = std::function<void(GlRenderer&)>;

  DesktopApp();
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // The app that is open, or nullptr.
  static DesktopApp* Current();

  // Opens the window and the renderer; false with a plain explanation in `error`.
  bool Open(const DesktopOptions& options, std::string& error);
  // Runs frames until the window closes, RequestQuit(), or the frame limit. Returns 0, or 1 if
  // the screenshot could not be saved.
  int Run();
  // One frame of `dt` seconds: events, Engine::Frame (which draws), swap. False once quitting.
  bool Step(float dt);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  void AddEventHook(EventHook hook) { hooks_.push_back(std::move(hook)); }
  void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }

  // The last frame drawn, read back from the GPU (call after a Step).
  std::shared_ptr<Texture2D> LastFrame() const { return lastFrame_; }
  // Keep a copy of every frame (screenshots and image tests); off by default, it costs time.
  void SetCaptureFrames(bool on) { capture_ = on; }
  bool SaveScreenshot(const std::string& path, std::string& error);

  GameWindow& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  CanvasRenderer& canvasRenderer() { return canvas_; }
  int framesRun() const { return frames_; }

 private:
  class RenderHook;
  void PumpEvents();
  void Render();

  DesktopOptions options_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<RenderHook> hook_;
  CanvasRenderer canvas_;
  std::vector<EventHook> hooks_;
  std::vector<Overlay> overlays_;
  std::shared_ptr<Texture2D> lastFrame_;
  bool capture_ = false;
  bool quit_ = false;
  int frames_ = 0;
};

// Opens a DesktopApp with the options, runs it, and returns the process exit code; a failure to
// open prints its explanation to the log and returns 2.
int RunDesktop(const DesktopOptions& options);
