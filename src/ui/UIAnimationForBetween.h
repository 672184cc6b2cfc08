#pragma once
// An element that slides (and grows or fades) in on its first frame, on real time so that it moves
// while the game is paused; ReverseAnimate slides it one world unit past its place, as a popup
// element's hide does (MoveUIBase).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Loop.h"

class UIAnimationForBetween : public Component {
 public:
  bool xDir = false;
  bool yDir = false;
  bool left = false;
  bool up = false;
  bool scale = false;      // scale-add (_val, _val) when animated
  bool alphaFade = false;  // fade in from alpha 0 over 0.5 s
  std::int32_t addValue = 0;  // world units waited away (1 when 0)
  float time = 0.0f;          // seconds (1 when 0)
  float delay = 0.0f;
  float _val = 0.0f;          // rest coordinate of a slide, or the scale added
  Ease effectType{};
  Loop loopType = Loop::none;

  void Animate();
  void ReverseAnimate();

  void Start() override;

 private:
  void MoveTo(float x, float y, float wait);
  float restX_ = 0.0f;  // with both directions set _val holds the rest y
};
