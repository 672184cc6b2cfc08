/*
 * Starts scale tweens on the components' own objects and leaves the motion to the tween system, so
 * no code here runs per frame. Some tweens begin straight from Start; others are put off through
 * Invoke, which is given the method's name as a string, so renaming such a method means changing
 * that string and its registration together. One component starts no tween and only switches other
 * components when it is enabled.
 */
#include "ui/PulseAnims.h"

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"

namespace {
// The target is absolute: a change of 0.1 aims at scale 1.1 on every axis, whatever scale the
// object was placed with.
void Breathe(GameObject& g, float change, float seconds) {
  Tween::ScaleTo(&g, {.scale = glm::vec3(1.0f + change), .time = seconds, .delay = 0.0f, .ease = Ease::linear,
                      .loop = Loop::pingPong});
}
}  // namespace

void ScaleObj::Start() {
  Tween::ScaleFrom(&gameObject(), {.x = _xx, .y = _yy, .time = _time, .delay = _delay, .ease = _easetype, .loop = _looptype});
}

void ScaleObjDelay::Start() { Invoke("StartAnim", _delay); }

// Passes no delay to the tween, because Invoke has already waited _delay seconds.
void ScaleObjDelay::StartAnim() {
  Tween::ScaleFrom(&gameObject(), {.x = _xx, .y = _yy, .time = _time, .ease = _easetype, .loop = _looptype});
}

void ButtonScaleAnim::Start() { Breathe(gameObject(), newChangeValue, timeForAnim); }

void ButtonAnimationForAds::Start() { Breathe(gameObject(), newChangeValue, timeForAnim); }

void ButtonAnimControl::OnEnable() {
  // Each reference may be left unset and is then skipped. BoolVal is false by default, so enabling
  // the object turns the others off unless the scene says otherwise.
  if (ANimObj) ANimObj->SetEnabled(BoolVal);
  if (ScaleCompnnt) ScaleCompnnt->SetEnabled(BoolVal);
  if (banimComp) banimComp->SetEnabled(BoolVal);
}

void PingPong::OnEnable() { Invoke("startAnim", delayTime); }

void PingPong::startAnim() {
  // X and Y are factors on the current scale: with X = 1.3 an object at 2 swings between 2 and
  // 2.6.
  Tween::ScaleBy(&gameObject(), {.x = X, .y = Y, .time = time, .ease = effectType, .loop = Loop::pingPong});
}

FERRO_COMPONENT(ScaleObj) {
  type.Field("_xx", &ScaleObj::_xx)
      .Field("_yy", &ScaleObj::_yy)
      .Field("_time", &ScaleObj::_time)
      .Field("_delay", &ScaleObj::_delay)
      .Field("_easetype", &ScaleObj::_easetype)
      .Field("_looptype", &ScaleObj::_looptype);
}

FERRO_COMPONENT(ScaleObjDelay) {
  type.Field("_xx", &ScaleObjDelay::_xx)
      .Field("_yy", &ScaleObjDelay::_yy)
      .Field("_time", &ScaleObjDelay::_time)
      .Field("_delay", &ScaleObjDelay::_delay)
      .Field("_easetype", &ScaleObjDelay::_easetype)
      .Field("_looptype", &ScaleObjDelay::_looptype)
      .Method("StartAnim", &ScaleObjDelay::StartAnim);
}

FERRO_COMPONENT(ButtonScaleAnim) {
  type.Field("newChangeValue", &ButtonScaleAnim::newChangeValue).Field("timeForAnim", &ButtonScaleAnim::timeForAnim);
}

FERRO_COMPONENT(ButtonAnimationForAds) {
  type.Field("newChangeValue", &ButtonAnimationForAds::newChangeValue)
      .Field("timeForAnim", &ButtonAnimationForAds::timeForAnim);
}

FERRO_COMPONENT(ButtonAnimControl) {
  type.Field("ANimObj", &ButtonAnimControl::ANimObj)
      .Field("ScaleCompnnt", &ButtonAnimControl::ScaleCompnnt)
      .Field("banimComp", &ButtonAnimControl::banimComp)
      .Field("BoolVal", &ButtonAnimControl::BoolVal);
}

FERRO_COMPONENT(PingPong) {
  type.Field("delayTime", &PingPong::delayTime)
      .Field("X", &PingPong::X)
      .Field("Y", &PingPong::Y)
      .Field("time", &PingPong::time)
      .Field("effectType", &PingPong::effectType)
      .Method("startAnim", &PingPong::startAnim);
}
