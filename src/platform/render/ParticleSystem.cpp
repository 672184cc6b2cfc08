/*
 * Runs a particle effect from birth to draw. Update passes the frame's time to Simulate, which
 * ages and moves the living particles, removes the expired ones and then lets Spawn add new ones.
 * CollectDraws turns what is left into one mesh of camera-facing squares in world space and hands
 * it over as a single draw item. All random choices come from one generator state, rng_, so the
 * order of the draws inside Spawn is part of what makes a run repeatable. Positions and velocities
 * are kept in the simulation space, and ToWorld is the one way out of it for bounds and drawing.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <numeric>

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/RenderAssets.h"

FERRO_COMPONENT(ParticleSystem) {
  type.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
      .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
      .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
      .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
      .Field("startSizeMin", &ParticleSystem::startSizeMin)
      .Field("startSizeMax", &ParticleSystem::startSizeMax)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("constantForce", &ParticleSystem::constantForce)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
      .Field("blendMode", &ParticleSystem::blendMode)
      .Field("texture", &ParticleSystem::texture)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Emit", &ParticleSystem::Emit);
}

// Seeds itself on the first draw instead of in Awake, so a randomSeed set any time before the
// first particle takes effect. Once seeded_ is true, a new randomSeed changes nothing.
float ParticleSystem::Random01() {
  if (!seeded_) {
    rng_ = 0x853c49e6748fea9bULL ^ (std::uint64_t(randomSeed) * 0x9E3779B97F4A7C15ULL);
    seeded_ = true;
  }
  // PCG-XSH-RR: small, fast and the same on every machine.
  const std::uint64_t old = rng_;
  rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by rot. The mask turns a left shift of 32, which is undefined for 32 bits, into
  // a shift of 0 when rot is 0.
  const std::uint32_t r = (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) / 2^24
  // and 1.0 itself never comes out.
  return float(r >> 8) / float(1u << 24);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
  // The clock and the emission remainder start over only from a stopped state; a call while
  // playing_ is set does not restart the cycle.
  if (!playing_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

// Works whether or not the system is playing, since Spawn does not look at playing_. A count of
// zero or less does nothing, and maxParticles still applies to each birth.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

glm::vec3 ParticleSystem::ToWorld(const glm::vec3& p) const {
  return simulationSpace == SimulationSpace::World ? p : transform().TransformPoint(p);
}

void ParticleSystem::Spawn() {
  // A birth over the limit is dropped, not kept for later, and draws no random numbers.
  if (int(particles_.size()) >= maxParticles) return;
  Particle p;
  glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (shape) {
    case Shape::Cone: {
      const float a = Random01() * glm::two_pi<float>();
      // The square root spreads the points evenly over the disc: a draw of 0.25 gives half the
      // radius, and the inner half radius holds a quarter of the area.
      const float r = shapeRadius * std::sqrt(Random01());
      pos = {std::cos(a) * r, std::sin(a) * r, 0.0f};
      // Uniform over the spherical cap of the cone.
      const float cosMax = std::cos(glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f)));
      // Even steps in the cosine are even steps in area on a sphere. With shapeAngle 60, cosMax is
      // 0.5 and a draw of 0.5 gives cz = 0.75, about 41 degrees off the axis.
      const float cz = 1.0f - Random01() * (1.0f - cosMax);
      // Rounding can push the difference a hair below zero, and the square root would then be NaN.
      const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
      const float b = Random01() * glm::two_pi<float>();
      dir = {std::cos(b) * sz, std::sin(b) * sz, cz};
      break;
    }
    case Shape::Sphere: {
      const float z = Random01() * 2.0f - 1.0f, a = Random01() * glm::two_pi<float>();
      const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      dir = {std::cos(a) * s, std::sin(a) * s, z};
      // The cube root does for the volume what the square root does for the disc: a draw of 0.125
      // lands at half the radius, which encloses an eighth of the ball.
      pos = dir * shapeRadius * std::cbrt(Random01());
      break;
    }
    case Shape::Box:
      // Taking off 0.5 centres the box on the emitter. The direction stays at the +z it was
      // initialised with.
      pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBoxSize;
      break;
  }
  const float speed = Range(startSpeedMin, startSpeedMax);
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The floor keeps the lifetime above zero, because CollectDraws divides the age by it.
  p.lifetime = std::max(0.01f, Range(startLifetimeMin, startLifetimeMax));
  p.size = Range(startSizeMin, startSizeMax);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the living, in world or local space alike (gravity is world-down either way).
  glm::vec3 accel = glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f) + constantForce;
  // Local particles store their velocity along the emitter's axes, so the world-space acceleration
  // has to be turned into those axes before it is added.
  if (simulationSpace == SimulationSpace::Local) accel = transform().InverseTransformDirection(accel);
  // Dividing keeps the factor between 0 and 1 for any drag of zero or more, however long the
  // frame. With drag 0.5 and dt 0.1 it is 1 / 1.05, about 0.95; 1 - drag * dt would turn negative
  // on a long step and reverse the motion.
  const float keep = 1.0f / (1.0f + drag * dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + accel * dt) * keep;
    p.position += p.velocity * dt;
  }
  // Runs before the emission below, so places freed by dead particles can be filled in the same
  // step, and before the empty test that ends a one-shot effect.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!isEmitting()) {
    // A one-shot system counts as playing until its last particle has died, not just until its
    // emission time is over.
    if (playing_ && !looping && particles_.empty()) playing_ = false;
    return;
  }
  time_ += dt;
  // Wraps the clock, so 5.2 with a duration of 5 becomes 0.2. The duration test avoids a division
  // by zero, which would make time_ NaN.
  if (looping && duration > 0.0f) time_ = std::fmod(time_, duration);
  // The fraction of a particle carries over between frames. At 10 per second and dt 0.016 each
  // step adds 0.16, so the first birth comes on the seventh step and leaves 0.12.
  emitDebt_ += rateOverTime * dt;
  while (emitDebt_ >= 1.0f) {
    // The debt is paid even when Spawn refuses at maxParticles, so no backlog bursts out once
    // there is room again.
    emitDebt_ -= 1.0f;
    Spawn();
  }
}

Bounds ParticleSystem::worldBounds() const {
  if (particles_.empty()) return {transform().Position(), glm::vec3(0.0f)};
  // Starts at a real particle, as a box begun at the origin would always stretch to include it.
  Bounds b{ToWorld(particles_[0].position), glm::vec3(0.0f)};
  float biggest = 0.0f;
  for (const auto& p : particles_) {
    b.Encapsulate(ToWorld(p.position));
    biggest = std::max(biggest, p.size * std::max(1.0f, endSizeFactor));
  }
  // A square of side 1 reaches about 0.71 from its centre to a corner, so adding the whole side
  // covers it at any camera angle.
  b.extents += glm::vec3(biggest);
  return b;
}

void ParticleSystem::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
  if (particles_.empty()) return;
  // Back to front, so soft smoke overlaps the right way.
  std::vector<std::uint32_t> order(particles_.size());
  // Sorts indices and leaves particles_ in its own order.
  std::iota(order.begin(), order.end(), 0u);
  std::vector<float> depth(particles_.size());
  for (std::size_t i = 0; i < particles_.size(); ++i) depth[i] = glm::dot(ToWorld(particles_[i].position) - view.position, view.forward);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });

  // The corners depend on this view's right and up vectors, so the whole mesh is rebuilt on each
  // call.
  mesh_.vertices.clear();
  mesh_.uv.clear();
  mesh_.colors.clear();
  mesh_.normals.clear();
  mesh_.indices.clear();
  const glm::vec4 c0 = startColor.ToVec4(), c1 = endColor.ToVec4();
  for (std::uint32_t i : order) {
    const auto& p = particles_[i];
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const float half = 0.5f * p.size * glm::mix(1.0f, endSizeFactor, t);
    const glm::vec3 c = ToWorld(p.position);
    const glm::vec3 r = view.right * half, u = view.up * half;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    mesh_.vertices.insert(mesh_.vertices.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
    mesh_.uv.insert(mesh_.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const glm::vec4 col = glm::mix(c0, c1, t);
    mesh_.colors.insert(mesh_.colors.end(), {col, col, col, col});
    mesh_.normals.insert(mesh_.normals.end(), 4, -view.forward);
    // Two triangles over the four corners just added. The third square drawn has base 8 and uses
    // vertices 8 to 11.
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  mesh_.name = "Particles";
  mesh_.MarkChanged();

  material_.shading = Material::Shading::Unlit;
  material_.blend = blendMode == BlendMode::Additive ? Material::Blend::Additive : Material::Blend::Transparent;
  material_.twoSided = true;
  material_.mainTexture = texture ? texture : ImageLibrary::Get("particle_soft")->texture;
  material_.color = Color::White();

  DrawItem item;
  // The item points at members that the next call refills, so it is good only until then and only
  // while this system exists.
  item.mesh = &mesh_;
  item.material = &material_;
  // The vertices have already gone through ToWorld; the emitter's matrix here would move local
  // particles twice.
  item.model = glm::mat4(1.0f);
  item.worldBounds = mesh_.bounds();
  item.sortingOrder = sortingOrder;
  out.push_back(item);
}

// Each case writes only the fields it lists and leaves others, such as simulationSpace, alone.
// Living particles keep their size and lifetime but take on the new colours and endSizeFactor,
// which are read at draw time.
void ParticleSystem::ApplyPreset(Preset preset) {
  switch (preset) {
    case Preset::Sparks:
      rateOverTime = 60.0f;
      startLifetimeMin = 0.25f, startLifetimeMax = 0.6f;
      startSpeedMin = 3.0f, startSpeedMax = 7.0f;
      startSizeMin = 0.05f, startSizeMax = 0.1f;
      startColor = Color(1.0f, 0.85f, 0.4f, 1.0f);
      endColor = Color(1.0f, 0.3f, 0.05f, 0.0f);
      endSizeFactor = 0.5f;
      gravityModifier = 1.0f;
      drag = 0.5f;
      shape = Shape::Cone;
      shapeAngle = 35.0f;
      shapeRadius = 0.05f;
      blendMode = BlendMode::Additive;
      texture = ImageLibrary::Get("particle_spark")->texture;
      break;
    case Preset::Smoke:
      rateOverTime = 12.0f;
      startLifetimeMin = 2.5f, startLifetimeMax = 4.0f;
      startSpeedMin = 1.5f, startSpeedMax = 2.5f;
      startSizeMin = 0.6f, startSizeMax = 0.9f;
      startColor = Color(0.35f, 0.35f, 0.37f, 0.75f);
      endColor = Color(0.75f, 0.75f, 0.78f, 0.0f);
      endSizeFactor = 4.0f;
      // A negative value makes the smoke rise: -9.81 x -0.05 is about 0.49 m/s^2 upward.
      gravityModifier = -0.05f;
      drag = 0.6f;
      constantForce = {0.3f, 0.0f, 0.0f};
      shape = Shape::Cone;
      shapeAngle = 12.0f;
      shapeRadius = 0.2f;
      blendMode = BlendMode::Alpha;
      texture = ImageLibrary::Get("particle_soft")->texture;
      break;
    case Preset::Snow:
      rateOverTime = 150.0f;
      // At 150 births a second and at most 9 seconds of life, up to about 1350 flakes are alive,
      // which the default limit of 500 would cut short.
      maxParticles = 1500;
      startLifetimeMin = 6.0f, startLifetimeMax = 9.0f;
      startSpeedMin = 0.0f, startSpeedMax = 0.3f;
      startSizeMin = 0.06f, startSizeMax = 0.14f;
      startColor = Color(1.0f, 1.0f, 1.0f, 0.95f);
      endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);
      endSizeFactor = 1.0f;
      gravityModifier = 0.0f;
      // Speed settles at force divided by drag, so with the drag of 1 below the flakes end up
      // falling at 1.2 m/s and drifting at 0.2 m/s.
      constantForce = {0.2f, -1.2f, 0.0f};
      drag = 1.0f;
      shape = Shape::Box;
      shapeBoxSize = {40.0f, 1.0f, 40.0f};
      blendMode = BlendMode::Alpha;
      texture = ImageLibrary::Get("particle_snow")->texture;
      break;
  }
}
