#pragma once
// A simple particle effect: sparks from the wheels, smoke from the chimney, falling snow.
//
// Particles are born at `rateOverTime` per second (plus bursts from Emit) inside the emitter's
// shape, fly with their start velocity under gravity and drag, and fade and grow from their start
// to their end colour and size over their life. They are drawn as camera-facing squares with the
// system's texture. The simulation advances in Update by game time, with its own random sequence
// from `randomSeed`, so a run is the same every time.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

class ParticleSystem : public Renderer {
 public:
  enum class Shape { Cone = 0, Sphere = 1, Box = 2 };
  enum class SimulationSpace { Local = 0, World = 1 };
  enum class BlendMode { Alpha = 0, Additive = 1 };
  enum class Preset { Sparks, Smoke, Snow };

  // --- Main --------------------------------------------------------------------------------------
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f;       // seconds of emission per cycle
  int maxParticles = 500;
  SimulationSpace simulationSpace = SimulationSpace::World;
  std::uint32_t randomSeed = 1;
  // --- Particles at birth (each picks uniformly between min and max) ------------------------------
  float startLifetimeMin = 1.0f, startLifetimeMax = 2.0f;
  float startSpeedMin = 2.0f, startSpeedMax = 4.0f;
  float startSizeMin = 0.2f, startSizeMax = 0.3f;
  Color startColor = Color::White();
  // --- Over life ---------------------------------------------------------------------------------
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float endSizeFactor = 1.0f;   // size at death = start size x this
  float gravityModifier = 0.0f; // x 9.81 m/s^2 down
  float drag = 0.0f;            // per second
  glm::vec3 constantForce{0.0f};  // wind, m/s^2 in world space
  // --- Emission and shape ------------------------------------------------------------------------
  float rateOverTime = 10.0f;
  Shape shape = Shape::Cone;
  float shapeAngle = 25.0f;     // cone half-angle around the emitter's +z, degrees
  float shapeRadius = 0.1f;     // cone base / sphere radius
  glm::vec3 shapeBoxSize{1.0f}; // box: particles start inside and move along +z
  // --- Look --------------------------------------------------------------------------------------
  BlendMode blendMode = BlendMode::Alpha;
  std::shared_ptr<Texture2D> texture;  // nullptr: a soft round blob

  struct Particle {
    glm::vec3 position{0.0f};  // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
  };

  void Play();
  // Stops emitting; the living particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Advances by `dt` seconds (Update calls this with the frame's game time).
  void Simulate(float dt);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (looping || time_ < duration); }
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Sets the fields to a ready-made look.
  void ApplyPreset(Preset preset);

  void Awake() override;
  void Update() override;
  Bounds worldBounds() const override;
  void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

 private:
  float Random01();
  float Range(float a, float b) { return a + (b - a) * Random01(); }
  void Spawn();
  glm::vec3 ToWorld(const glm::vec3& p) const;

  std::vector<Particle> particles_;
  std::uint64_t rng_ = 0;
  bool seeded_ = false;
  bool playing_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  Mesh mesh_;
  Material material_{"Particles"};
};
