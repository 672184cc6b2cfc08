#pragma once
// How buttons answer a finger: a glow or throb that draws the eye (BtnEffect), the squeeze and
// bounce of scenery buttons pressed on their colliders (ClickButtonEffect, OnMouseDownEffect), and
// the shrink and spring of canvas buttons (UIButtonClickAnimation).
#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "ui/ColliderTouch.h"

// A colour throb towards _color, or a size throb to mf_size, back and forth until switched off.
class BtnEffect : public Component {
 public:
  bool mb_IsStartOnAwake = false;
  bool mb_colorEffect = false;
  Color _color{0.0f, 1.0f, 1.0f, 1.0f};  // cyan
  float mf_SpeedOfAnimation = 1.0f;
  float mf_size = 0.0025f;

  void BtnEffectOn();
  void BtnEffectOff();  // stops every tween on the object

  void Start() override;
};

// Pressed on its collider: shrinks to 0.9 of its scale and greys, then punches; released: springs
// back to its scale and white.
class ClickButtonEffect : public Component {
 public:
  glm::vec3 _scale{1.0f};  // the local scale when created

  void OnPressed();
  void OnReleased();
  void OnClicked();  // released over the object
  void onCompleteTween();

  void Awake() override;
  void Update() override;

 private:
  void Restore();
  ColliderTouch touch_;
};

// A canvas button that dips when pressed and springs to its size when released; the driving
// screen's "Halt" and "Horn" buttons spring to a larger size.
class UIButtonClickAnimation : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool makelarge = false;  // dip up (+0.2) instead of down (-0.2)
  glm::vec3 normalScale{1.0f};
  glm::vec3 haltScale{1.2f};
  glm::vec3 hornScale{1.5f};
  glm::vec3 targetScale{1.0f};

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

  void Start() override;

 private:
  glm::vec3 RestScale() const;
};

// Pressed on its collider while nothing animates it: squashes, fades or dips and comes back.
class OnMouseDownEffect : public Component {
 public:
  bool scale = false;
  bool fade = false;
  bool posY = false;

  void OnPressed();

  void Update() override;

 private:
  ColliderTouch touch_;
};
