/*
 * Holds the behaviour behind the shared look settings: the fog curve, and the copying of a scene's
 * values into the statics of RenderSettings. Apply() is the one route by which a whole look is
 * written, and Reset() uses it too, by applying a freshly constructed SceneRenderSettings. The
 * defaults that come back after a scene are therefore that component's member initialisers.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

void RenderSettings::Reset() {
  // Apply() does not carry the sun, so it is cleared separately below; renderScale is touched by
  // neither and survives a scene change.
  const SceneRenderSettings defaults;
  defaults.Apply();
  sun = Handle<Light>();
}

float RenderSettings::FogFactor(float d) {
  if (!fog) return 1.0f;
  // A negative distance would push the exponential results above 1.
  d = std::max(0.0f, d);
  switch (fogMode) {
    case FogMode::Linear:
      // Equal or reversed distances would divide by zero or flip the ramp, so fog becomes a hard
      // step at the start distance. Otherwise, with 50 and 600, a distance of 325 gives 275 / 550
      // = 0.5.
      if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.0f : 0.0f;
      return std::clamp((fogEndDistance - d) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
    case FogMode::Exponential:
      return std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared:
      // Clearer up close and thicker far away than the plain exponential: at density 0.004 both
      // give about 0.37 at 250, but at 500 this gives 0.02 against 0.14.
      return std::exp(-(fogDensity * d) * (fogDensity * d));
  }
  return 1.0f;
}

void SceneRenderSettings::Apply() const {
  RenderSettings::fog = fog;
  RenderSettings::fogMode = fogMode;
  RenderSettings::fogColor = fogColor;
  RenderSettings::fogDensity = fogDensity;
  RenderSettings::fogStartDistance = fogStartDistance;
  RenderSettings::fogEndDistance = fogEndDistance;
  RenderSettings::skyColor = skyColor;
  RenderSettings::horizonColor = horizonColor;
  RenderSettings::groundColor = groundColor;
  RenderSettings::ambientSkyColor = ambientSkyColor;
  RenderSettings::ambientGroundColor = ambientGroundColor;
  RenderSettings::ambientIntensity = ambientIntensity;
}

FERRO_COMPONENT(SceneRenderSettings) {
  type.Field("fog", &SceneRenderSettings::fog)
      .Field("fogMode", &SceneRenderSettings::fogMode)
      .Field("fogColor", &SceneRenderSettings::fogColor)
      .Field("fogDensity", &SceneRenderSettings::fogDensity)
      .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
      .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
      .Field("skyColor", &SceneRenderSettings::skyColor)
      .Field("horizonColor", &SceneRenderSettings::horizonColor)
      .Field("groundColor", &SceneRenderSettings::groundColor)
      .Field("ambientSkyColor", &SceneRenderSettings::ambientSkyColor)
      .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
      .Field("ambientIntensity", &SceneRenderSettings::ambientIntensity);
}
