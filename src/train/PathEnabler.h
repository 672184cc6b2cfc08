#pragma once
// A trigger volume that switches scenery as the locomotive passes, so only the stretch ahead is
// active: on every entry of the collider named "Engine" it activates EnablePaths and then
// deactivates DisablePaths, each in order. Cars, wagons and wheels of the train are ignored.
#include <vector>

#include "platform/core/Component.h"

class GameObject;

class PathEnabler : public Component {
 public:
  static constexpr const char* kLocomotiveName = "Engine";

  std::vector<GameObject*> EnablePaths;
  std::vector<GameObject*> DisablePaths;

  void OnTriggerEnter(Collider* other) override;
};
