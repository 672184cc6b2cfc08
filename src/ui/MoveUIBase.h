#pragma once
// One animated element of a popup or page (see ButtonAnims): it slides in from beside its place,
// grows, shrinks, fades or moves to a point when the popup shows, and slides a little aside and
// fades when it hides.
//
// Sliding elements wait `addValue` world units from their place from the moment they are created
// (on a screen-space canvas world units are pixels); showing slides them back to the place, so a
// popup shown twice lands on the same places. Hiding moves them one world unit aside, whatever
// `addValue` is: the canvas going off is what takes them from the screen.
//
// Every tween of an element uses its `time`, its curve `effectType` and, for moves and scales, its
// loop `loopType`; showing waits `delay`, hiding `revdelay`. Fades run as value tweens that call
// TextFade/SpriteFade by name with each alpha.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Loop.h"

class Graphic;

class MoveUIBase : public Component {
 public:
  // All scene-set; zeros below are replaced by their defaults when the element is created.
  bool xDir = false;        // slide along world x
  bool yDir = false;        // slide along world y
  bool left = false;        // waits to the left of its place (else to the right)
  bool up = false;          // waits above its place (else below)
  bool scale = false;       // shrink by 0.5 when shown
  bool scaleF = false;      // scale to 1 when shown
  bool popup = false;       // grow from scale _val when shown
  bool directPlay = false;  // show as soon as created
  float distance = 0.0f;    // kept for the scene data; the behaviour does not use it
  float time = 0.0f;        // tween seconds (1 when 0)
  float delay = 0.0f;       // seconds before showing
  float revdelay = 0.0f;    // seconds before hiding
  float alphaVal = 0.0f;    // alpha shown (1 when 0)
  float _val = 0.0f;        // rest coordinate (slides) or start scale (pop-up; local x scale - 0.5 when 0)
  Ease effectType{};        // curve of every tween (an unset field reads as the first curve)
  Loop loopType = Loop::none;
  std::int32_t addValue = 0;  // world units waited away from the place (1 when 0)
  glm::vec3 _pos{0.0f};       // target of moveToPos
  bool alphaFade = false;     // fade in when shown, out when hidden
  bool withReverse = false;   // kept for the scene data; the behaviour does not use it
  bool moveToPos = false;     // move to _pos when shown
  bool IsText = false;        // the element is a canvas text (else an image)
  Color _textColor = Color::White();  // the colour as placed

  void CallStart();        // show
  void Call();             // slide in
  void Reverse();          // hide
  void CallWithReverse();  // slide in, then hide after time + 1 seconds

  // Called by name by the fade tweens.
  void TextFade(float v);
  void SpriteFade(float v);
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

  void Awake() override;

 private:
  Graphic* FadedGraphic() const;
  void SetAlpha(Graphic* g, float a);
  void Fade(float to, float seconds, float wait, const char* onComplete);
  void Slide(float x, float y, float wait);
  // With both directions set the rest x is kept apart from _val, which then holds the rest y.
  float restX_ = 0.0f;
};
