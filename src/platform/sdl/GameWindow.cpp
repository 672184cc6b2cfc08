/*
 * Creates the SDL window with its GL context and keeps the Screen values in step with it. Open
 * works through a list of context kinds and sample counts, making a new window for each try, and
 * stops at the first that gives a usable context. It then fills the shared gl() table, pins the
 * driver's libraries and sets the swap interval, so GL calls through the table are possible once
 * Open has returned a window. RefreshSize copies the drawable size and fullscreen state to Screen;
 * it has to run again after a change of size.
 */
#include "platform/sdl/GameWindow.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/sdl/Gl.h"

namespace {

// Has to run before SDL_CreateWindow, because SDL chooses the window's pixel format from these
// attributes. The reset clears what the previous attempt set.
void SetAttributes(bool es, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

void* GetProc(const char* name) { return SDL_GL_GetProcAddress(name); }

// Mesa's CPU rasterizers name themselves in GL_RENDERER.
bool IsSoftwareRenderer() {
  // Looked up through SDL directly because Open calls this while choosing a context, before the
  // gl() table is loaded. It needs a current context, which SDL_GL_CreateContext has just made.
  auto getString = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
  const char* r = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  if (!r) return false;
  for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software"})
    if (std::strstr(r, name)) return true;
  return false;
}

// Keeps the GL driver's libraries loaded once they are in: closing the window would otherwise
// unload them, and Mesa's software driver leaves allocations behind when it is unloaded (which
// the leak checker of the sanitizer builds reports against an unknown module). Every library
// loaded by then is pinned, since the driver pulls in helpers under names of its own. A window
// opened again later also starts faster.
void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* path = info->dlpi_name;
        // The main program is listed with an empty name and is skipped. RTLD_NOLOAD touches just
        // what is loaded already, and RTLD_NODELETE keeps it mapped for the rest of the process.
        if (path && *path) dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& o, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("No display is available (") + SDL_GetError() +
            "). Run on a desktop, or set SDL_VIDEODRIVER=offscreen to draw without one, or use --headless.";
    return nullptr;
  }
  std::unique_ptr<GameWindow> w(new GameWindow());
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  std::string attempts;
  struct Attempt {
    bool es;
    int samples;
  };
  std::vector<Attempt> plan;
  // With multisamples = -1 the plan is ES with 4 samples, ES without, desktop GL with 4, desktop
  // GL without. With 0 the sampled entries drop out, and forceDesktopGl drops the ES pair.
  for (bool es : {true, false}) {
    if (es && o.forceDesktopGl) continue;
    if (o.multisamples != 0) plan.push_back({es, o.multisamples > 0 ? o.multisamples : 4});
    plan.push_back({es, 0});
  }
  for (const auto [es, samples] : plan) {
    SetAttributes(es, samples);
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
      attempts += std::string(es ? " ES 3.0 window: " : " GL 3.3 window: ") + SDL_GetError() + ".";
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    // Applies to the automatic setting alone: a sample count asked for explicitly is kept even on
    // a software rasterizer.
    if (w->context_ && o.multisamples < 0 && samples > 0 && IsSoftwareRenderer()) {
      SDL_GL_DeleteContext(w->context_);
      w->context_ = nullptr;
      SDL_DestroyWindow(w->window_);
      w->window_ = nullptr;
      continue;  // the same again without multisampling
    }
    if (w->context_) {
      w->es_ = es;
      break;
    }
    attempts += std::string(es ? " OpenGL ES 3.0: " : " OpenGL 3.3 core: ") + SDL_GetError() + ".";
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
  }
  if (!w->context_) {
    error = "No OpenGL ES 3.0 (or OpenGL 3.3) context could be created; the graphics driver is missing or too old." +
            attempts;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const char* missing = nullptr;
  // GlRenderer::Compile picks the GLSL version header from this flag, so it must match the context
  // that was obtained.
  gl().es = w->es_;
  if (!gl().Load(&GetProc, &missing)) {
    error = std::string("The OpenGL driver lacks ") + (missing ? missing : "a function") + ".";
    return nullptr;
  }
  PinGlDriver();
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  w->fullscreen_ = o.fullscreen;
  const auto* version = reinterpret_cast<const char*>(gl().GetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(gl().GetString(GL_RENDERER));
  w->version_ = version ? version : "?";
  w->renderer_ = renderer ? renderer : "?";
  const char* driver = SDL_GetCurrentVideoDriver();
  w->finishAfterSwap_ = driver && std::strcmp(driver, "offscreen") == 0;
  // Comes after fullscreen_ is set, since it copies that to Screen, and before the log line that
  // prints the size.
  w->RefreshSize();
  Log::Info("window {}x{} on {} ({})", Screen::width, Screen::height, w->version_, w->renderer_);
  return w;
}

GameWindow::~GameWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GameWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void GameWindow::RefreshSize() {
  const glm::ivec2 s = DrawableSize();
  // A window without drawable area still reports 1 x 1, so an aspect ratio computed from Screen
  // does not divide by zero.
  Screen::width = std::max(1, s.x);
  Screen::height = std::max(1, s.y);
  Screen::fullScreen = fullscreen_;
}

void GameWindow::SetFullscreen(bool on) {
  // The flag changes on success alone, so after a failed switch the next toggle asks for the same
  // mode again.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
  else Log::Warning("fullscreen switch failed: {}", SDL_GetError());
  RefreshSize();
}

void GameWindow::Swap() {
  SDL_GL_SwapWindow(window_);
  if (finishAfterSwap_) gl().Finish();
}
