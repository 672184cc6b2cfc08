/*
 * Turns wishes such as "hold the brake" or "accelerator at this value" into finger events pushed
 * to the input system. Bind finds the level's controls, and each Finger records whether it is down
 * and where, so repeated wishes push nothing new. Before a finger goes down, a raycast checks that
 * the press would land on the control. Tick counts the frames by which a swipe's finger is lifted,
 * so it has to run once per input phase, before the other calls.
 */
#include "app/autopilot/ControlPanel.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/LevelView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/RawInputEvent.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace autopilot {

namespace {

// Whether a press at the point reaches `control`: the topmost element there is the control or
// lies inside it (the pointer events then bubble up to the control's handlers).
bool Reaches(GameObject& control, glm::vec2 point) {
  GameObject* hit = EventSystem::Raycast(point);
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->Parent())
    if (&t->gameObject() == &control) return true;
  return false;
}

}  // namespace

bool ControlPanel::Bind() {
  Slider* accelerator = LevelView::Accelerator();
  if (!accelerator) return false;
  // A different accelerator stands for a new set of controls: the other three are looked up again
  // at this moment and not in between.
  if (accel_.get() != accelerator) {
    accel_ = Handle<Slider>(accelerator);
    switch_ = Handle<Slider>(LevelView::SwitchSlider());
    brakeButton_ = Handle<GameObject>(LevelView::BrakeButton());
    hornButton_ = Handle<GameObject>(LevelView::HornButton());
    // The finger states start over with the new controls; the flags are cleared directly and no
    // FingerUp is pushed.
    accelFinger_.down = brake_.down = horn_.down = switchFinger_.down = false;
    swipeBusyUntil_ = 0;
    swipeLiftAt_ = -1;
  }
  return true;
}

float ControlPanel::accelerator() const { return accel_ ? accel_->value() : 0.0f; }
float ControlPanel::acceleratorMax() const { return accel_ ? accel_->maxValue : 0.0f; }

void ControlPanel::Press(InputSystem& input, Finger& f, glm::vec2 at) {
  input.Push(RawInputEvent::FingerDown(f.pointer, at));
  f.down = true;
  f.at = at;
}

void ControlPanel::Move(InputSystem& input, Finger& f, glm::vec2 to) {
  // A finger held in place pushes no event, so callers may ask for the same value every frame.
  if (to == f.at) return;
  input.Push(RawInputEvent::FingerMove(f.pointer, to));
  f.at = to;
}

void ControlPanel::Lift(InputSystem& input, Finger& f) {
  if (!f.down) return;
  input.Push(RawInputEvent::FingerUp(f.pointer, f.at));
  f.down = false;
}

// The point in out counts when this returns true. The caller's warned flag keeps a control that
// stays covered from logging every frame.
bool ControlPanel::PressPoint(GameObject& control, glm::vec2& out, bool& warned) {
  auto* rect = control.GetComponent<RectTransform>();
  if (rect) {
    out = rect->LocalToScreen(rect->rect().center());
    if (Reaches(control, out)) return true;
  }
  if (!warned) {
    Log::Warning("autopilot: \"{}\" cannot be pressed at its place on the screen", control.name);
    warned = true;
  }
  return false;
}

void ControlPanel::SetAccelerator(InputSystem& input, float value) {
  Slider* s = accel_.get();
  if (!s) return;
  value = std::clamp(value, s->minValue, s->maxValue);
  if (!accelFinger_.down) {
    // With the finger up and the slider already there, nothing is pressed; otherwise asking for 0
    // each frame would tap the handle each frame.
    if (std::abs(s->value() - value) < 1e-4f) return;
    // Take the handle at its centre, so the finger's place along the slide is the value.
    const glm::vec2 handle = s->HandleScreenPoint();
    if (!Reaches(s->gameObject(), handle)) {
      if (!warnedAccel_) Log::Warning("autopilot: the accelerator's handle cannot be pressed on the screen");
      warnedAccel_ = true;
      return;
    }
    Press(input, accelFinger_, handle);
  }
  Move(input, accelFinger_, s->ScreenPointForValue(value, accelFinger_.at));
  // At the minimum the finger lets go after moving there; at a higher value it stays down, and the
  // next call just moves it. With a range of 0 to 1, asking for 0.6 presses and drags, and asking
  // for 0 later drags back and lifts.
  if (value <= s->minValue) Lift(input, accelFinger_);
}

void ControlPanel::HoldBrake(InputSystem& input, bool held) {
  // A press that could not be made leaves the finger up, so the next call with held set tries
  // again.
  if (held == brake_.down) return;
  if (!held) return Lift(input, brake_);
  glm::vec2 at;
  if (GameObject* b = brakeButton_.get(); b && PressPoint(*b, at, warnedBrake_)) Press(input, brake_, at);
}

void ControlPanel::HoldHorn(InputSystem& input, bool held) {
  if (held == horn_.down) return;
  if (!held) return Lift(input, horn_);
  glm::vec2 at;
  if (GameObject* h = hornButton_.get(); h && PressPoint(*h, at, warnedHorn_)) Press(input, horn_, at);
}

void ControlPanel::Swipe(InputSystem& input, eDIRECTION_TO_CHANGE direction) {
  Slider* s = switch_.get();
  // The autopilot asks again every frame while the window is open; a swipe under way must not be
  // restarted by that.
  if (!s || swiping() || direction == eDIRECTION_TO_CHANGE::None) return;
  const glm::vec2 handle = s->HandleScreenPoint();
  if (!Reaches(s->gameObject(), handle)) {
    if (!warnedSwitch_) Log::Warning("autopilot: the switch slider's handle cannot be pressed on the screen");
    warnedSwitch_ = true;
    return;
  }
  const float end = direction == eDIRECTION_TO_CHANGE::Right ? s->maxValue : s->minValue;
  Press(input, switchFinger_, handle);
  Move(input, switchFinger_, s->ScreenPointForValue(end, handle));
  // Down and across take a frame each and the level controller reads the slider in the second;
  // the finger lifts in the third.
  swipeLiftAt_ = frame_ + 2;
  // Called at frame 10, the swipe is lifted by Tick at frame 12 and the busy mark is set to 14,
  // two frames after the lift.
  swipeBusyUntil_ = frame_ + 4;
}

void ControlPanel::Tick(InputSystem& input) {
  ++frame_;
  // Uses "at or past" the due frame, then clears the mark so that the lift is done once.
  if (swipeLiftAt_ >= 0 && frame_ >= swipeLiftAt_) {
    Lift(input, switchFinger_);
    swipeLiftAt_ = -1;
  }
}

// Fingers that are already up are skipped by Lift, so this can be called every frame. A swipe cut
// short here leaves its due lift to Tick, where it then pushes nothing.
void ControlPanel::ReleaseAll(InputSystem& input) {
  Lift(input, accelFinger_);
  Lift(input, brake_);
  Lift(input, horn_);
  Lift(input, switchFinger_);
}

}  // namespace autopilot
