#pragma once
// Scene-wide physics: gravity, ray casts, the layer collision matrix and the determinism hash.
//
// Ray casts see colliders as of the last physics step, plus colliders added since (they enter the
// world on the first query). A camera ray: Physics::Raycast(camera->ScreenPointToRay(point), hit).
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "platform/render/Ray.h"

class Collider;
class Rigidbody;
class Transform;
class PhysicsWorld;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  Transform* transform = nullptr;  // the collider's object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
  static constexpr std::uint32_t kAllLayers = ~0u;

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
  // Bullet steps per physics step (PhysicsWorld::Settings::substeps by default).
  static int substeps();
  static void SetSubsteps(int n);

  // The nearest collider hit (triggers included unless hitTriggers is false).
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      std::uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Brings colliders and bodies created or moved since the last step into the world now.
  static void SyncTransforms();
  // A hash of every body's pose and velocities, bit for bit.
  static std::uint64_t StateHash();
  // The world behind the components (tests, benchmarks, the rail layer).
  static PhysicsWorld& World();
};
