#pragma once
// A light: the sun (directional), lamps and headlights (point and spot).
//
// A directional light shines along its object's +z. Point and spot lights fade to nothing at
// `range`; a spot light's cone is `spotAngle` degrees wide around its +z. The renderer lights
// each draw with the sun plus the few point and spot lights that reach it (kMaxLocalLights).
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Light : public Component {
 public:
  enum class Type { Spot = 0, Directional = 1, Point = 2 };
  static constexpr int kMaxLocalLights = 4;

  Type type = Type::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // full cone, degrees
  std::uint32_t cullingMask = 0xFFFFFFFFu;

  // Enabled lights on active objects, in the order they were enabled.
  static const std::vector<Light*>& All();

  void OnEnable() override;
  void OnDisable() override;
};
