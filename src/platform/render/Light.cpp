#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Registry.h"

namespace {
std::vector<Light*>& Enabled() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

FERRO_COMPONENT(Light) {
  // "type" names the component in scene files, so the light's kind is "lightType" there.
  type.Field("lightType", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("cullingMask", &Light::cullingMask);
}

const std::vector<Light*>& Light::All() { return Enabled(); }
void Light::OnEnable() { Enabled().push_back(this); }
void Light::OnDisable() { std::erase(Enabled(), this); }
