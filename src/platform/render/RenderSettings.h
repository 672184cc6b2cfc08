#pragma once
// The look of the current scene: sky, ambient light and fog. One set for the whole game at a
// time; a scene sets it through a SceneRenderSettings component, and leaving the scene puts the
// defaults back.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Light.h"

struct RenderSettings {
  enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline Color fogColor{0.62f, 0.72f, 0.82f, 1.0f};
  static inline float fogDensity = 0.004f;        // exponential modes
  static inline float fogStartDistance = 50.0f;   // linear mode
  static inline float fogEndDistance = 600.0f;
  // Cameras that clear with the sky draw a gradient from the horizon up to the zenith.
  static inline Color skyColor{0.36f, 0.60f, 0.92f, 1.0f};      // zenith
  static inline Color horizonColor{0.78f, 0.87f, 0.95f, 1.0f};
  static inline Color groundColor{0.45f, 0.42f, 0.36f, 1.0f};   // below the horizon
  // Ambient light comes from the sky above and the ground below (a hemisphere).
  static inline Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
  static inline Color ambientGroundColor{0.33f, 0.30f, 0.26f, 1.0f};
  static inline float ambientIntensity = 1.0f;
  // The sun; none (or a destroyed one) means the brightest enabled directional light.
  static inline Handle<Light> sun;
  // The device's setting, not the scene's look (scenes leave it alone): the 3-D world is drawn at
  // this fraction of the screen's width and height and scaled up, the interface at full size.
  // Slow devices trade sharpness for frame time; 1 draws every pixel.
  static inline float renderScale = 1.0f;

  static void Reset();
  // Fog left after `distance` metres: 1 = clear, 0 = only fog.
  static float FogFactor(float distance);
};

// Scene data for RenderSettings: copied in when the scene's objects awake; the defaults return
// when this component is destroyed with its scene.
class SceneRenderSettings : public Component {
 public:
  bool fog = false;
  RenderSettings::FogMode fogMode = RenderSettings::FogMode::ExponentialSquared;
  Color fogColor{0.62f, 0.72f, 0.82f, 1.0f};
  float fogDensity = 0.004f;
  float fogStartDistance = 50.0f;
  float fogEndDistance = 600.0f;
  Color skyColor{0.36f, 0.60f, 0.92f, 1.0f};
  Color horizonColor{0.78f, 0.87f, 0.95f, 1.0f};
  Color groundColor{0.45f, 0.42f, 0.36f, 1.0f};
  Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
  Color ambientGroundColor{0.33f, 0.30f, 0.26f, 1.0f};
  float ambientIntensity = 1.0f;

  void Apply() const;
  void Awake() override { Apply(); }
  void OnDestroy() override { RenderSettings::Reset(); }
};
