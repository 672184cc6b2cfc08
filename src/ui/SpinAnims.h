#pragma once
// Objects that turn for as long as they exist: wheels, fans, loading rings.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

// A spin that eases up: every frame RotateMulti moves towards RotateOffset by the frame's share and
// the object turns by RotateMulti degrees; it starts m_delay seconds after the object is created.
class RotateObject : public Component {
 public:
  float m_Time = 0.0f;  // game time when created
  float m_delay = 0.0f;
  bool MakeRun = false;
  glm::vec3 RotateMulti{0.0f};
  glm::vec3 RotateOffset{0.0f};

  void CanRun();
  void Awake() override;
  void Update() override;
};

// A steady turn: (xx, yy, zz) degrees per frame about its own axes, scaled once on the first frame
// by speed times that frame's time.
class rotateComponent : public Component {
 public:
  float xx = 0.0f;
  float yy = 0.0f;
  float zz = 0.0f;
  float speed = 0.0f;

  void Start() override;
  void Update() override;
};
