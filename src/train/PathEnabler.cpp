/*
 * Switches two lists of objects when the locomotive's collider enters, matching it by exact object
 * name.
 */
#include "train/PathEnabler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

void PathEnabler::OnTriggerEnter(Collider* other) {
  if (!other || other->gameObject().name != kLocomotiveName) return;
  for (GameObject* g : EnablePaths)
    if (g) g->SetActive(true);
  // Runs after the activation, so an object in both lists ends up inactive.
  for (GameObject* g : DisablePaths)
    if (g) g->SetActive(false);
}

FERRO_COMPONENT(PathEnabler) {
  type.Field("EnablePaths", &PathEnabler::EnablePaths).Field("DisablePaths", &PathEnabler::DisablePaths);
}
