#pragma once
// The parameters of each kind of tween, with their defaults written down. Give only what differs,
// in the order declared here (C++20 designated initialisers):
//
//   Tween::MoveTo(label, {.y = restY + 400, .time = 1.5f, .delay = 2, .ease = Ease::linear});
//   Tween::ScaleFrom(star, {.scale = glm::vec3(1.5f, 1.5f, 0.5f), .time = 0.1f, .ease = Ease::spring});
//   Tween::ValueTo(element, {.from = alpha, .to = 1, .time = 0.9f, .onUpdate = "TextFade",
//                           .onComplete = "OnTextFadeComplete"});
//
// Targets: a vector (`position`, `rotation`, `scale`, `amount`) sets all three axes; `x`, `y`, `z`
// set one axis and win over the vector. Axes given neither way are left alone: a tween of world y
// does not fight whatever moves the object along x. (Rotations are written as whole Euler angles;
// the axes not given keep the angle they had when the tween started.)
//
// The fields every kind shares:
//   time             seconds from start to end (one leg of a loop); 0 or less ends at once
//   delay            seconds before the tween starts; its start values are read when it ends
//   ease             the easing curve (Ease.h)
//   loop             Loop::none, restart or pingPong; looping tweens run until stopped
//   ignoreTimeScale  run (delay included) on real time, so it keeps going while the game is paused
//   onComplete       method called by name (GameObject::SendMessage) when the tween ends; a looping
//                    tween calls it at the end of every leg. Empty: no call
//   onCompleteTarget the object that receives onComplete; nullptr: the tweened object. If the
//                    target is gone by then, nothing is called
//   name             a label for Tween::StopByName
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Loop.h"

class GameObject;

namespace tween_defaults {
inline constexpr float time = 1.0f;
inline constexpr float delay = 0.0f;
// Used when a call names no curve: fast out of the start, settling softly on the target.
inline constexpr Ease ease = Ease::easeOutExpo;
inline constexpr Loop loop = Loop::none;
}  // namespace tween_defaults

// Position. World space unless isLocal (then relative to the parent). Add offsets are in world
// (or parent) axes; By offsets are along the object's own axes, as Transform::Translate.
struct MoveDef {
  std::optional<glm::vec3> position;
  std::optional<float> x, y, z;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool isLocal = false;
  bool ignoreTimeScale = false;
  bool orientToPath = false;  // turn the object to face the way it is moving
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// Euler angles in degrees (Transform's z, x, y order). To and From take the shorter way round on
// each axis; Add adds degrees (whole turns included); By counts in whole turns (1 = 360 degrees).
struct RotateDef {
  std::optional<glm::vec3> rotation;
  std::optional<float> x, y, z;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool isLocal = false;
  bool ignoreTimeScale = false;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// Local scale. Add adds to it; By multiplies it.
struct ScaleDef {
  std::optional<glm::vec3> scale;
  std::optional<float> x, y, z;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool ignoreTimeScale = false;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// A punch on the local scale: it swells by up to `amount`, wobbles and lands back exactly on the
// scale it started from. Its shape is always the punch curve, so it has no easing or loop of its own.
struct PunchDef {
  std::optional<glm::vec3> amount;
  std::optional<float> x, y, z;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  bool ignoreTimeScale = false;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// The colour of every ColorTarget on the object (and its descendants unless includeChildren is
// false). `color` sets all four channels; r, g, b, a set one channel and win over it.
struct ColorDef {
  std::optional<Color> color;
  std::optional<float> r, g, b, a;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool ignoreTimeScale = false;
  bool includeChildren = true;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// The alpha of every ColorTarget on the object (and its descendants unless includeChildren is
// false); the other channels are left alone.
struct FadeDef {
  float alpha = 0.0f;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool ignoreTimeScale = false;
  bool includeChildren = true;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};

// A number running from `from` to `to`, handed every frame (and once more with the final value
// before onComplete) to onUpdateFn and, by name with the value as its argument, to onUpdate. The
// tweened object owns it: it pauses, stops and dies with that object.
struct ValueDef {
  float from = 0.0f;
  float to = 0.0f;
  float time = tween_defaults::time;
  float delay = tween_defaults::delay;
  Ease ease = tween_defaults::ease;
  Loop loop = tween_defaults::loop;
  bool ignoreTimeScale = false;
  std::string onUpdate;                    // method(float) called by name
  GameObject* onUpdateTarget = nullptr;    // receives onUpdate; nullptr: the tweened object
  std::function<void(float)> onUpdateFn;   // called directly
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;
  std::string name;
};
