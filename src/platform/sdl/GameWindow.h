#pragma once
// The desktop window and its GL context.
//
// Asks for OpenGL ES 3.0 first (the phones' API, which Mesa also offers on the desktop) and falls
// back to desktop OpenGL 3.3 core. With SDL_VIDEODRIVER=offscreen no display server is needed
// (Mesa's EGL draws into memory), which is how tests, screenshots and benchmarks run.
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

struct WindowOptions {
  std::string title = "Ferrovale";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  // Smooth edges: samples per pixel, 0 off. -1 (auto) is 4 on a graphics card and off on a
  // software rasterizer, where it would cost most of the frame. Tried without if refused.
  int multisamples = -1;
  bool forceDesktopGl = false;  // skip the ES attempt (to test the fallback)
};

class GameWindow {
 public:
  // Opens the window; on failure returns nullptr and puts a plain explanation in `error` (no
  // display, no suitable GL) instead of crashing.
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Size of the drawing surface in pixels (also written to Screen).
  glm::ivec2 DrawableSize() const;
  // Re-reads the size after the window changed (resize, fullscreen) and updates Screen.
  void RefreshSize();
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  // Shows the frame. Where the swap alone does not make the driver draw (the offscreen driver
  // over Mesa's software rasterizer queues every frame's commands and draws them only when
  // something waits), it also waits for the frame to be drawn, so commands never pile up and a
  // frame's time is the time it took to draw.
  void Swap();
  bool finishesFrames() const { return finishAfterSwap_; }

  bool isEs() const { return es_; }
  const std::string& glVersion() const { return version_; }
  const std::string& glRenderer() const { return renderer_; }
  SDL_Window* sdl() const { return window_; }

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool es_ = true;
  bool fullscreen_ = false;
  bool finishAfterSwap_ = false;
  std::string version_;
  std::string renderer_;
};
