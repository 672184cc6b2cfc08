/*
 * Answers the game's input queries by forwarding them to the single InputSystem, holding no input
 * state of its own. Key queries by name first turn the name into a KeyCode and then use the
 * KeyCode overload, so both forms give the same answer for the same key.
 */
#include "platform/input/Input.h"

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace {

std::optional<KeyCode> Named(std::string_view name) {
  std::optional<KeyCode> k = KeyFromName(name);
  if (!k) {
    // Once per name: a typo in a key name would otherwise flood the log every frame.
    static std::set<std::string, std::less<>> reported;
    // insert reports true in second only when the name was not in the set yet, which limits the
    // warning to the first use.
    if (reported.insert(std::string(name)).second) Log::Warning("no key named \"{}\"", name);
  }
  return k;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(InputSystem::Get().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = InputSystem::Get().touches();
  // The negative test comes before the cast to an unsigned type. With two touches, indexes 0 and 1
  // are valid, while 2 and -1 give a default Touch.
  if (index < 0 || static_cast<std::size_t>(index) >= t.size()) return Touch{};
  return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return InputSystem::Get().touches(); }

glm::vec2 Input::mousePosition() { return InputSystem::Get().mousePosition(); }
bool Input::GetMouseButton(int b) { return InputSystem::Get().MouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return InputSystem::Get().MouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return InputSystem::Get().MouseButtonUp(b); }

bool Input::GetKey(KeyCode k) { return InputSystem::Get().Key(k); }
bool Input::GetKeyDown(KeyCode k) { return InputSystem::Get().KeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return InputSystem::Get().KeyUp(k); }

bool Input::GetKey(std::string_view name) {
  const auto k = Named(name);
  // The && keeps an empty optional from being dereferenced, so an unknown name reads as false.
  return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  const auto k = Named(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  const auto k = Named(name);
  return k && GetKeyUp(*k);
}

bool Input::anyKey() { return InputSystem::Get().AnyKey(); }
bool Input::anyKeyDown() { return InputSystem::Get().AnyKeyDown(); }
