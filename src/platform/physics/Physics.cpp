/*
 * Gives static access to the one PhysicsWorld held by PhysicsSystem. Most calls pass straight
 * through to it. Raycast does more: it flushes pending changes, queries the world and translates
 * the collider id it gets back into components.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace {
PhysicsWorld& W() { return PhysicsSystem::Get().world(); }
}  // namespace

glm::vec3 Physics::gravity() { return W().settings().gravity; }
void Physics::SetGravity(const glm::vec3& g) { W().SetGravity(g); }
int Physics::substeps() { return W().settings().substeps; }
void Physics::SetSubsteps(int n) { W().SetSubsteps(n); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask, bool hitTriggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, bool hitTriggers) {
  PhysicsSystem& sys = PhysicsSystem::Get();
  // Has to precede the query, or colliders still waiting to enter could not be hit.
  sys.Flush();
  const auto found = sys.world().Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
  // On a miss, hit keeps whatever the caller had in it.
  if (!found) return false;
  Collider* c = sys.ColliderOf(found->collider);
  // An id with no component counts as a miss; the ray is not continued to colliders behind it.
  if (!c) return false;
  hit.collider = c;
  hit.rigidbody = c->attachedRigidbody();
  hit.transform = &c->transform();
  hit.point = found->point;
  hit.normal = found->normal;
  hit.distance = found->distance;
  return true;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { W().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return W().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { PhysicsSystem::Get().Flush(); }
std::uint64_t Physics::StateHash() { return W().StateHash(); }
PhysicsWorld& Physics::World() { return W(); }
