/*
 * Turns presses into tweens for four kinds of button. The collider kinds poll a ColliderTouch in
 * Update and act on its events, the canvas kind gets pointer callbacks, and BtnEffect loops until
 * it is switched off. Tweens belong to the object, so a StopAll here also ends those that other
 * components started on it.
 */
#include "ui/ButtonEffects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace

// --- BtnEffect ---------------------------------------------------------------------------------------

void BtnEffect::Start() {
  if (mb_IsStartOnAwake) BtnEffectOn();
}

void BtnEffect::BtnEffectOn() {
  if (mb_colorEffect) {
    Tween::ColorTo(&gameObject(), {.color = _color, .time = mf_SpeedOfAnimation, .delay = 0.0f,
                                   .ease = Ease::easeInOutSine, .loop = Loop::pingPong});
  } else {
    Tween::ScaleTo(&gameObject(), {.x = mf_size, .y = mf_size, .time = mf_SpeedOfAnimation, .delay = 0.0f,
                                   .ease = Ease::easeInOutSine, .loop = Loop::pingPong, .name = "BtnEffect"});
  }
}

void BtnEffect::BtnEffectOff() { Tween::StopAll(&gameObject()); }

// --- ClickButtonEffect -------------------------------------------------------------------------------

void ClickButtonEffect::Awake() { _scale = transform().LocalScale(); }

void ClickButtonEffect::Update() {
  const ColliderTouch::Events e = touch_.Poll(gameObject());
  // A click arrives in the same frame as its release, so OnReleased runs first and OnClicked then
  // replaces the tweens it started.
  if (e.pressed) OnPressed();
  if (e.released) OnReleased();
  if (e.clicked) OnClicked();
}

void ClickButtonEffect::OnPressed() {
  // Stopping the old tweens and going back to _scale first makes a quick second press shrink from
  // the full size, not from wherever the last bounce had got to. The tween calls onCompleteTween
  // by its registered name when the shrink ends.
  Tween::StopAll(&gameObject());
  transform().SetLocalScale(_scale);
  Tween::ScaleTo(&gameObject(), {.scale = _scale * 0.9f, .time = 0.3f, .ease = Ease::easeOutBack,
                                 .onComplete = "onCompleteTween"});
  Tween::ColorTo(&gameObject(), {.color = kGrey, .time = 0.2f});
}

void ClickButtonEffect::onCompleteTween() { Tween::PunchScale(&gameObject(), {.x = 0.25f, .y = 0.25f, .time = 0.5f}); }

void ClickButtonEffect::Restore() {
  Tween::ScaleTo(&gameObject(), {.scale = _scale, .time = 0.3f, .ease = Ease::easeInOutBack});
  Tween::ColorTo(&gameObject(), {.color = Color::White(), .time = 0.3f});
}

void ClickButtonEffect::OnReleased() { Restore(); }

void ClickButtonEffect::OnClicked() {
  // Clears the pair of tweens OnReleased has just started, along with a punch that may still be
  // running, before starting the return afresh.
  Tween::StopAll(&gameObject());
  Restore();
}

// --- UIButtonClickAnimation --------------------------------------------------------------------------

void UIButtonClickAnimation::Start() {
  normalScale = glm::vec3(1.0f);
  haltScale = glm::vec3(1.2f);
  hornScale = glm::vec3(1.5f);
  // The first press dips from the size the button springs back to, not from nothing.
  targetScale = RestScale();
}

glm::vec3 UIButtonClickAnimation::RestScale() const {
  const std::string& n = gameObject().name;
  if (n == "Halt") return haltScale;
  if (n == "Horn") return hornScale;
  return normalScale;
}

void UIButtonClickAnimation::OnPointerDown(const PointerEventData&) {
  // The dip is measured from targetScale and not from the current scale, so repeated presses do
  // not add up. "Halt" rests at 1.2 and dips to 1.0, or grows to 1.4 with makelarge.
  transform().SetLocalScale(targetScale + glm::vec3(makelarge ? 0.2f : -0.2f));
}

void UIButtonClickAnimation::OnPointerUp(const PointerEventData&) {
  targetScale = RestScale();
  Tween::ScaleTo(&gameObject(), {.scale = targetScale, .time = 0.25f, .ease = Ease::easeOutBack});
}

// --- OnMouseDownEffect -------------------------------------------------------------------------------

void OnMouseDownEffect::Update() {
  if (touch_.Poll(gameObject()).pressed) OnPressed();
}

void OnMouseDownEffect::OnPressed() {
  // The From tweens below end at the values the object has when they start. A press during one
  // would take a half-way size or height as the resting one, so it is ignored.
  if (Tween::Count(&gameObject()) > 0) return;
  Transform& t = transform();
  if (scale) {
    const glm::vec3 s = t.LocalScale();
    // An object of x scale 2 jumps to 1.6 and grows back to 2; z starts from a fixed 0.5 whatever
    // its size.
    Tween::ScaleFrom(&gameObject(), {.x = 0.8f * s.x, .y = 0.8f * s.y, .z = 0.5f, .time = 0.5f});
  }
  if (fade) Tween::FadeFrom(&gameObject(), {.alpha = 0.5f, .time = 0.5f});
  if (posY) Tween::MoveFrom(&gameObject(), {.y = t.LocalPosition().y - 0.1f, .time = 0.5f, .isLocal = true});
}

FERRO_COMPONENT(BtnEffect) {
  type.Field("mb_IsStartOnAwake", &BtnEffect::mb_IsStartOnAwake)
      .Field("mb_colorEffect", &BtnEffect::mb_colorEffect)
      .Field("_color", &BtnEffect::_color)
      .Field("mf_SpeedOfAnimation", &BtnEffect::mf_SpeedOfAnimation)
      .Field("mf_size", &BtnEffect::mf_size)
      .Method("BtnEffectOn", &BtnEffect::BtnEffectOn)
      .Method("BtnEffectOff", &BtnEffect::BtnEffectOff);
}

FERRO_COMPONENT(ClickButtonEffect) {
  type.Method("onCompleteTween", &ClickButtonEffect::onCompleteTween);
}

FERRO_COMPONENT(UIButtonClickAnimation) {
  type.Field("makelarge", &UIButtonClickAnimation::makelarge);
}

FERRO_COMPONENT(OnMouseDownEffect) {
  type.Field("scale", &OnMouseDownEffect::scale).Field("fade", &OnMouseDownEffect::fade).Field("posY", &OnMouseDownEffect::posY);
}
