#pragma once
// SDL events as the engine's raw input: the mouse, fingers (real multi-touch with phases), keys,
// the phone's back key (arriving as Escape) and focus loss. The desktop app feeds every event
// through here into the InputSystem; tests push SDL events with SDL_PushEvent and get the same path.
#include <optional>

#include "platform/input/RawInputEvent.h"

union SDL_Event;

namespace SdlInput {

// The surface the events refer to: window size in SDL's units and the drawable size in pixels
// (they differ on high-density screens).
struct Surface {
  int windowWidth = 1280, windowHeight = 720;
  int pixelWidth = 1280, pixelHeight = 720;
};

// The raw event for one SDL event, or nothing for events input does not care about (and for the
// mouse events SDL makes up from fingers, which arrive as fingers already).
std::optional<RawInputEvent> Translate(const SDL_Event& event, const Surface& surface);
KeyCode TranslateKey(int sdlKeycode);

}  // namespace SdlInput
