#pragma once
// Tweens: an object's position, rotation, scale or colour, or a plain number, animated towards a
// target over a time with an easing curve (parameters and defaults: TweenDef.h).
//
//   Tween::MoveTo(passenger, {.position = door, .time = 6, .delay = 0.1f, .ease = Ease::linear,
//                             .orientToPath = true});
//   Tween::RotateTo(indicator, {.rotation = glm::vec3(90, 0, 0), .time = 0.5f, .ease = Ease::linear,
//                               .isLocal = true});
//   Tween::ScaleTo(button, {.scale = rest * 0.9f, .time = 0.3f, .ease = Ease::easeOutBack,
//                           .onComplete = "onCompleteTween"});
//   Tween::PunchScale(button, {.x = 0.25f, .y = 0.25f, .time = 0.5f});
//
// To goes from where the object is to the target; From puts the object at the given value at once
// (so a delayed pop-up stays hidden through its delay) and goes back to where it was when the call
// was made; Add adds the given amount; By multiplies (scale), counts whole turns (rotation) or moves
// along the object's own axes (position).
//
// Timing. Tweens advance in the frame's tween phase (FrameOrder.h), in the order they were made, on
// game time: they stand still while the time scale is 0 unless they ignore the time scale, and then
// run on real time, delay included. A tween first advances in the frame after the one that made it.
// Its start values (and the targets of Add and By) are read when its delay ends, not when it is made,
// so a tween queued behind another starts from where the first one left the object.
//
// Replacement. When a move, rotate, scale, punch-scale or colour/fade tween starts, a running one
// of the same kind on the same object is stopped: the newer motion wins. Colour and fade are one
// kind (both write the colour); value tweens never replace each other. Tweens still in their delay
// are not running yet: several can be queued on one object, and each takes over as it starts.
//
// Objects. A tween on a destroyed object is dropped. A tween on an inactive object (or one under an
// inactive parent) pauses, delay included, and carries on when it is active again, as any other
// behaviour of that object would. Stopping a tween leaves the object where it is and calls nothing.
#include <cstdint>
#include <string_view>

#include "platform/tween/ColorTarget.h"
#include "platform/tween/TweenDef.h"

class GameObject;

// 0 is no tween (returned when the object is missing).
using TweenId = std::uint64_t;

class Tween {
 public:
  static TweenId MoveTo(GameObject* object, const MoveDef& def);
  static TweenId MoveFrom(GameObject* object, const MoveDef& def);
  static TweenId MoveAdd(GameObject* object, const MoveDef& def);
  static TweenId MoveBy(GameObject* object, const MoveDef& def);

  static TweenId RotateTo(GameObject* object, const RotateDef& def);
  static TweenId RotateFrom(GameObject* object, const RotateDef& def);
  static TweenId RotateAdd(GameObject* object, const RotateDef& def);
  static TweenId RotateBy(GameObject* object, const RotateDef& def);

  static TweenId ScaleTo(GameObject* object, const ScaleDef& def);
  static TweenId ScaleFrom(GameObject* object, const ScaleDef& def);
  static TweenId ScaleAdd(GameObject* object, const ScaleDef& def);
  static TweenId ScaleBy(GameObject* object, const ScaleDef& def);

  static TweenId PunchScale(GameObject* object, const PunchDef& def);

  static TweenId ColorTo(GameObject* object, const ColorDef& def);
  static TweenId ColorFrom(GameObject* object, const ColorDef& def);
  static TweenId FadeTo(GameObject* object, const FadeDef& def);
  static TweenId FadeFrom(GameObject* object, const FadeDef& def);

  static TweenId ValueTo(GameObject* object, const ValueDef& def);

  // Each returns how many tweens it stopped (delayed ones included).
  static int StopAll(const GameObject* object);
  static int StopByName(const GameObject* object, std::string_view name);
  static int StopByName(std::string_view name);  // on every object
  static bool Stop(TweenId id);

  // Tweens on the object that have not ended or been stopped, delayed ones included.
  static int Count(const GameObject* object);
  static int Count();
  static bool IsActive(TweenId id);
};
