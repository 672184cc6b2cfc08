#pragma once
// On the locomotive (and possibly other cars): turns trigger volumes passed and contacts made into
// calls on the train, the level controller, signals, traffic, the camera and the tutorial.
//
// Only the handler marked IsEngine reacts to volumes, in every game state. Any handler reacts to
// contacts, and only in GamePlay: touching an object tagged _sObstacleTag is a crash that fails
// the level. The handler's own memory is the station-stop zone it is in.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Collider;
class Prefab;
class TriggerPropertiesForTrain;

class TrainCollisionHandler : public Component {
 public:
  static constexpr const char* kCrashCameraObject = "LevelFailedCameraView";
  static constexpr float kObstacleMass = 500.0f;  // light enough for the train to throw aside

  bool IsEngine = false;
  bool mb_IsStationTriggered = false;  // in an unused station-stop zone; read and cleared by the train
  Handle<TriggerPropertiesForTrain> _TriggerScript;  // record of the last volume entered or left
  Handle<Collider> _cCollider;                       // the station-stop zone the locomotive is in
  std::string _sObstacleTag = "Obstacle";
  std::shared_ptr<Prefab> _Particle;                 // spawned at each crash contact point

  // Switches the station-stop zone off (it stays remembered), so one stop cannot fire twice.
  void DisableCollider();
  void CreateParticleOnCollision(const glm::vec3& pos);
  // The level is lost as a crash.
  void lFailCall();

  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void OnInstructionTrigger(Collider* volume);
};
