/*
 * Queues a link when enabled, and on disable or destruction disconnects it before PhysicsSystem
 * forgets it.
 */
#include "platform/physics/PhysicsLink.h"

#include "platform/physics/PhysicsSystem.h"

PhysicsLink::~PhysicsLink() = default;

void PhysicsLink::OnEnable() { PhysicsSystem::Get().AddPending(this); }

void PhysicsLink::OnDisable() {
  if (connected_) Disconnect();
  PhysicsSystem::Get().Forget(this);
}

void PhysicsLink::OnDestroy() {
  if (connected_) Disconnect();
  PhysicsSystem::Get().Forget(this);
}
