// Headless runs on real rails: a straight that splits at z = 100 into a straight through route and a
// branch curving right, a locomotive with one car starting at z = 10 under full power. The
// level controller is present but not running; a small component does its frame's part that the
// scenario needs (reading the switch slider).
#include "TrainTestSupport.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailLayout.h"
#include "platform/ui/Slider.h"
#include "train/PathEnabler.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainBuilder.h"
#include "train/TrainSignalController.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/WaypointPathFollower.h"

namespace {
// The level controller's switch-slider step of its frame.
class SwitchSliderReader : public Component {
 public:
  GamePlayManager* gm = nullptr;
  void Update() override { gm->OnDirectionChangeSlider(); }
};
}  // namespace

class LineScenarioTest : public TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    gm = Manager();
    GameObject* track = Engine::Get().CreateObject("Track");
    RailLayout lay(&track->transform(), {0.0f, 0.0f, -50.0f}, 0.0f);
    lay.Straight(150.0f);
    // The switch's object has its arrow board as child 0, which the controller hides when thrown.
    GameObject* sw = Engine::Get().CreateObject("Switch");
    arrowBoard = Engine::Get().CreateObject("ArrowBoard", &sw->transform());
    GameObject* current = Engine::Get().CreateObject("CurrentTrack", &sw->transform());
    GameObject* fresh = Engine::Get().CreateObject("NewTrack", &sw->transform());
    RailLayout branch = lay.Fork(&fresh->transform());
    lay.Fork(&current->transform()).Straight(200.0f);
    branch.Curve(200.0f, 25.0f);
    branch.Straight(100.0f);
    switchHandler = sw->AddComponent<TrackChangeHandler>();
    switchHandler->_CurrentTrack = &current->transform();
    switchHandler->_NewTrack = &fresh->transform();
    gm->_scrTrackChangeHandlerInOrder = {switchHandler};
    slider = Engine::Get().CreateObject("DirectionChangeSlider")->AddComponent<Slider>();
    slider->minValue = -1.0f;
    slider->maxValue = 1.0f;
    gm->_gDirectionChangeSlider = slider;
    Engine::Get().CreateObject("Controller")->AddComponent<SwitchSliderReader>()->gm = gm;

    builder = TrainBuilder::Create(DefaultTrainTemplate(1), {0.0f, 0.0f, 10.0f});
    const TrainBuilder::Vehicle& engine = builder->vehicles()[0];
    handler = engine.body->AddComponent<TrainCollisionHandler>();
    handler->IsEngine = true;
    train = builder->gameObject().AddComponent<TrainMovementScript>();
    train->_EngineRigidBody = engine.rigidbody;
    train->_WheelRigidBodys = builder->wheels(0);
    train->_iConstantForMoveVelocity = 2000;
    train->_fMaxSpeedOfTrain = 60.0f;
    train->_scrEngineColliderScript = handler;
    train->_rigidBodiesToRemoveConsrtrain = {builder->vehicles()[1].rigidbody};
    GamePlayManager::mi_XPPoint = 1000;
    gm->f_DiffInSpeed = 1.0f;
  }

  // A volume over the track from z0 to z1.
  static TriggerPropertiesForTrain* Volume(eTRIGGER_STATE kind, float z0, float z1) {
    GameObject* g = Engine::Get().CreateObject("Volume");
    g->transform().SetPosition({0.0f, 2.5f, 0.5f * (z0 + z1)});
    g->AddComponent<BoxCollider>(glm::vec3(6.0f, 5.0f, z1 - z0))->isTrigger = true;
    auto* record = g->AddComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = kind;
    return record;
  }
  glm::vec3 Body(int vehicle) const {
    return builder->vehicles()[static_cast<std::size_t>(vehicle)].body->transform().Position();
  }
  template <class F>
  bool RunUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }

  GamePlayManager* gm = nullptr;
  GameObject* arrowBoard = nullptr;
  TrackChangeHandler* switchHandler = nullptr;
  Slider* slider = nullptr;
  TrainBuilder* builder = nullptr;
  TrainMovementScript* train = nullptr;
  TrainCollisionHandler* handler = nullptr;
};

TEST_F(LineScenarioTest, SwipeInTheWindowSendsTheTrainOntoTheBranch) {
  struct Case {
    float swipe;  // the slider held at this value throughout
    bool branch;
  };
  const Case cases[] = {{0.5f, true}, {-0.5f, false}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swipe);
    // The window opens 20 m before the switch (a sphere of 1.5 around the volume) and closes 5 m before it.
    auto* open = Volume(eTRIGGER_STATE::DirectionChangeEnable, 79.0f, 81.0f);
    open->mDirection = eDIRECTION_TO_CHANGE::Right;
    auto* close = Volume(eTRIGGER_STATE::DirectionChangeDisable, 94.0f, 96.0f);
    close->mDirection = eDIRECTION_TO_CHANGE::Right;
    slider->SetValue(c.swipe);
    bool windowOpened = false;
    ASSERT_TRUE(RunUntil(
        [&] {
          windowOpened |= gm->mDirectionToChange == eDIRECTION_TO_CHANGE::Right || gm->mi_DirectionChangeArrayVal == 1;
          return Body(0).z > 150.0f;
        },
        30.0f));
    EXPECT_TRUE(windowOpened);
    EXPECT_EQ(gm->mDirectionToChange, eDIRECTION_TO_CHANGE::None);  // closed either way
    EXPECT_EQ(gm->mi_DirectionChangeArrayVal, c.branch ? 1 : 0);
    EXPECT_EQ(arrowBoard->activeSelf(), !c.branch);
    EXPECT_TRUE(builder->IsOnRails());
    // 50 m past the switch the branch lies about 6 m to the right of the through route.
    if (c.branch) {
      EXPECT_GT(Body(0).x, 3.0f);
      EXPECT_GT(Body(1).x, 1.0f);  // the car follows
    } else {
      EXPECT_NEAR(Body(0).x, 0.0f, 0.3f);
      EXPECT_NEAR(Body(1).x, 0.0f, 0.3f);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(LineScenarioTest, PassingASignalAtRedCostsOneHundredXP) {
  struct Case {
    float redSeconds;
    int xp;  // after the train has passed the signal
  };
  const Case cases[] = {{100.0f, 900}, {1.0f, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redSeconds);
    auto* approach = Volume(eTRIGGER_STATE::TrainSignalAlert, 40.0f, 42.0f);
    auto* signal = approach->gameObject().AddComponent<TrainSignalController>();
    GameObject* head = Engine::Get().CreateObject("SignalHead");
    signal->mg_signalIndicator = head;
    signal->mf_TargetTime = c.redSeconds;
    auto* atSignal = Volume(eTRIGGER_STATE::TrainSignalAlertExit, 90.0f, 92.0f);
    signal->_trainAlertExitCollider = atSignal->GetComponent<Collider>();
    ASSERT_TRUE(RunUntil([&] { return Body(0).z > 60.0f; }, 30.0f));
    // Red (its time running) or already green again: the approach volume swung it.
    EXPECT_TRUE(signal->mb_IsEnableUpdate || signal->mCurrentSignal == e_TRAIN_SIGNAL::Green);
    EXPECT_FALSE(approach->GetComponent<BoxCollider>()->enabled());  // the signal turns red once
    ASSERT_TRUE(RunUntil([&] { return Body(1).z > 110.0f; }, 30.0f));  // the whole train past it
    EXPECT_EQ(GamePlayManager::mi_XPPoint, c.xp);
    EXPECT_EQ(signal->mCurrentSignal == e_TRAIN_SIGNAL::Green, c.xp == 1000);
    TearDown();
    SetUp();
  }
}

TEST_F(LineScenarioTest, RoadVehicleStartedByTheTrainBlocksTheCrossingAndWrecksIt) {
  // Scenery: the stretch ahead comes on as the locomotive passes z = 20, the one behind goes.
  GameObject* ahead = Engine::Get().CreateObject("SceneryAhead");
  ahead->SetActive(false);
  GameObject* behind = Engine::Get().CreateObject("SceneryBehind");
  auto* paths = Volume(eTRIGGER_STATE::None, 20.0f, 22.0f)->gameObject().AddComponent<PathEnabler>();
  paths->EnablePaths = {ahead};
  paths->DisablePaths = {behind};

  // A lorry waits 20 m beside the crossing at z = 80 and drives onto it when the train reaches z = 30.
  GameObject* lorry = Engine::Get().CreateObject("Lorry");
  lorry->tag = "Obstacle";
  lorry->transform().SetPosition({-20.0f, 1.5f, 80.0f});
  lorry->AddComponent<BoxCollider>(glm::vec3(2.5f, 3.0f, 5.0f));
  auto* route = lorry->AddComponent<WaypointPathFollower>();
  route->_WayPoints = {&Engine::Get().CreateObject("OnTheCrossing")->transform()};
  route->_WayPoints[0]->SetPosition({0.0f, 1.5f, 80.0f});
  auto* start = Volume(eTRIGGER_STATE::AICarStart, 30.0f, 32.0f)->gameObject().AddComponent<TrainAIEnableOnTrigger>();
  start->_CarsAIScript = {route};

  ASSERT_TRUE(RunUntil([&] { return Body(0).z > 20.0f; }, 30.0f));  // its front 4 m short of the start volume
  EXPECT_EQ(lorry->transform().Position(), glm::vec3(-20.0f, 1.5f, 80.0f));
  ASSERT_TRUE(RunUntil([&] { return GlobalVariables::mGameState == eGAME_STATE::LevelFailed; }, 30.0f));
  EXPECT_TRUE(ahead->activeSelf());
  EXPECT_FALSE(behind->activeSelf());
  EXPECT_TRUE(gm->mb_isCrashed);
  EXPECT_TRUE(route->finished());
  EXPECT_NEAR(lorry->transform().Position().x, 0.0f, 1.0f);
  // The wreck leaves the rails: every guide of the train has let go.
  EXPECT_FALSE(builder->IsOnRails());
  for (const TrainBuilder::Vehicle& v : builder->vehicles()) EXPECT_TRUE(v.guide->released()) << v.body->name;
  Frames(50);
  EXPECT_FALSE(builder->IsOnRails());
}
