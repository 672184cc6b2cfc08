// The train on real rails: a straight from z = -200 to 600 with a speed board, a horn zone, a platform-side
// board, a station zone and (in the crash tests) an obstacle. The locomotive is the physics
// module's default one; the train only turns its wheels and tunes their drag.
#include <algorithm>

#include "TrainTestSupport.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RailLayout.h"
#include "platform/ui/Text.h"
#include "train/TrainBuilder.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {
// Counts the contacts its object takes, to show a contact happened.
class ContactCounter : public Component {
 public:
  int contacts = 0;
  void OnCollisionEnter(const Collision&) override { ++contacts; }
};
}  // namespace

class TrainOnTrackTest : public TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    gm = Manager();
    GameObject* track = Engine::Get().CreateObject("Track");
    RailLayout(&track->transform(), {0.0f, 0.0f, -200.0f}, 0.0f).Straight(800.0f);
    builder = TrainBuilder::Create(DefaultTrainTemplate(0), {0.0f, 0.0f, 10.0f});
    const TrainBuilder::Vehicle& engine = builder->vehicles()[0];
    handler = engine.body->AddComponent<TrainCollisionHandler>();
    handler->IsEngine = true;
    for (Rigidbody* w : builder->wheels(0)) w->gameObject().AddComponent<TrainWheelsScript>();
    train = builder->gameObject().AddComponent<TrainMovementScript>();
    train->_EngineRigidBody = engine.rigidbody;
    train->_WheelRigidBodys = builder->wheels(0);
    train->_iConstantForMoveVelocity = 2000;
    train->_fMaxSpeedOfTrain = 60.0f;
    train->_scrEngineColliderScript = handler;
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
  static GameObject* Obstacle(float z) {
    GameObject* g = Engine::Get().CreateObject("Cow");
    g->tag = "Obstacle";
    g->transform().SetPosition({0.0f, 2.5f, z});
    g->AddComponent<BoxCollider>(glm::vec3(2.0f, 2.0f, 1.0f));
    return g;
  }
  float FrontZ() const { return builder->vehicles()[0].body->transform().Position().z; }
  // Frames until `done` or `seconds` have passed; whether `done` came true.
  template <class F>
  bool RunUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  void PressBrake() {  // as the brake button does
    gm->f_DiffInSpeed = -1.0f;
    gm->mb_IsBreak = true;
  }

  GamePlayManager* gm = nullptr;
  TrainBuilder* builder = nullptr;
  TrainMovementScript* train = nullptr;
  TrainCollisionHandler* handler = nullptr;
};

TEST_F(TrainOnTrackTest, DrivesThroughEachVolumeOnceAndStopsInTheStation) {
  auto* board = Volume(eTRIGGER_STATE::SpeedLimiter, 39.0f, 41.0f);
  board->SpeedLimit = 50;
  auto* horn = Volume(eTRIGGER_STATE::Horn, 60.0f, 80.0f);
  Volume(eTRIGGER_STATE::RightTrainStationTrigger, 99.0f, 101.0f);
  auto* station = Volume(eTRIGGER_STATE::StationStop, 140.0f, 200.0f);
  GamePlayManager::mi_XPPoint = 1000;
  gm->f_DiffInSpeed = 1.0f;

  // The drive command builds up slowly: standing after half a second, then ever faster.
  Frames(25);
  EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
  EXPECT_EQ(train->m_iSpeedLimiterValue, 10);
  float last = 0.0f;
  for (int second = 2; second <= 3; ++second) {
    Frames(50);
    EXPECT_GT(train->m_fTrainSpeed, last) << second;
    last = train->m_fTrainSpeed;
  }
  ASSERT_TRUE(RunUntil([&] { return FrontZ() > 70.0f; }, 10.0f));
  EXPECT_EQ(train->m_iSpeedLimiterValue, 50);
  EXPECT_TRUE(gm->mb_HornEnabled);
  float top = 0.0f;
  ASSERT_TRUE(RunUntil([&] { top = std::max(top, train->m_fTrainSpeed); return FrontZ() > 120.0f; }, 10.0f));
  // No torque is added at the top speed, so the train stays about there.
  EXPECT_GT(top, 50.0f);
  EXPECT_LT(top, 70.0f);
  EXPECT_FALSE(horn->gameObject().activeSelf());
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 900);  // one missed horn
  EXPECT_FALSE(gm->mb_IsStationLeftSide);
  EXPECT_FALSE(handler->mb_IsStationTriggered);

  PressBrake();
  float previous = train->m_fTrainSpeed;
  bool slowing = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (train->m_fTrainSpeed > previous) slowing = false;
        previous = train->m_fTrainSpeed;
        return GlobalVariables::mGameState == eGAME_STATE::Station;
      },
      20.0f));
  EXPECT_TRUE(slowing);
  EXPECT_GT(FrontZ(), 140.0f);
  EXPECT_LT(FrontZ(), 200.0f);
  EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
  EXPECT_FALSE(station->GetComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(handler->mb_IsStationTriggered);
  EXPECT_EQ(gm->iCameraCurrentView, 2);

  // At the station the wheels' drag holds the train, brake or not.
  gm->mb_IsBreak = false;
  const float stoppedAt = FrontZ();
  Frames(100);
  EXPECT_LT(std::abs(FrontZ() - stoppedAt), 0.5f);
  EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
}

TEST_F(TrainOnTrackTest, StationZoneLeftAtSpeedIsSpent) {
  auto* station = Volume(eTRIGGER_STATE::StationStop, 60.0f, 70.0f);
  gm->f_DiffInSpeed = 1.0f;
  ASSERT_TRUE(RunUntil([&] { return FrontZ() > 100.0f; }, 20.0f));
  EXPECT_FALSE(station->GetComponent<BoxCollider>()->enabled());
  PressBrake();
  RunUntil([&] { return false; }, 8.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(TrainOnTrackTest, HittingTheObstacleInGamePlayIsACrash) {
  GameObject* cow = Obstacle(100.0f);
  gm->f_DiffInSpeed = 1.0f;
  ASSERT_TRUE(RunUntil([&] { return GlobalVariables::mGameState == eGAME_STATE::LevelFailed; }, 20.0f));
  EXPECT_TRUE(gm->mb_isCrashed);
  ASSERT_NE(cow->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(cow->GetComponent<Rigidbody>()->mass, 500.0f);
  GameObject* view = nullptr;
  for (Transform* c : handler->transform().Children())
    if (c->gameObject().name == "LevelFailedCameraView") view = &c->gameObject();
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->transform().Position().z, 99.5f, 1.0f);
}

TEST_F(TrainOnTrackTest, CoastingIntoTheObstacleOutsideGamePlayIsNoCrash) {
  GameObject* cow = Obstacle(100.0f);
  auto* counter = cow->AddComponent<ContactCounter>();
  gm->f_DiffInSpeed = 1.0f;
  ASSERT_TRUE(RunUntil([&] { return FrontZ() > 60.0f; }, 20.0f));
  GlobalVariables::mGameState = eGAME_STATE::Pause;  // no drive, no brake drag: it rolls on
  RunUntil([&] { return false; }, 5.0f);
  EXPECT_GT(counter->contacts, 0);  // it did run into the obstacle
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_FALSE(gm->mb_isCrashed);
  EXPECT_EQ(cow->GetComponent<Rigidbody>(), nullptr);
}

namespace {
// The speed readout's part of the frame (it runs before the train's late update).
class SpeedReadout : public Component {
 public:
  GamePlayManager* gm = nullptr;
  void Update() override { gm->UpdatedSpeed(); }
};
}  // namespace

TEST_F(TrainOnTrackTest, ReversingBrakesToAStandstillThenBacksSlowly) {
  gm->_gSpeed = Engine::Get().CreateObject("SpeedText")->AddComponent<Text>();
  Engine::Get().CreateObject("Readout")->AddComponent<SpeedReadout>()->gm = gm;
  gm->f_DiffInSpeed = 1.0f;
  ASSERT_TRUE(RunUntil([&] { return train->m_fTrainSpeed >= 20.0f; }, 20.0f));
  // The reverse button, pressed and released: direction -1 and the accelerator at 3.
  LevelEnabler::TrainDirection = -1;
  LevelEnabler::ReverseDone = false;
  gm->f_DiffInSpeed = 3.0f;
  Rigidbody* body = builder->vehicles()[0].rigidbody;
  bool rateWhileRolling = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!LevelEnabler::ReverseDone && train->m_fTrainSpeed > 1.0f && train->dragSpeed != 5.0f) rateWhileRolling = false;
        return LevelEnabler::ReverseDone;
      },
      5.0f));
  EXPECT_TRUE(rateWhileRolling);
  EXPECT_EQ(gm->_gSpeed->text, "R0");
  ASSERT_TRUE(RunUntil([&] { return body->velocity().z < -1.0f; }, 3.0f));  // backing now
  EXPECT_FLOAT_EQ(train->dragSpeed, 10.0f);
  float top = 0.0f;
  RunUntil([&] { top = std::max(top, train->m_fTrainSpeed); return false; }, 3.0f);
  EXPECT_LT(top, 12.0f);  // no torque from speed 5 on: the train coasts back slowly
  EXPECT_LT(body->velocity().z, 0.0f);
  EXPECT_EQ(gm->_gSpeed->text.substr(0, 1), "R");
}

TEST_F(TrainOnTrackTest, HeldBrakeKeepsAStandingTrainWhereItIs) {
  // Forwards after braking from speed, and in reverse after backing: once the train stands, a brake
  // held for a minute must not push it anywhere.
  struct Case {
    int direction;
    float accelerator;
  };
  for (const Case& c : {Case{1, 1.0f}, Case{-1, 3.0f}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    TearDown();
    SetUp();
    LevelEnabler::TrainDirection = c.direction;
    LevelEnabler::ReverseDone = c.direction == -1;
    gm->f_DiffInSpeed = c.accelerator;
    Rigidbody* body = builder->vehicles()[0].rigidbody;
    ASSERT_TRUE(RunUntil([&] { return std::abs(body->velocity().z) > 3.0f; }, 20.0f));
    PressBrake();
    ASSERT_TRUE(RunUntil([&] { return std::abs(body->velocity().z) < 0.01f; }, 20.0f));
    const float stoppedAt = FrontZ();
    RunUntil([] { return false; }, 60.0f);
    EXPECT_NEAR(FrontZ(), stoppedAt, 0.1f);
    EXPECT_EQ(train->m_fTrainSpeed, 0.0f);
  }
}

TEST_F(TrainOnTrackTest, PowerActsAgainSoonAfterABrakeTap) {
  // A one-second tap at speed 40 and the lever pushed back up: the train must pick up speed again
  // within two seconds, not go on slowing while the drive command climbs back from the brake.
  gm->f_DiffInSpeed = 1.0f;
  ASSERT_TRUE(RunUntil([&] { return train->m_fTrainSpeed >= 40.0f; }, 60.0f));
  PressBrake();
  Frames(50);
  gm->mb_IsBreak = false;
  gm->f_DiffInSpeed = 1.0f;
  const float released = train->m_fTrainSpeed;
  EXPECT_LT(released, 40.0f) << "the tap braked";
  EXPECT_TRUE(RunUntil([&] { return train->m_fTrainSpeed > released; }, 2.0f));
}

TEST_F(TrainOnTrackTest, FullPowerStartIsTheSameAtAnyFrameRate) {
  // The locomotive's speed every half second of a full-power start, up to the top speed, at a
  // given frame rate.
  auto curve = [&](int framesPerSecond) {
    TearDown();
    SetUp();
    gm->f_DiffInSpeed = 1.0f;
    Rigidbody* body = builder->vehicles()[0].rigidbody;
    std::vector<float> speeds;
    for (int half = 1; half <= 12; ++half) {
      for (int i = 0; i < framesPerSecond / 2; ++i) Engine::Get().Frame(1.0f / static_cast<float>(framesPerSecond));
      speeds.push_back(body->velocity().z);
    }
    return speeds;
  };
  const std::vector<float> reference = curve(60);
  ASSERT_GT(reference.back(), 10.0f) << "the train got going";
  for (int fps : {20, 144}) {
    const std::vector<float> speeds = curve(fps);
    for (std::size_t s = 0; s < speeds.size(); ++s) {
      SCOPED_TRACE(testing::Message() << fps << " frames a second, at " << 0.5f * static_cast<float>(s + 1) << " s");
      EXPECT_NEAR(speeds[s], reference[s], 0.02f * reference[s] + 0.05f);
    }
  }
}

TEST_F(TrainOnTrackTest, SameDriveTwiceEndsInTheSameState) {
  // Drive, brake and stop; then the same again in a fresh scene. Every body must end bit for bit
  // where it did the first time.
  auto drive = [&] {
    Volume(eTRIGGER_STATE::StationStop, 60.0f, 120.0f);
    gm->f_DiffInSpeed = 1.0f;
    RunUntil([&] { return FrontZ() > 50.0f; }, 20.0f);
    PressBrake();
    RunUntil([&] { return GlobalVariables::mGameState == eGAME_STATE::Station; }, 20.0f);
    Frames(10);
    return std::make_pair(Physics::StateHash(), Time::frameCount);
  };
  const auto first = drive();
  TearDown();
  SetUp();
  const auto second = drive();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}
