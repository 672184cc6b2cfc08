/*
 * Keeps the input state that one frame reads and moves it forward once per input phase. OnInput
 * lets the sources fill queue_, BeginFrame ages last frame's state, and Apply then takes events
 * from the front until one has to wait. The held arrays last until a release, a focus loss or a
 * reset, while the down and up arrays last one frame. touches_ and pointers_ are parallel vectors
 * that must grow and shrink together, because an index from Find is used on touches_. A mouse
 * acting as a finger takes the same ApplyTouch path under kMousePointer.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

InputSystem& InputSystem::Get() {
  // The lambda runs on the first call only, so the system is added to the engine once however
  // often Get is called.
  static InputSystem* system = [] {
    auto* s = new InputSystem();  // never destroyed: the engine keeps a pointer to it
    Engine::Get().AddSystem(s);
    return s;
  }();
  return *system;
}

namespace {
// Loading this library puts input into the frame loop; nothing else has to remember to.
[[maybe_unused]] const bool kInstalled = (InputSystem::Get(), true);
}  // namespace

void InputSystem::Push(const RawInputEvent& event) { queue_.push_back(event); }

void InputSystem::AddSource(InputSource* source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void InputSystem::RemoveSource(InputSource* source) { std::erase(sources_, source); }

bool InputSystem::AnyKey() const {
  return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

bool InputSystem::AnyKeyDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

// Drops queued events and all key, mouse and touch state, but leaves sources_ alone, so registered
// sources are still polled after a reset.
void InputSystem::OnEngineReset() {
  queue_.clear();
  touches_.clear();
  pointers_.clear();
  held_ = {};
  down_ = {};
  up_ = {};
  mouseHeld_ = {};
  mouseDown_ = {};
  mouseUp_ = {};
  mousePosition_ = glm::vec2(0.0f);
}

void InputSystem::OnInput() {
  // Over a copy: a source may remove itself while polled (a finished script). There are only a
  // few sources, so the copy lives on the stack and a frame allocates nothing here.
  constexpr std::size_t kOnStack = 8;
  if (sources_.size() > kOnStack) {
    for (InputSource* s : std::vector<InputSource*>(sources_)) s->Poll(*this);
  } else {
    // Entries past n stay uninitialised, so the loop must stop at n and not at the array's size.
    std::array<InputSource*, kOnStack> copy;
    const std::size_t n = sources_.size();
    std::copy(sources_.begin(), sources_.end(), copy.begin());
    for (std::size_t i = 0; i < n; ++i) copy[i]->Poll(*this);
  }
  // Polling comes first, so a source that reads the state inside Poll still sees last frame's, and
  // what it pushes is applied in this same frame.
  BeginFrame();
  while (!queue_.empty()) {
    // An event is popped only once Apply has accepted it. With a press and release of one key
    // queued together, the press is applied, the release is refused because down_ is set, and it
    // is still at the front next frame, when BeginFrame has cleared down_.
    if (!Apply(queue_.front())) break;
    queue_.pop_front();
  }
}

void InputSystem::BeginFrame() {
  down_ = {};
  up_ = {};
  mouseDown_ = {};
  mouseUp_ = {};
  // Walking backwards keeps the indexes still to be visited valid after an erase.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    const TouchPhase p = touches_[i].phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Held;
    t.deltaPosition = glm::vec2(0.0f);
    t.deltaTime = Time::unscaledDeltaTime;
  }
}

int InputSystem::Find(std::int64_t pointer) const {
  for (std::size_t i = 0; i < pointers_.size(); ++i)
    if (pointers_[i] == pointer) return static_cast<int>(i);
  return -1;
}

// Gives the smallest id not in touches_: with 0 and 2 in use it returns 1. A finger that ended
// this frame keeps its id until BeginFrame removes it.
int InputSystem::FreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool used = std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!used) return id;
  }
}

bool InputSystem::TouchMustWait(RawInputEvent::Type type, std::int64_t pointer) const {
  const int i = Find(pointer);
  if (i < 0) return false;
  const TouchPhase p = touches_[static_cast<std::size_t>(i)].phase;
  if (p == TouchPhase::Began) return true;  // its first frame must be seen as it began
  // A new press of a finger that ended this frame waits until BeginFrame has removed the old
  // touch; ApplyTouch would otherwise drop it as a repeated press.
  if (type == RawInputEvent::Type::TouchDown) return p == TouchPhase::Ended || p == TouchPhase::Canceled;
  return false;
}

void InputSystem::ApplyTouch(RawInputEvent::Type type, std::int64_t pointer, glm::vec2 position) {
  using T = RawInputEvent::Type;
  const int found = Find(pointer);
  if (type == T::TouchDown) {
    if (found >= 0) return;  // already down: a repeated press changes nothing
    Touch t;
    t.fingerId = FreeFingerId();
    t.position = position;
    t.deltaTime = Time::unscaledDeltaTime;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    pointers_.push_back(pointer);
    return;
  }
  if (found < 0) return;  // a finger we never saw go down
  Touch& t = touches_[static_cast<std::size_t>(found)];
  if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
  // Adds up every movement of the frame, the one carried by the lift included: 10 to 12 to 15
  // gives a delta of 5. It must run before position is overwritten.
  t.deltaPosition += position - t.position;
  const bool moved = position != t.position;
  t.position = position;
  if (type == T::TouchMove) {
    if (moved) t.phase = TouchPhase::Moved;
  } else {
    t.phase = type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
  }
}

// Ignored events also return true. False would keep them at the front and block everything queued
// behind them.
bool InputSystem::Apply(const RawInputEvent& e) {
  using T = RawInputEvent::Type;
  switch (e.type) {
    case T::KeyDown: {
      const std::size_t k = Index(e.key);
      if (e.key == KeyCode::None || k >= kKeys) return true;
      if (up_[k]) return false;
      if (held_[k]) return true;  // key repeat
      held_[k] = down_[k] = true;
      return true;
    }
    case T::KeyUp: {
      const std::size_t k = Index(e.key);
      if (e.key == KeyCode::None || k >= kKeys) return true;
      if (down_[k]) return false;
      if (!held_[k]) return true;
      held_[k] = false;
      up_[k] = true;
      return true;
    }
    case T::MouseMove: {
      const bool touching = Input::mouseActsAsTouch && mouseHeld_[0];
      if (touching && TouchMustWait(T::TouchMove, kMousePointer)) return false;
      // Set only after the wait check, so a delayed move does not show its position a frame early.
      mousePosition_ = e.position;
      if (touching) ApplyTouch(T::TouchMove, kMousePointer, e.position);
      return true;
    }
    case T::MouseDown: {
      if (!ValidButton(e.button)) return true;
      const bool touching = Input::mouseActsAsTouch && e.button == 0;
      if (mouseUp_[e.button] || (touching && TouchMustWait(T::TouchDown, kMousePointer))) return false;
      mousePosition_ = e.position;
      if (mouseHeld_[e.button]) return true;
      mouseHeld_[e.button] = mouseDown_[e.button] = true;
      if (touching) ApplyTouch(T::TouchDown, kMousePointer, e.position);
      return true;
    }
    case T::MouseUp: {
      if (!ValidButton(e.button)) return true;
      // Looks for the finger itself and not the mouseActsAsTouch setting, so a finger begun before
      // the setting was switched off is still ended.
      const bool touching = e.button == 0 && Find(kMousePointer) >= 0;
      if (mouseDown_[e.button] || (touching && TouchMustWait(T::TouchUp, kMousePointer))) return false;
      mousePosition_ = e.position;
      if (!mouseHeld_[e.button]) return true;
      mouseHeld_[e.button] = false;
      mouseUp_[e.button] = true;
      if (touching) ApplyTouch(T::TouchUp, kMousePointer, e.position);
      return true;
    }
    case T::TouchDown:
    case T::TouchMove:
    case T::TouchUp:
    case T::TouchCancel:
      if (TouchMustWait(e.type, e.pointer)) return false;
      ApplyTouch(e.type, e.pointer, e.position);
      return true;
    case T::FocusLost:
      for (std::size_t k = 0; k < kKeys; ++k)
        if (held_[k]) {
          held_[k] = false;
          up_[k] = true;
        }
      for (int b = 0; b < kMouseButtons; ++b)
        if (mouseHeld_[b]) {
          mouseHeld_[b] = false;
          mouseUp_[b] = true;
        }
      for (Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
      return true;
  }
  return true;
}
