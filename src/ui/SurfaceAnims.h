#pragma once
// Surfaces that change on their own: an image that blinks between two colours and a texture that
// scrolls across its mesh.
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Material;

// Every f_Targettimer seconds the object's image swaps between _color1 and _color2.
class glowingA : public Component {
 public:
  float f_timer = 0.0f;
  float f_Targettimer = 0.5f;
  int colorTag = 0;  // 1: showing _color2, 0: _color1
  Color _color1 = Color::White();
  Color _color2 = Color::White();

  void Update() override;
};

// Scrolls the main texture of _Material (its own renderer's material when unset) by
// (mf_XSpeed, mf_YSpeed) texture widths per second along the axes that are switched on.
class UVMapping : public Component {
 public:
  std::shared_ptr<Material> _Material;
  glm::vec2 Val{0.0f};  // the texture offset
  float mf_XSpeed = 0.0f;
  float mf_YSpeed = 0.0f;
  bool mb_IsXMovement = false;
  bool mb_IsYMovement = false;

  void Start() override;
  void Update() override;
};
