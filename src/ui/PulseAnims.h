#pragma once
// Objects that pulse for as long as they exist: buttons that breathe to draw the eye, badges that
// swell, and the switch that turns a button's pulses on or off as it is enabled.
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Loop.h"

class Animator;

// From its first frame: jumps to (_xx, _yy) of its scale and swings back and forth to where it was.
class ScaleObj : public Component {
 public:
  float _xx = 0.9f;
  float _yy = 0.9f;
  float _time = 1.0f;
  float _delay = 0.0f;
  Ease _easetype = Ease::linear;
  Loop _looptype = Loop::pingPong;

  void Start() override;
};

// The same swing as ScaleObj, started _delay seconds after its first frame.
class ScaleObjDelay : public Component {
 public:
  float _xx = 0.9f;
  float _yy = 0.9f;
  float _time = 1.0f;
  float _delay = 0.0f;
  Ease _easetype = Ease::linear;
  Loop _looptype = Loop::pingPong;

  void StartAnim();
  void Start() override;
};

// From its first frame: grows to 1 + newChangeValue on every axis and back, over and over.
class ButtonScaleAnim : public Component {
 public:
  float newChangeValue = 0.1f;
  float timeForAnim = 0.2f;

  void Start() override;
};

// The pulse of the rewarded-video buttons: the same as ButtonScaleAnim.
class ButtonAnimationForAds : public Component {
 public:
  float newChangeValue = 0.1f;
  float timeForAnim = 0.2f;

  void Start() override;
};

// When enabled, switches its animator and pulse components on or off together (BoolVal).
class ButtonAnimControl : public Component {
 public:
  Animator* ANimObj = nullptr;
  ScaleObjDelay* ScaleCompnnt = nullptr;
  ButtonAnimationForAds* banimComp = nullptr;
  bool BoolVal = false;

  void OnEnable() override;
};

// delayTime seconds after it is enabled: multiplies its scale by (X, Y) and back, over and over.
class PingPong : public Component {
 public:
  float delayTime = 0.5f;
  float X = 1.3f;
  float Y = 1.3f;
  float time = 0.3f;
  Ease effectType{};

  void startAnim();
  void OnEnable() override;
};
