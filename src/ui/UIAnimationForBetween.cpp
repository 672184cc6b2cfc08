/*
 * Places an element beside its rest position in Start, then slides it there with a tween. Start
 * must come first, since it records the rest coordinates that Animate and ReverseAnimate aim for;
 * both go through MoveTo, which picks the axes.
 */
#include "ui/UIAnimationForBetween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

void UIAnimationForBetween::Start() {
  if (addValue == 0) addValue = 1;
  if (time == 0.0f) time = 1.0f;
  Transform& t = transform();
  const float away = static_cast<float>(addValue);
  if (xDir) {
    glm::vec3 p = t.Position();
    // The rest is read before the element is moved. With x = 5, addValue = 3 and left set, _val
    // becomes 5 and the element waits at 2.
    _val = restX_ = p.x;
    p.x = left ? _val - away : _val + away;
    t.SetPosition(p);
  }
  if (yDir) {
    glm::vec3 p = t.Position();
    // Overwrites the x stored above when both directions are set; restX_ still has it.
    _val = p.y;
    p.y = up ? _val + away : _val - away;
    t.SetPosition(p);
  }
  Animate();
}

void UIAnimationForBetween::MoveTo(float x, float y, float wait) {
  MoveDef def{.time = time, .delay = wait, .ease = effectType, .loop = loopType, .ignoreTimeScale = true};
  if (xDir && yDir) {
    // One tween for both axes: two move tweens on one object would replace each other.
    def.x = x;
    def.y = y;
    Tween::MoveTo(&gameObject(), def);
    return;
  }
  if (xDir) {
    MoveDef d = def;
    d.x = x;
    Tween::MoveTo(&gameObject(), d);
  }
  if (yDir) {
    MoveDef d = def;
    d.y = y;
    Tween::MoveTo(&gameObject(), d);
  }
}

void UIAnimationForBetween::Animate() {
  // With a single direction _val is that axis's rest, and MoveTo ignores the argument for the axis
  // that is off. The delay applies to the slide alone.
  MoveTo(xDir && yDir ? restX_ : _val, _val, delay);
  if (scale) Tween::ScaleAdd(&gameObject(), {.x = _val, .y = _val});
  if (alphaFade) Tween::FadeFrom(&gameObject(), {.alpha = 0.0f, .time = 0.5f});
}

void UIAnimationForBetween::ReverseAnimate() {
  const float restX = xDir && yDir ? restX_ : _val;
  // Leaves towards the side it came from: a rest x of 5 goes to 4 with left set, otherwise to 6.
  MoveTo(left ? restX - 1.0f : restX + 1.0f, up ? _val + 1.0f : _val - 1.0f, 0.0f);
}

FERRO_COMPONENT(UIAnimationForBetween) {
  type.Field("xDir", &UIAnimationForBetween::xDir)
      .Field("yDir", &UIAnimationForBetween::yDir)
      .Field("left", &UIAnimationForBetween::left)
      .Field("up", &UIAnimationForBetween::up)
      .Field("scale", &UIAnimationForBetween::scale)
      .Field("alphaFade", &UIAnimationForBetween::alphaFade)
      .Field("addValue", &UIAnimationForBetween::addValue)
      .Field("time", &UIAnimationForBetween::time)
      .Field("delay", &UIAnimationForBetween::delay)
      .Field("_val", &UIAnimationForBetween::_val)
      .Field("effectType", &UIAnimationForBetween::effectType)
      .Field("loopType", &UIAnimationForBetween::loopType)
      .Method("Animate", &UIAnimationForBetween::Animate)
      .Method("ReverseAnimate", &UIAnimationForBetween::ReverseAnimate);
}
