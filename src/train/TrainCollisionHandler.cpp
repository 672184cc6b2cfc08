/*
 * Routes the physics callbacks of a train car to the rest of the game. Entering or leaving a
 * volume looks up its trigger record and switches on the record's state; a volume without a record
 * is tried as a tutorial hint instead. A station stop spans several calls: entry remembers the
 * zone and raises a flag, the train's movement code consumes both when it comes to rest, and exit
 * clears what is left. A crash runs once, from contact to failed level, because failing the level
 * changes the game state that contacts are checked against.
 */
#include "train/TrainCollisionHandler.h"

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/InstructionTriggerScript.h"
#include "train/LevelLink.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"
#include "train/TrainStaticCamera.h"
#include "train/TriggerPropertiesForTrain.h"

void TrainCollisionHandler::DisableCollider() {
  // Does nothing when no zone is remembered.
  if (Collider* c = _cCollider.get()) c->SetEnabled(false);
}

void TrainCollisionHandler::CreateParticleOnCollision(const glm::vec3& pos) {
  if (!_Particle) return;
  // The effect is created under this object, at the contact point and without rotation.
  Engine::Get().Instantiate(*_Particle, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
}

void TrainCollisionHandler::lFailCall() {
  // Set before the manager is called, so OnLevelFailed already runs in the failed state. The state
  // changes even when there is no manager.
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  if (GamePlayManager* gm = train_detail::Manager()) {
    gm->mb_isCrashed = true;
    gm->OnLevelFailed();
  }
}

void TrainCollisionHandler::OnTriggerEnter(Collider* other) {
  if (!IsEngine || !other) return;
  GameObject& volume = other->gameObject();
  TriggerPropertiesForTrain* record = volume.GetComponent<TriggerPropertiesForTrain>();
  // Stored before the null test, so a volume without a record also clears the previous one.
  _TriggerScript = record;
  if (!record) {
    OnInstructionTrigger(other);
    return;
  }
  GamePlayManager* gm = train_detail::Manager();
  switch (record->mTriggerState) {
    case eTRIGGER_STATE::None:
      break;
    case eTRIGGER_STATE::SpeedLimiter:
      if (TrainMovementScript* train = TrainMovementScript::Instance.get())
        train->ResetSpeedLimiterValues(record->SpeedLimit);
      break;
    case eTRIGGER_STATE::Horn:
      if (gm) gm->OnResetHornBool(true);
      break;
    case eTRIGGER_STATE::HornGateClose:
      if (auto* gates = volume.GetComponent<OnTriggerFunctionalities>()) gates->OnTriggered();
      break;
    case eTRIGGER_STATE::DirectionChangeEnable:
      // A fake direction takes the place of the real one when the record offers it.
      if (gm) gm->ResetDirectionChangeValue(record->mb_IsFakeDirectionAvalaiable ? record->mFakeDirection : record->mDirection);
      break;
    case eTRIGGER_STATE::StationStop:
      // The zone is kept so that DisableCollider can switch it off after the stop. The flag is
      // what TrainMovementScript::CheckStationStop waits for.
      _cCollider = other;
      mb_IsStationTriggered = true;
      break;
    case eTRIGGER_STATE::DirectionChangeDisable:
      // Forwards the window of the switch just passed closes; backing through it, it opens again.
      if (gm) {
        // Any direction other than 1 or -1 leaves the window as it was.
        if (LevelEnabler::TrainDirection == 1) gm->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::None);
        else if (LevelEnabler::TrainDirection == -1) gm->ResetDirectionChangeValue(record->mDirection);
      }
      break;
    case eTRIGGER_STATE::AITrainStart:
    case eTRIGGER_STATE::AICarStart:
      if (auto* traffic = volume.GetComponent<TrainAIEnableOnTrigger>()) traffic->OnTriggerToEnableAIMovement();
      break;
    case eTRIGGER_STATE::TrainSignalAlert:
      if (auto* signal = volume.GetComponent<TrainSignalController>()) signal->SetSignaltoRed();
      // Once per signal: its approach volume goes quiet.
      if (auto* box = volume.GetComponent<BoxCollider>()) box->SetEnabled(false);
      break;
    case eTRIGGER_STATE::TrainSignalAlertExit:
      if (gm) gm->OnSignalBroke();
      break;
    case eTRIGGER_STATE::LeftTrainStationTrigger:
      // TrainMovementScript::MoveDoors reads this side to choose which door leaves to move, so it
      // has to be set before the doors open at the platform.
      if (gm) gm->mb_IsStationLeftSide = true;
      break;
    case eTRIGGER_STATE::RightTrainStationTrigger:
      if (gm) gm->mb_IsStationLeftSide = false;
      break;
    case eTRIGGER_STATE::StaticCameraEntry:
      if (auto* spot = volume.GetComponent<TrainStaticCamera>())
        if (gm) gm->OnStaticCameraEntry(spot->_staticCameraTransform);
      break;
    case eTRIGGER_STATE::StaticCameraExit:
      if (gm) gm->OnStaticCameraExit();
      break;
  }
}

void TrainCollisionHandler::OnTriggerExit(Collider* other) {
  if (!IsEngine || !other) return;
  GameObject& volume = other->gameObject();
  TriggerPropertiesForTrain* record = volume.GetComponent<TriggerPropertiesForTrain>();
  _TriggerScript = record;
  if (!record) return;
  switch (record->mTriggerState) {
    case eTRIGGER_STATE::Horn:
      // The horn flag is dropped before the volume goes inactive.
      if (GamePlayManager* gm = train_detail::Manager()) gm->OnResetHornBool(false);
      // A horn zone works once.
      volume.SetActive(false);
      break;
    case eTRIGGER_STATE::StationStop:
      // Run through without stopping: this platform cannot be used any more.
      if (_cCollider.get() == other) {
        // Only the remembered zone is retired; leaving another one does not touch it. After a
        // proper stop the collider is already off, and switching it off again changes nothing.
        other->SetEnabled(false);
        _cCollider = nullptr;
      }
      // Cleared whichever zone was left, so a train that halts beyond the platform does not count
      // as stopped at it.
      mb_IsStationTriggered = false;
      break;
    default:
      break;
  }
}

void TrainCollisionHandler::OnInstructionTrigger(Collider* volume) {
  auto* hint = volume->gameObject().GetComponent<InstructionTriggerScript>();
  if (!hint) return;
  // Has no initial value: each case that goes on to the call below assigns it, and the default
  // returns first.
  e_INSTRUCTION_STATE step;
  switch (hint->mTriggerState) {
    case e_INSTRUCTION_TRIGGER::SpeedTrigger:
      step = e_INSTRUCTION_STATE::SpeedLimit;
      // Of these hints, the speed one alone also records its trigger in the global state.
      GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
      break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger:
      step = e_INSTRUCTION_STATE::ChangeDirection_Left;
      break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger:
      step = e_INSTRUCTION_STATE::ChangeDirection_Right;
      break;
    case e_INSTRUCTION_TRIGGER::HornTrigger:
      step = e_INSTRUCTION_STATE::Horn;
      break;
    case e_INSTRUCTION_TRIGGER::StationStopTrigger:
      step = e_INSTRUCTION_STATE::Break;
      break;
    case e_INSTRUCTION_TRIGGER::AITrainSignalTrigger:
      step = e_INSTRUCTION_STATE::Signals;
      break;
    default:
      return;  // NoTrigger: the volume stays as it is
  }
  // Each hint fires once.
  volume->SetEnabled(false);
  if (GamePlayManager* gm = train_detail::Manager()) gm->SetInstructionVisibleOnTrigger(step);
}

void TrainCollisionHandler::OnCollisionEnter(const Collision& collision) {
  // Also makes the crash happen once: lFailCall leaves GamePlay, so further contacts of the same
  // wreck return here.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (!collision.gameObject || collision.tag() != _sObstacleTag) return;
  // Frees the bodies and releases the rail guides, without which the cars would stay held to the
  // line after the impact.
  if (TrainMovementScript* train = TrainMovementScript::Instance.get()) train->OnCollisionDisableLimits();
  for (const ContactPoint& contact : collision.contacts) CreateParticleOnCollision(contact.point);

  // The train throws the obstacle aside. An obstacle that already moves on a body of its own
  // (other traffic) keeps that body and only takes the mass; a second body is never stacked on it.
  Rigidbody* body = collision.rigidbody;
  // The body reported with the contact comes first, then one on the touched object, and only then
  // is a new one added.
  if (!body) body = collision.gameObject->GetComponent<Rigidbody>();
  if (!body) body = collision.gameObject->AddComponent<Rigidbody>();
  // Applies to a body that was already there as well as to a new one, replacing its former mass.
  body->mass = kObstacleMass;

  // The crash camera looks for this object. A contact reported without points still fails the
  // level; the view is then placed at the handler itself.
  GameObject* view = Engine::Get().CreateObject(kCrashCameraObject, &transform());
  view->transform().SetPosition(collision.contacts.empty() ? transform().Position() : collision.contacts.front().point);
  // Comes last so that the view object exists and is in place by the time the manager handles the
  // failure.
  lFailCall();
}

FERRO_COMPONENT(TrainCollisionHandler) {
  type.Field("IsEngine", &TrainCollisionHandler::IsEngine)
      .Field("mb_IsStationTriggered", &TrainCollisionHandler::mb_IsStationTriggered)
      .Field("_sObstacleTag", &TrainCollisionHandler::_sObstacleTag)
      .Field("_Particle", &TrainCollisionHandler::_Particle)
      .Method("DisableCollider", &TrainCollisionHandler::DisableCollider)
      .Method("lFailCall", &TrainCollisionHandler::lFailCall);
}
