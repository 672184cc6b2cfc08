#pragma once
// The driving screen's controls, worked the way a player's fingers work them: every action is a
// touch pushed into the input system at the control's place on the screen, so the interface's own
// hit-testing and pointer events decide what happens (the accelerator slider follows the finger,
// the brake and horn act while held, the switch slider springs back when the finger lifts).
//
// Each control has a finger of its own, so the accelerator can stay held while the brake or the
// horn is pressed. Touches pushed during an input source's Poll are applied in the same input
// phase. A finger that goes down and moves in one push is spread over two frames by the input
// system; a lift is pushed a frame after the last move, so the move is seen as a drag.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "state/GameEnums.h"

class GameObject;
class InputSystem;
class Slider;

namespace autopilot {

class ControlPanel {
 public:
  // Finds the controls of the running driving scene (again, after a scene change). False while
  // there is no level controller with an accelerator.
  bool Bind();

  // Holds the accelerator at `value` (clamped to the slider's range); 0 lifts the finger after
  // moving the slider to 0.
  void SetAccelerator(InputSystem& input, float value);
  void HoldBrake(InputSystem& input, bool held);
  void HoldHorn(InputSystem& input, bool held);
  // One swipe of the switch slider to the left or right end: down on the handle, across, up.
  // Ignored while the previous swipe is still under way.
  void Swipe(InputSystem& input, eDIRECTION_TO_CHANGE direction);
  // Lifts every finger (scene change, level over).
  void ReleaseAll(InputSystem& input);
  // Called once per input phase, before the actions of that phase: lifts the swiping finger when
  // its time has come.
  void Tick(InputSystem& input);

  float accelerator() const;
  float acceleratorMax() const;
  bool brakeHeld() const { return brake_.down; }
  bool hornHeld() const { return horn_.down; }
  bool swiping() const { return frame_ < swipeBusyUntil_; }

 private:
  struct Finger {
    std::int64_t pointer = 0;
    bool down = false;
    glm::vec2 at{0.0f};
  };
  void Press(InputSystem& input, Finger& f, glm::vec2 at);
  void Move(InputSystem& input, Finger& f, glm::vec2 to);
  void Lift(InputSystem& input, Finger& f);
  // The control's centre on the screen, or nothing (logged once) when it is not hit there.
  bool PressPoint(GameObject& control, glm::vec2& out, bool& warned);

  Handle<Slider> accel_;
  Handle<Slider> switch_;
  // The brake and horn buttons' screen objects.
  Handle<GameObject> brakeButton_;
  Handle<GameObject> hornButton_;
  Finger accelFinger_{0x7a70'0001};
  Finger brake_{0x7a70'0002};
  Finger horn_{0x7a70'0003};
  Finger switchFinger_{0x7a70'0004};
  std::int64_t frame_ = 0;
  std::int64_t swipeBusyUntil_ = 0;
  std::int64_t swipeLiftAt_ = -1;
  bool warnedAccel_ = false, warnedBrake_ = false, warnedHorn_ = false, warnedSwitch_ = false;
};

}  // namespace autopilot
