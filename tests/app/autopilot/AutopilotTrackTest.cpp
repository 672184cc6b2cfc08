// The autopilot on a small line built in code: a 600 m straight with a real train, the level
// controller with a driving screen whose controls sit apart on the screen, a limit board of 60, a
// horn zone, a switch asking for the right branch, a signal that stays red for 8 s, a board of 15
// before a 40 m platform, and a road blocker 35 m past the platform. The level completes only if the train stops inside the
// platform zone (running on is a crash into the blocker).
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/LevelRun.h"
#include "level/LevelFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TrainBuilder.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "train/HornCheckScript.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainSignalController.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {

class AutopilotTrackTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    PhysicsSystem::Get();
    Screen::width = 1280;
    Screen::height = 720;
  }
  void TearDown() override {
    autopilot_.reset();
    LevelTest::TearDown();
  }

  // An element of the driving screen at (x, y, w, h) in screen pixels, with an image to take touches.
  static RectTransform* Place(GameObject& g, glm::vec2 at, glm::vec2 size) {
    RectTransform* r = g.GetComponent<RectTransform>();
    if (!r) r = g.AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(at);
    if (!g.GetComponent<Image>()) g.AddComponent<Image>();
    return r;
  }
  static void GiveHandle(Slider* s, bool vertical) {
    GameObject* h = Make("Handle", &s->gameObject());
    RectTransform* r = h->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax(vertical ? glm::vec2{1, 0} : glm::vec2{0, 1});
    r->SetPivot({.5f, .5f});
    r->SetSizeDelta(vertical ? glm::vec2{0, 30} : glm::vec2{30, 0});
    h->AddComponent<Image>();
    s->handleRect = r;
  }
  static TriggerPropertiesForTrain* Volume(eTRIGGER_STATE kind, float z0, float z1) {
    GameObject* g = Make("Volume");
    g->transform().SetPosition({0.0f, 2.5f, 0.5f * (z0 + z1)});
    g->AddComponent<BoxCollider>(glm::vec3(6.0f, 5.0f, z1 - z0))->isTrigger = true;
    auto* record = g->AddComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = kind;
    return record;
  }
  // The locomotive's front: its body's centre plus half the body's collider.
  float FrontZ() const {
    GameObject* body = builder->vehicles()[0].body;
    const BoxCollider* box = body->GetComponent<BoxCollider>();
    return body->transform().Position().z + (box ? 0.5f * box->size.z : 0.0f);
  }

  void BuildLine() {
    Build({.level = 12, .stops = 1, .legSeconds = {240}, .maxXP = 300});
    // The driving screen's controls, apart from each other.
    accel->direction = Slider::Direction::BottomToTop;
    accel->minValue = 0.0f;
    Place(accel->gameObject(), {1150, 100}, {60, 300});
    GiveHandle(accel, true);
    accel->SetValue(0.0f);
    Place(switchSlider->gameObject(), {500, 40}, {200, 40});
    GiveHandle(switchSlider, false);
    switchSlider->SetValue(0.0f);
    switchSlider->gameObject().AddComponent<TrainDirectionChangeController>();
    GameObject* hud = &hudCanvas->gameObject();
    GameObject* brake = Make("Brake", hud);
    Place(*brake, {1000, 100}, {100, 100});
    brake->AddComponent<TrainBreakScript>();
    GameObject* horn = Make("Horn", hud);
    Place(*horn, {1000, 250}, {100, 100});
    horn->AddComponent<HornCheckScript>();

    // The line and the train.
    GameObject* track = Make("Track");
    RailLayout(&track->transform(), {0.0f, 0.0f, 0.0f}, 0.0f).Straight(600.0f);
    builder = TrainBuilder::Create(DefaultTrainTemplate(0), {0.0f, 0.0f, 10.0f});
    const TrainBuilder::Vehicle& engine = builder->vehicles()[0];
    auto* handler = engine.body->AddComponent<TrainCollisionHandler>();
    handler->IsEngine = true;
    for (Rigidbody* w : builder->wheels(0)) w->gameObject().AddComponent<TrainWheelsScript>();
    realTrain = builder->gameObject().AddComponent<TrainMovementScript>();
    realTrain->_EngineRigidBody = engine.rigidbody;
    realTrain->_WheelRigidBodys = builder->wheels(0);
    realTrain->_iConstantForMoveVelocity = 2000;
    realTrain->_fMaxSpeedOfTrain = 60.0f;
    realTrain->_scrEngineColliderScript = handler;
    TrainMovementScript::Instance = realTrain;

    Volume(eTRIGGER_STATE::SpeedLimiter, 30.0f, 32.0f)->SpeedLimit = 60;
    Volume(eTRIGGER_STATE::Horn, 90.0f, 110.0f);
    TriggerPropertiesForTrain* arm = Volume(eTRIGGER_STATE::DirectionChangeEnable, 140.0f, 141.0f);
    arm->mDirection = eDIRECTION_TO_CHANGE::Right;
    switchHandler = Make("Switch")->AddComponent<TrackChangeHandler>();
    arrow = Make("Arrow", &switchHandler->gameObject());
    manager->_scrTrackChangeHandlerInOrder = {switchHandler};
    Volume(eTRIGGER_STATE::DirectionChangeDisable, 180.0f, 181.0f);
    TriggerPropertiesForTrain* approach = Volume(eTRIGGER_STATE::TrainSignalAlert, 195.0f, 196.0f);
    signal = approach->gameObject().AddComponent<TrainSignalController>();
    signal->mf_TargetTime = 8.0f;
    signal->_trainAlertExitCollider = Volume(eTRIGGER_STATE::TrainSignalAlertExit, 235.0f, 236.0f)->GetComponent<BoxCollider>();
    Volume(eTRIGGER_STATE::SpeedLimiter, 260.0f, 262.0f)->SpeedLimit = 15;
    Volume(eTRIGGER_STATE::LeftTrainStationTrigger, 280.0f, 281.0f);
    zone = Volume(eTRIGGER_STATE::StationStop, 300.0f, 340.0f)->GetComponent<BoxCollider>();
    manager->_StationTrigger = {zone};
    GameObject* blocker = Make("RoadBlocker");
    blocker->tag = "Obstacle";
    blocker->transform().SetPosition({0.0f, 2.5f, 375.0f});
    blocker->AddComponent<BoxCollider>(glm::vec3(4.0f, 4.0f, 1.0f));
    manager->_StationRoadBlocker = {blocker};

    autopilot_ = std::make_unique<autopilot::Autopilot>();
    Frame();
    StartDriving();
  }

  std::unique_ptr<autopilot::Autopilot> autopilot_;
  TrainBuilder* builder = nullptr;
  TrainMovementScript* realTrain = nullptr;
  TrackChangeHandler* switchHandler = nullptr;
  GameObject* arrow = nullptr;
  Collider* zone = nullptr;
  TrainSignalController* signal = nullptr;
};

TEST_F(AutopilotTrackTest, DrivesTheLineWithinItsLimitsAndStopsInsideThePlatform) {
  BuildLine();
  autopilot::LevelWatch watch;
  int worstOver = 0;
  float stoppedAt = -1.0f;
  float frontWhenGreen = -1.0f;
  for (int i = 0; i < 200 * 50 && !watch.finished(); ++i) {
    Frame();
    watch.Observe();
    if (GlobalVariables::mGameState == eGAME_STATE::GamePlay) {
      const int over = static_cast<int>(realTrain->m_fTrainSpeed) - realTrain->m_iSpeedLimiterValue;
      worstOver = std::max(worstOver, over);
    }
    if (GlobalVariables::mGameState == eGAME_STATE::Station && stoppedAt < 0.0f) stoppedAt = FrontZ();
    if (signal->mCurrentSignal == e_TRAIN_SIGNAL::Green && frontWhenGreen < 0.0f) frontWhenGreen = FrontZ();
  }
  ASSERT_TRUE(watch.finished());
  EXPECT_EQ(watch.outcome().result, autopilot::LevelResult::Complete) << watch.outcome().reason;
  EXPECT_EQ(watch.outcome().stations, 1);
  EXPECT_GT(stoppedAt, 300.0f);
  EXPECT_LT(stoppedAt, 340.0f) << "the locomotive's front is inside the 300-340 m zone";
  EXPECT_LE(worstOver, 1) << "within the limits, a unit of inertia aside";
  EXPECT_GE(watch.outcome().xp, 250) << "the horn was sounded in its zone";
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 1) << "the switch was thrown";
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_EQ(realTrain->m_iSpeedLimiterValue, 15);
  EXPECT_GT(frontWhenGreen, 0.0f) << "the signal turned green";
  EXPECT_LT(frontWhenGreen, 235.0f) << "the train waited short of the red signal";
}

}  // namespace
