// The train's components as a scene file authors them: every registered field arrives.
#include "TrainTestSupport.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Slider.h"
#include "train/CharacterAnimSelector.h"
#include "train/CharacterAnimator.h"
#include "train/DoorMarkers.h"
#include "train/HornCheckScript.h"
#include "train/InstructionTriggerScript.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/PathEnabler.h"
#include "train/StationPointAnimation.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/TrainStaticCamera.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/TriggerTextureChanges.h"
#include "train/WaypointPathFollower.h"

// Loads the TrainFields scene afresh for each test and lets the tests look up its components by
// object path. The test bodies run no frames, so timers and speeds are compared as they stand
// right after the load.
class TrainSceneFieldsTest : public TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    // The scene manager is reset before the fixtures folder is installed, and the folder must be
    // installed before the scene can be loaded by name. A failed ASSERT here is fatal, so the test
    // body is skipped instead of dereferencing objects that never loaded.
    SceneManager::Reset();
    ASSERT_TRUE(SceneFiles::Install(std::string(FERRO_TEST_DATA_DIR) + "/fixtures"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("TrainFields")) << SceneManager::LastError();
  }
  void TearDown() override {
    TrainTest::TearDown();
    // The base teardown runs first, then the scene state and the file cache go, so nothing loaded
    // here is carried into the next test.
    SceneManager::Reset();
    SceneFiles::ClearCache();
  }
  template <class T>
  static T* At(const char* path) {
    // A path with no object gives nullptr. Many checks dereference the result at once, so they
    // count on the scene holding that object with that component.
    GameObject* g = GameObject::Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
};

TEST_F(TrainSceneFieldsTest, TrainMotionFields) {
  auto* t = At<TrainMovementScript>("Train");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->_EngineRigidBody, At<Rigidbody>("Train/Engine"));
  EXPECT_EQ(t->m_iSpeedLimiterValue, 35);
  EXPECT_EQ(t->_iConstantForMoveVelocity, 1500);
  // Sizes are asserted, not just expected, wherever an element is indexed next, because a short
  // list would otherwise be read past its end.
  ASSERT_EQ(t->_WheelRigidBodys.size(), 2u);
  EXPECT_EQ(t->_WheelRigidBodys[1], At<Rigidbody>("Train/Wheel1"));
  EXPECT_EQ(t->_fMaxSpeedOfTrain, 80.0f);
  ASSERT_EQ(t->_TrainLights.size(), 1u);
  EXPECT_EQ(t->_TrainLights[0], At<Light>("Train/Engine/HeadLight"));
  EXPECT_EQ(t->_LeftSideDoorPoints.size(), 1u);
  ASSERT_EQ(t->_RightSideDoorPoints.size(), 2u);
  EXPECT_EQ(t->_RightSideDoorPoints[1]->name, "RightPoint2");
  EXPECT_FLOAT_EQ(t->dragSpeed, 0.002f);
  EXPECT_EQ(t->_scrEngineColliderScript, At<TrainCollisionHandler>("Train/Engine"));
  ASSERT_EQ(t->_CompartmentDoors.size(), 1u);
  const Doors& d = t->_CompartmentDoors[0];
  ASSERT_TRUE(d._DoorLF && d._DoorLB && d._DoorRF && d._DoorRB);
  // Joining the names checks four references in one go: swapping the first two doors would give
  // LBLFRFRB.
  EXPECT_EQ(d._DoorLF->name + d._DoorLB->name + d._DoorRF->name + d._DoorRB->name, "LFLBRFRB");
  EXPECT_FLOAT_EQ(t->_fDoorOpenXVal, 0.2f);
  EXPECT_FLOAT_EQ(t->_fDoorOpenZVal, 0.9f);
  EXPECT_FLOAT_EQ(t->doorOpenTimer, 0.7f);
  ASSERT_EQ(t->_rigidBodiesToRemoveConsrtrain.size(), 1u);
  EXPECT_EQ(t->_rigidBodiesToRemoveConsrtrain[0], At<Rigidbody>("Train/Car"));

  auto* wheels = At<TrainWheels>("Train");
  ASSERT_EQ(wheels->_Wheels.size(), 1u);
  EXPECT_EQ(wheels->_Wheels[0]->gameObject().name, "Mesh");
  EXPECT_FLOAT_EQ(At<TrainWheelsScript>("Train/Wheel0")->f_DragSpeed, 0.8f);

  // The loaded train works: the listed car is released at a crash.
  t->OnCollisionDisableLimits();
  EXPECT_EQ(At<Rigidbody>("Train/Car")->constraints, RigidbodyConstraints::None);
}

TEST_F(TrainSceneFieldsTest, TrackAndControlFields) {
  auto* handler = At<TrainCollisionHandler>("Train/Engine");
  EXPECT_TRUE(handler->IsEngine);
  EXPECT_EQ(handler->_sObstacleTag, "Cow");
  ASSERT_NE(handler->_Particle, nullptr);
  EXPECT_EQ(handler->_Particle->name(), "Sparks");

  auto* board = At<TriggerPropertiesForTrain>("Board");
  EXPECT_EQ(board->mTriggerState, eTRIGGER_STATE::SpeedLimiter);
  EXPECT_EQ(board->SpeedLimit, 80);
  EXPECT_EQ(board->mDirection, eDIRECTION_TO_CHANGE::Right);
  // The fake direction is the opposite of the real one, so a reader that mixed up the two fields
  // would be caught.
  EXPECT_TRUE(board->mb_IsFakeDirectionAvalaiable);
  EXPECT_EQ(board->mFakeDirection, eDIRECTION_TO_CHANGE::Left);
  // The reference points at another component on the same object and must resolve to the very
  // record checked above.
  EXPECT_EQ(At<TriggerTextureChanges>("Board")->_scr, board);
  EXPECT_EQ(At<InstructionTriggerScript>("Hint")->mTriggerState, e_INSTRUCTION_TRIGGER::HornTrigger);
  auto* crossing = At<OnTriggerFunctionalities>("Crossing");
  EXPECT_EQ(crossing->mTriggerState, eTRIGGER_STATE::HornGateClose);
  EXPECT_EQ(crossing->_ArrayOfGameObjects.size(), 2u);
  EXPECT_EQ(At<TrainStaticCamera>("Spot")->_staticCameraTransform->gameObject().name, "Camera");

  auto* reverse = At<TrainBreakScript>("Reverse");
  EXPECT_TRUE(reverse->isReverse);
  EXPECT_EQ(reverse->reverseIndication->name, "R");
  // For the horn and the slider only the presence of the component is checked.
  EXPECT_NE(At<HornCheckScript>("Horn"), nullptr);
  EXPECT_NE(At<Slider>("SwitchSlider"), nullptr);
}

TEST_F(TrainSceneFieldsTest, PassengerAndMarkerFields) {
  auto* p = At<CharacterAnimSelector>("Passenger");
  // All twenty flags are on at once in the scene, so one loop can show that each name reached its
  // own member.
  const bool flags[] = {p->run, p->walk, p->dead, p->idle, p->dancing, p->sitting, p->crouch, p->climbingRope,
                        p->slowRun, p->yelling, p->talkingOnPhone, p->girlTalking, p->tellingSecret, p->hanging,
                        p->NormalWalk, p->shoot, p->walkWithGun, p->psycoRun, p->sitOnRoad, p->isAnimatorEnabled};
  for (bool f : flags) EXPECT_TRUE(f);
  auto* driver = At<CharacterAnimator>("Driver");
  EXPECT_TRUE(driver->sit && driver->drive);
  EXPECT_FALSE(driver->walk);
  auto* marker = At<StationPointAnimation>("Marker");
  EXPECT_EQ(marker->_ToColor, Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(marker->_Time, 2.0f);
  // One object holds both door components, with different vectors, so a value read into the wrong
  // one would show.
  EXPECT_EQ(At<LeftDoor>("Door")->targetValue, glm::vec3(1, 2, 3));
  EXPECT_EQ(At<RightDoor>("Door")->targetValue, glm::vec3(4, 5, 6));
}

TEST_F(TrainSceneFieldsTest, SignalSwitchAndTrafficFields) {
  auto* signal = At<TrainSignalController>("Signal");
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->mg_signalIndicator->name, "Head");
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Yellow);
  EXPECT_FLOAT_EQ(signal->mf_Timer, 3.0f);
  EXPECT_FLOAT_EQ(signal->mf_TargetTime, 40.0f);
  EXPECT_TRUE(signal->mb_IsEnableUpdate);
  ASSERT_EQ(signal->SignalEffect.size(), 2u);
  // Order matters: element 0 is the red glow and element 1 the green, and a swap would join to
  // GreenGlowRedGlow.
  EXPECT_EQ(signal->SignalEffect[0]->name + signal->SignalEffect[1]->name, "RedGlowGreenGlow");
  // The three angles differ, 5, 80 and 40, so one stored in another's place fails.
  EXPECT_FLOAT_EQ(signal->f_AngelRed, 5.0f);
  EXPECT_FLOAT_EQ(signal->f_AngleGreen, 80.0f);
  EXPECT_FLOAT_EQ(signal->f_AngleYellow, 40.0f);
  EXPECT_EQ(signal->_trainAlertExitCollider, At<Collider>("AtSignal"));

  auto* sw = At<TrackChangeHandler>("Switch");
  EXPECT_EQ(sw->_CurrentTrack->gameObject().name, "Through");
  EXPECT_EQ(sw->_NewTrack->gameObject().name, "Branch");

  auto* board = At<TrackChangerIndicator>("SwitchVolume");
  EXPECT_EQ(board->_script, At<TriggerPropertiesForTrain>("SwitchVolume"));
  ASSERT_EQ(board->_PathIndicator.size(), 3u);
  EXPECT_EQ(board->_PathIndicator[2]->gameObject().name, "Right");
  ASSERT_EQ(board->_RedMaterial.size(), 3u);
  ASSERT_EQ(board->_GreenMaterial.size(), 3u);
  // Picks index 1 from one list and index 2 from the other, so both the order within a list and
  // the choice of list are checked: R1 joined to G2.
  EXPECT_EQ(board->_RedMaterial[1]->name + board->_GreenMaterial[2]->name, "R1G2");
  EXPECT_EQ(board->_MaterialForEnabled->name, "Lit");
  EXPECT_EQ(board->_color1, Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(board->_color2, Color(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_EQ(board->colorTag, 1);
  EXPECT_FLOAT_EQ(board->f_timer, 0.25f);
  EXPECT_FLOAT_EQ(board->f_Targettimer, 0.75f);

  auto* ai = At<AIWayPointMovement>("AITrain");
  EXPECT_TRUE(ai->mb_IsStart);
  EXPECT_TRUE(ai->mb_IsOrientToPath);
  ASSERT_EQ(ai->_WayPoints.size(), 2u);
  EXPECT_EQ(ai->_WayPoints[1]->gameObject().name, "P1");
  EXPECT_FLOAT_EQ(ai->mf_Speed, 6.0f);
  EXPECT_FLOAT_EQ(ai->_fWayPointRadius, 2.0f);
  EXPECT_EQ(ai->waypointID, 1);

  auto* lorry = At<WaypointPathFollower>("Lorry");
  ASSERT_EQ(lorry->_WayPoints.size(), 1u);
  EXPECT_FLOAT_EQ(lorry->mf_Speed, 12.0f);
  EXPECT_FLOAT_EQ(lorry->_fWayPointRadius, 0.5f);
  // The AI train above has this flag on and the lorry has it off, so the scene covers both values.
  EXPECT_FALSE(lorry->mb_IsOrientToPath);
  EXPECT_FLOAT_EQ(lorry->mf_TurnSpeed, 45.0f);

  auto* start = At<TrainAIEnableOnTrigger>("TrafficStart");
  // One trigger refers to a single train and to a list of cars, and both are expected to be the
  // very components found above.
  EXPECT_EQ(start->_TrainAIScript, ai);
  ASSERT_EQ(start->_CarsAIScript.size(), 1u);
  EXPECT_EQ(start->_CarsAIScript[0], lorry);

  auto* paths = At<PathEnabler>("Paths");
  ASSERT_EQ(paths->EnablePaths.size(), 1u);
  // These lists hold plain objects rather than components, so the target is identified by name.
  // Switch is also the name of the object that carries the TrackChangeHandler.
  EXPECT_EQ(paths->EnablePaths[0]->name, "Head");
  ASSERT_EQ(paths->DisablePaths.size(), 2u);
  EXPECT_EQ(paths->DisablePaths[1]->name, "Switch");
}
