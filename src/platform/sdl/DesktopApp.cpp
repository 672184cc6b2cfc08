/*
 * Runs the game in a desktop window. RunDesktop opens a DesktopApp and calls Run, whose loop
 * measures time and calls Step until quit_ is set. Step pumps SDL events, then calls
 * Engine::Frame; the registered RenderHook leads that call back into Render, so drawing happens
 * inside the engine's frame and the swap follows it. Render draws the cameras, the canvas and the
 * overlays in that order, and may keep a copy in lastFrame_ for a screenshot. Open must succeed
 * before Step or Run, because both use window_ and renderer_ unchecked.
 */
#include "platform/sdl/DesktopApp.h"

#include <SDL2/SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/sdl/ImageFile.h"
#include "platform/sdl/SdlInput.h"

namespace {
DesktopApp* current = nullptr;
}

// Draws in the engine's render phase, after the frame's game work.
class DesktopApp::RenderHook final : public EngineSystem {
 public:
  explicit RenderHook(DesktopApp& app) : app_(app) {}
  int Order() const override { return 1000; }  // after every other system's render work
  void OnRender() override { app_.Render(); }

 private:
  DesktopApp& app_;
};

DesktopApp::DesktopApp() = default;

DesktopApp::~DesktopApp() {
  // The engine was given a raw pointer to the hook, so it has to drop it before hook_ and the
  // renderer that Render uses are destroyed.
  if (hook_) Engine::Get().RemoveSystem(hook_.get());
  renderer_.reset();  // GL objects go before their context
  window_.reset();
  if (current == this) current = nullptr;
}

DesktopApp* DesktopApp::Current() { return current; }

bool DesktopApp::Open(const DesktopOptions& options, std::string& error) {
  options_ = options;
  // Fingers and the mouse arrive separately; the input system makes the mouse the first touch.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  window_ = GameWindow::Open(options.window, error);
  if (!window_) return false;
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Init(error)) {
    error = "The graphics driver rejected the game's shaders: " + error;
    renderer_.reset();
    window_.reset();
    return false;
  }
  // Registered after the renderer's Init has succeeded, so the engine cannot reach Render with a
  // renderer that failed.
  hook_ = std::make_unique<RenderHook>(*this);
  Engine::Get().AddSystem(hook_.get());
  current = this;
  return true;
}

void DesktopApp::PumpEvents() {
  // Window units and pixels differ on a high-DPI display, for example 1280 x 720 units over 2560 x
  // 1440 pixels, so the translation gets both sizes.
  SdlInput::Surface surface;
  SDL_GetWindowSize(window_->sdl(), &surface.windowWidth, &surface.windowHeight);
  const glm::ivec2 px = window_->DrawableSize();
  surface.pixelWidth = px.x;
  surface.pixelHeight = px.y;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& h : hooks_) h(e);
    if (auto raw = SdlInput::Translate(e, surface)) InputSystem::Get().Push(*raw);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_KEYDOWN:
        // Holding F11 sends repeated key-downs; skipping them makes one press one toggle.
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->ToggleFullscreen();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) window_->RefreshSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        break;
      default:
        break;
    }
  }
}

void DesktopApp::Render() {
  const glm::ivec2 size = window_->DrawableSize();
  renderer_->BeginFrame(size.x, size.y);
  renderer_->RenderCameras();
  canvas_.Draw(*renderer_);
  for (auto& o : overlays_) o(*renderer_);
  renderer_->EndFrame();
  // A screenshot needs only the last frame when the frame count is known.
  const bool shot = !options_.screenshotPath.empty() && (options_.frames <= 0 || frames_ + 1 >= options_.frames);
  // Read before Step swaps, since the back buffer's content is undefined afterwards. Step counts a
  // frame after drawing it, so with frames = 30 the test first passes at frames_ = 29, the
  // thirtieth frame.
  if (capture_ || shot) lastFrame_ = renderer_->ReadPixels();
}

bool DesktopApp::Step(float dt) {
  PumpEvents();
  if (quit_) return false;
  Engine::Get().Frame(dt);
  window_->Swap();
  ++frames_;
  if (options_.onFrameShown) options_.onFrameShown();
  if (options_.frames > 0 && frames_ >= options_.frames) quit_ = true;
  return !quit_;
}

int DesktopApp::Run() {
  if (options_.onStart) options_.onStart();
  // Taken after onStart, so loading time does not end up in the first frame's dt.
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  while (!quit_) {
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = options_.fixedDeltaTime > 0.0f ? options_.fixedDeltaTime : float(double(now - last) / freq);
    last = now;
    if (!Step(dt)) break;
  }
  if (!options_.screenshotPath.empty()) {
    std::string error;
    if (!SaveScreenshot(options_.screenshotPath, error)) {
      Log::Error("screenshot: {}", error);
      return 1;
    }
    Log::Info("screenshot saved to {} after {} frames", options_.screenshotPath, frames_);
  }
  return 0;
}

bool DesktopApp::SaveScreenshot(const std::string& path, std::string& error) {
  if (!lastFrame_) {
    error = "no frame has been drawn yet";
    return false;
  }
  return ImageFile::SavePng(*lastFrame_, path, error);
}

int RunDesktop(const DesktopOptions& options) {
  DesktopApp app;
  std::string error;
  if (!app.Open(options, error)) {
    Log::Error("{}", error);
    return 2;
  }
  return app.Run();
}
