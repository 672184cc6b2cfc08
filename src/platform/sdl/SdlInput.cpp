/*
 * Turns SDL events into the engine's RawInputEvent, with pointer positions scaled to drawable
 * pixels. Translate looks at the event type and hands keys to TranslateKey, mouse positions to
 * MousePoint and touches to FingerPoint. An unmapped key or mouse button comes back from its
 * helper as KeyCode::None or -1, and Translate turns that into nullopt. Nothing is remembered
 * between calls; the caller passes the current Surface along with the event.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL2/SDL.h>

namespace SdlInput {
namespace {

// SDL reports the mouse in window units, so each axis is scaled by pixels per unit: in a 1280-wide
// window with 2560 pixels the factor is 2, and x = 100 becomes 200. A window size of zero falls
// back to a factor of 1 instead of dividing by zero.
glm::vec2 MousePoint(int x, int y, const Surface& s) {
  const float sx = s.windowWidth > 0 ? float(s.pixelWidth) / float(s.windowWidth) : 1.0f;
  const float sy = s.windowHeight > 0 ? float(s.pixelHeight) / float(s.windowHeight) : 1.0f;
  return RawInputEvent::FromTopLeft(float(x) * sx, float(y) * sy, float(s.pixelHeight));
}

// Touch coordinates arrive as fractions of the window, so they are multiplied by the pixel size
// directly: 0.5 on a 2560-pixel surface gives 1280. The window size plays no part here.
glm::vec2 FingerPoint(float nx, float ny, const Surface& s) {
  return RawInputEvent::FromTopLeft(nx * float(s.pixelWidth), ny * float(s.pixelHeight), float(s.pixelHeight));
}

// SDL numbers the middle button before the right one, so the mapping is spelled out rather than
// computed by subtracting 1. Other buttons give -1.
int Button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// The ranges are mapped by offset: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. This relies
// on the KeyCode enumerators of each run being consecutive and in SDL's order.
KeyCode TranslateKey(int k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    // SDL places keypad 0 after keypad 9, so it cannot join the 1 to 9 range above.
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    default: return KeyCode::None;
  }
}

std::optional<RawInputEvent> Translate(const SDL_Event& e, const Surface& s) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return std::nullopt;  // held keys are state, not new presses
      const KeyCode k = TranslateKey(e.key.keysym.sym);
      if (k == KeyCode::None) return std::nullopt;
      return e.type == SDL_KEYDOWN ? RawInputEvent::KeyPressed(k) : RawInputEvent::KeyReleased(k);
    }
    case SDL_MOUSEMOTION:
      // Both mouse cases need this test; without it one touch would act as a finger and as a mouse
      // at once.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return RawInputEvent::MouseMoved(MousePoint(e.motion.x, e.motion.y, s));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      const int b = Button(e.button.button);
      if (b < 0) return std::nullopt;
      const glm::vec2 p = MousePoint(e.button.x, e.button.y, s);
      return e.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::MousePressed(b, p) : RawInputEvent::MouseReleased(b, p);
    }
    case SDL_FINGERDOWN:
      // The finger id is passed on with down, move and up alike, which lets a receiver tell
      // simultaneous touches apart.
      return RawInputEvent::FingerDown(std::int64_t(e.tfinger.fingerId), FingerPoint(e.tfinger.x, e.tfinger.y, s));
    case SDL_FINGERMOTION:
      return RawInputEvent::FingerMove(std::int64_t(e.tfinger.fingerId), FingerPoint(e.tfinger.x, e.tfinger.y, s));
    case SDL_FINGERUP:
      return RawInputEvent::FingerUp(std::int64_t(e.tfinger.fingerId), FingerPoint(e.tfinger.x, e.tfinger.y, s));
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return RawInputEvent::LostFocus();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace SdlInput
