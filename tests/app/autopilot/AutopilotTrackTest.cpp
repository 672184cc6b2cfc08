// The autopilot on a small line built in code, with a real train and the level controller with a
// driving screen whose controls sit apart on the screen: limit boards, a horn zone, a switch whose
// branch leads to the platform and one whose branch is a siding, two signals that are red when the
// train reaches them, a platform and a road blocker past it (BuildLine gives the distances). The
// level completes only if the train takes the right routes and stops inside the platform zone
// (running on is a crash, into the blocker or a buffer stop).
#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/LevelRun.h"
#include "level/LevelFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "train/HornCheckScript.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainBreakScript.h"
#include "train/TrainBuilder.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainSignalController.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/WaypointPathFollower.h"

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
  static TriggerPropertiesForTrain* Volume(eTRIGGER_STATE kind, float z0, float z1, float x = 0.0f) {
    GameObject* g = Make("Volume");
    g->transform().SetPosition({x, 2.5f, 0.5f * (z0 + z1)});
    g->AddComponent<BoxCollider>(glm::vec3(6.0f, 5.0f, z1 - z0))->isTrigger = true;
    auto* record = g->AddComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = kind;
    return record;
  }
  static GameObject* BufferStop(glm::vec3 at) {
    GameObject* g = Make("BufferStop");
    g->tag = "Obstacle";
    g->transform().SetPosition(at + glm::vec3(0.0f, 1.0f, 0.0f));
    g->AddComponent<BoxCollider>(glm::vec3(3.0f, 2.0f, 1.0f));
    return g;
  }
  // A switch at the layout's end: the through route's first 15 m (three pieces) and the branch
  // laid by `branch`, each under an object of its own; the layouts carry on from their ends.
  template <class Branch>
  TrackChangeHandler* Switch(const std::string& name, RailLayout& through, RailLayout& branchOut, Branch branch) {
    auto* handler = Make(name)->AddComponent<TrackChangeHandler>();
    Make(name + "Arrow", &handler->gameObject());
    GameObject* current = Make(name + "Through");
    GameObject* fresh = Make(name + "Branch");
    RailLayout b = through.Fork(&fresh->transform());
    branch(b);
    RailLayout t = through.Fork(&current->transform());
    t.Straight(15.0f);
    through = RailLayout(&track->transform(), t.position(), t.heading());
    branchOut = RailLayout(&track->transform(), b.position(), b.heading());
    handler->_CurrentTrack = &current->transform();
    handler->_NewTrack = &fresh->transform();
    return handler;
  }
  static bool Thrown(const TrackChangeHandler* h) {
    return h->_NewTrack->GetChild(0)->gameObject().GetComponent<Collider>()->enabled() &&
           !h->_CurrentTrack->GetChild(0)->gameObject().GetComponent<Collider>()->enabled();
  }
  // The locomotive's front: its body's centre plus half the body's collider.
  float FrontZ() const {
    GameObject* body = builder->vehicles()[0].body;
    const BoxCollider* box = body->GetComponent<BoxCollider>();
    return body->transform().Position().z + (box ? 0.5f * box->size.z : 0.0f);
  }

  // The line, in metres along z: the train starts at 10; a board of 60 at 30 and a horn zone at
  // 90-110; at 150 switch A, whose branch (arrow right, but its window takes a swipe to the left)
  // bends 9 m aside onto the station line, while its through route runs into a buffer stop at
  // 395. On the station line: at 290 switch B, whose branch (arrow right) is a siding ending at a
  // buffer stop; signal 1 (approach 320, exit volume 360, red for 8 s) and signal 2 (approach 395,
  // exit 405, red for 5 s: too near its signal to stop in once the train is in it); at 432 a road
  // crossing that a lorry drives over as the train comes (started from 407); a board of 15 at
  // 440; the 40 m platform at 480-520 and a road blocker at 555.
  void BuildLine(bool withAutopilot = true) {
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
    track = Make("Track");
    RailLayout main(&track->transform(), {0.0f, 0.0f, 0.0f}, 0.0f);
    main.Straight(150.0f);
    RailLayout stationLine = main;
    switchA = Switch("SwitchA", main, stationLine, [](RailLayout& b) {
      b.Curve(300.0f, 10.0f);
      b.Curve(300.0f, -10.0f);
    });
    main.Straight(230.0f);
    BufferStop({0.0f, 0.0f, 395.0f});
    lineX = stationLine.position().x;
    const float bendEnd = stationLine.position().z;
    stationLine.Straight(290.0f - bendEnd);
    RailLayout siding = stationLine;
    switchB = Switch("SwitchB", stationLine, siding, [](RailLayout& b) { b.Curve(200.0f, 15.0f); });
    siding.Straight(40.0f);
    BufferStop(siding.position());
    stationLine.Straight(450.0f);
    manager->_scrTrackChangeHandlerInOrder = {switchA, switchB};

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
    TriggerPropertiesForTrain* armA = Volume(eTRIGGER_STATE::DirectionChangeEnable, 136.0f, 137.0f);
    armA->mDirection = eDIRECTION_TO_CHANGE::Right;
    armA->mb_IsFakeDirectionAvalaiable = true;
    armA->mFakeDirection = eDIRECTION_TO_CHANGE::Left;
    // Past the switch the two routes are still within one volume's width.
    Volume(eTRIGGER_STATE::DirectionChangeDisable, 172.0f, 173.0f);
    Volume(eTRIGGER_STATE::DirectionChangeEnable, 276.0f, 277.0f, lineX)->mDirection = eDIRECTION_TO_CHANGE::Right;
    Volume(eTRIGGER_STATE::DirectionChangeDisable, 306.0f, 307.0f, lineX);
    signal1 = Signal(320.0f, 360.0f, 8.0f);
    signal2 = Signal(395.0f, 405.0f, 5.0f);
    // The lorry: 7 m long, driving across the line at 4 m/s once the train is at 407.
    lorry = Make("Lorry");
    lorry->tag = "Obstacle";
    lorry->transform().SetPosition({lineX - 12.0f, 1.5f, kLorryZ});
    lorry->AddComponent<BoxCollider>(glm::vec3(2.5f, 3.0f, 7.0f));
    auto* drive = lorry->AddComponent<WaypointPathFollower>();
    drive->mf_Speed = 4.0f;
    GameObject* roadEnd = Make("RoadEnd");
    roadEnd->transform().SetPosition({lineX + 14.0f, 1.5f, kLorryZ});
    drive->_WayPoints = {&roadEnd->transform()};
    Volume(eTRIGGER_STATE::AICarStart, 407.0f, 408.0f, lineX)->gameObject().AddComponent<TrainAIEnableOnTrigger>()->_CarsAIScript = {drive};
    Volume(eTRIGGER_STATE::SpeedLimiter, 440.0f, 442.0f, lineX)->SpeedLimit = 15;
    Volume(eTRIGGER_STATE::LeftTrainStationTrigger, 460.0f, 461.0f, lineX);
    zone = Volume(eTRIGGER_STATE::StationStop, 480.0f, 520.0f, lineX)->GetComponent<BoxCollider>();
    manager->_StationTrigger = {zone};
    GameObject* blocker = Make("RoadBlocker");
    blocker->tag = "Obstacle";
    blocker->transform().SetPosition({lineX, 2.5f, 555.0f});
    blocker->AddComponent<BoxCollider>(glm::vec3(4.0f, 4.0f, 1.0f));
    manager->_StationRoadBlocker = {blocker};

    if (withAutopilot) autopilot_ = std::make_unique<autopilot::Autopilot>();
    Frame();
    StartDriving();
  }
  TrainSignalController* Signal(float approachZ, float exitZ, float redSeconds) {
    TriggerPropertiesForTrain* approach = Volume(eTRIGGER_STATE::TrainSignalAlert, approachZ, approachZ + 1.0f, lineX);
    auto* s = approach->gameObject().AddComponent<TrainSignalController>();
    s->mf_TargetTime = redSeconds;
    s->_trainAlertExitCollider =
        Volume(eTRIGGER_STATE::TrainSignalAlertExit, exitZ, exitZ + 1.0f, lineX)->GetComponent<BoxCollider>();
    return s;
  }

  std::unique_ptr<autopilot::Autopilot> autopilot_;
  TrainBuilder* builder = nullptr;
  TrainMovementScript* realTrain = nullptr;
  static constexpr float kLorryZ = 432.0f;
  GameObject* track = nullptr;
  GameObject* lorry = nullptr;
  float lineX = 0.0f;  // the station line's x
  TrackChangeHandler* switchA = nullptr;
  TrackChangeHandler* switchB = nullptr;
  Collider* zone = nullptr;
  TrainSignalController* signal1 = nullptr;
  TrainSignalController* signal2 = nullptr;
};

TEST_F(AutopilotTrackTest, DrivesTheLineWithinItsLimitsTakesTheRouteToThePlatformAndWaitsAtRed) {
  BuildLine();
  autopilot::LevelWatch watch;
  int worstOver = 0;
  glm::vec3 stoppedAt(-1.0f);
  float frontWhenGreen[2] = {-1.0f, -1.0f};
  float lowestSwitch = 0.0f, highestSwitch = 0.0f;
  float frontWhileLorryOnLine = -1.0f;
  for (int i = 0; i < 200 * 50 && !watch.finished(); ++i) {
    Frame();
    watch.Observe();
    // Within its half length and the locomotive's half width of the line, the lorry is in the way.
    if (std::abs(lorry->transform().Position().x - lineX) < 3.5f + 1.5f) frontWhileLorryOnLine = std::max(frontWhileLorryOnLine, FrontZ());
    if (GlobalVariables::mGameState == eGAME_STATE::GamePlay) {
      const int over = static_cast<int>(realTrain->m_fTrainSpeed) - realTrain->m_iSpeedLimiterValue;
      worstOver = std::max(worstOver, over);
    }
    if (GlobalVariables::mGameState == eGAME_STATE::Station && stoppedAt.z < 0.0f)
      stoppedAt = {builder->vehicles()[0].body->transform().Position().x, 0.0f, FrontZ()};
    for (int s = 0; s < 2; ++s)
      if ((s ? signal2 : signal1)->mCurrentSignal == e_TRAIN_SIGNAL::Green && frontWhenGreen[s] < 0.0f) frontWhenGreen[s] = FrontZ();
    lowestSwitch = std::min(lowestSwitch, switchSlider->value());
    highestSwitch = std::max(highestSwitch, switchSlider->value());
  }
  ASSERT_TRUE(watch.finished());
  const autopilot::LevelOutcome& o = watch.outcome();
  EXPECT_EQ(o.result, autopilot::LevelResult::Complete) << o.reason;
  EXPECT_EQ(o.stations, 1);
  EXPECT_NEAR(stoppedAt.x, lineX, 1.0f) << "on the station line";
  EXPECT_GT(stoppedAt.z, 480.0f);
  EXPECT_LT(stoppedAt.z, 520.0f) << "the locomotive's front is inside the 480-520 m zone";
  EXPECT_LE(worstOver, 1) << "within the limits, a unit of inertia aside";
  EXPECT_GE(o.xp, 250) << "the horn was sounded in its zone, and no red signal cost XP";
  EXPECT_EQ(realTrain->m_iSpeedLimiterValue, 15);

  // Switch A leads to the platform: thrown, with the swipe its window takes (left, not the
  // arrow's right). Switch B's branch is a siding: left alone, its arrow still up.
  EXPECT_TRUE(Thrown(switchA));
  EXPECT_FALSE(Thrown(switchB));
  EXPECT_FALSE(switchA->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(switchB->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 1);
  EXPECT_LT(lowestSwitch, -0.1f) << "swiped left";
  EXPECT_LE(highestSwitch, 0.1f) << "never right";
  EXPECT_EQ(autopilot_->switchesChosen(), 1);
  EXPECT_EQ(autopilot_->switchesLeft(), 1);
  EXPECT_EQ(o.switchesThrown, 1);

  // Both signals were red when the train came and it waited short of each until green -- the
  // second too, though its approach lies too near it to stop in once the signal is red.
  EXPECT_EQ(o.signalsPassedAtRed, 0);
  EXPECT_GT(frontWhenGreen[0], 321.0f) << "turned red by the train";
  EXPECT_LT(frontWhenGreen[0], 360.0f) << "the train waited short of signal 1";
  EXPECT_GT(frontWhenGreen[1], 396.0f);
  EXPECT_LT(frontWhenGreen[1], 405.0f) << "the train waited short of signal 2";

  // The lorry came over the line just as the train would have: the train waited short of it.
  EXPECT_GT(frontWhileLorryOnLine, 407.0f) << "the lorry was on the line while the train was near";
  EXPECT_LT(frontWhileLorryOnLine, kLorryZ - 1.25f);
  EXPECT_TRUE(lorry->GetComponent<WaypointPathFollower>()->finished());
}

// Without the autopilot: a player who throws switch A and drives on at full power runs both red
// signals. The watch counts each as the game's own penalty message shows it.
TEST_F(AutopilotTrackTest, TheWatchCountsRedSignalsRunAndSwitchesThrown) {
  BuildLine(/*withAutopilot=*/false);
  autopilot::LevelWatch watch;
  accel->SetValue(0.5f);
  const std::string penalty = manager->signalbrokeText.Current();
  int penalties = 0;
  std::string lastMessage;
  for (int i = 0; i < 120 * 50 && !watch.finished(); ++i) {
    // The player's swipe while the window of switch A is open.
    switchSlider->SetValue(manager->mDirectionToChange == eDIRECTION_TO_CHANGE::Left ? -1.0f : 0.0f);
    Frame();
    watch.Observe();
    if (warning->text != lastMessage && warning->text == penalty) ++penalties;
    lastMessage = warning->text;
  }
  ASSERT_FALSE(penalty.empty());
  EXPECT_TRUE(Thrown(switchA));
  EXPECT_EQ(watch.outcome().switchesThrown, 1);
  EXPECT_EQ(penalties, 2);
  EXPECT_EQ(watch.outcome().signalsPassedAtRed, 2);
}

}  // namespace
