#pragma once
// Turns queued raw events into the state of one frame. It runs at the input phase, before
// anything else of the frame (FrameOrder.h), so every component sees the same input all frame.
//
// A backend pushes RawInputEvents whenever it has them (Push), or registers an InputSource that
// is polled at the start of each input phase (the scripted input does this). At the input phase:
//   1. sources are polled;
//   2. last frame's down/up flags are cleared, fingers that ended or were cancelled are removed
//      and the others become Held with no movement;
//   3. queued events are applied in order. An event that would undo a change made to the same
//      key, mouse button or finger earlier in this frame (a press released in the frame it began,
//      a finger moving or lifting in its Began frame) waits for the next frame, and every event
//      after it waits too, so no phase is ever skipped and the order of events is kept.
//
// The mouse acts as the first free finger while its left button is down when
// Input::mouseActsAsTouch is set (the desktop default), so touch-driven code works with a mouse.
//
// The system adds itself to the engine when this library is loaded.
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/RawInputEvent.h"
#include "platform/input/Touch.h"

class InputSystem;

// Something that produces raw events once per frame, at the start of the input phase.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(InputSystem& input) = 0;
};

class InputSystem final : public EngineSystem {
 public:
  // The backend's finger id that the mouse uses while it acts as a touch.
  static constexpr std::int64_t kMousePointer = INT64_MIN;
  static constexpr int kMouseButtons = 3;
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

  static InputSystem& Get();

  void Push(const RawInputEvent& event);
  void AddSource(InputSource* source);
  void RemoveSource(InputSource* source);
  std::size_t QueuedEvents() const { return queue_.size(); }

  // EngineSystem. Input runs before the interface's event processing (which orders itself later).
  int Order() const override { return -100; }
  void OnInput() override;
  void OnEngineReset() override;

  // This frame's state (read through Input).
  const std::vector<Touch>& touches() const { return touches_; }
  bool Key(KeyCode k) const { return Index(k) < kKeys && held_[Index(k)]; }
  bool KeyDown(KeyCode k) const { return Index(k) < kKeys && down_[Index(k)]; }
  bool KeyUp(KeyCode k) const { return Index(k) < kKeys && up_[Index(k)]; }
  bool AnyKey() const;
  bool AnyKeyDown() const;
  glm::vec2 mousePosition() const { return mousePosition_; }
  bool MouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
  bool MouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
  bool MouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }

 private:
  InputSystem() = default;
  static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

  void BeginFrame();
  // False when the event has to wait for the next frame.
  bool Apply(const RawInputEvent& e);
  bool TouchMustWait(RawInputEvent::Type type, std::int64_t pointer) const;
  void ApplyTouch(RawInputEvent::Type type, std::int64_t pointer, glm::vec2 position);
  int FreeFingerId() const;
  // Index in touches_ of the finger with this backend id, or -1.
  int Find(std::int64_t pointer) const;

  std::deque<RawInputEvent> queue_;
  std::vector<InputSource*> sources_;

  std::vector<Touch> touches_;
  std::vector<std::int64_t> pointers_;  // backend id of touches_[i]

  std::array<bool, kKeys> held_{}, down_{}, up_{};
  glm::vec2 mousePosition_{0.0f};
  std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
};
