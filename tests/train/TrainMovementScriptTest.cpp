/*
 * Drives a train through its script components one frame at a time and checks speed, drive and
 * brake torque, body constraints, the station stop, the doors, the wheel meshes and wheel drag. A
 * test writes its inputs by hand (the game state, the manager's accelerator and brake fields,
 * wheel velocities), runs Frames, then reads the fields the scripts wrote. Game state, travel
 * direction and ReverseDone live outside the train object, so they must be set before the frame
 * that should see them. Doors and lights are attached before the first frame, because start-up
 * acts on them. Torque from one frame turns a wheel in the next, so torque checks need a further
 * frame.
 */
#include <cmath>

#include "TrainTestSupport.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "train/DoorMarkers.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"

class TrainMovementTest : public TrainTest {
 protected:
  // How much one more frame spins the wheel up about its x axis: the torque of the last late update.
  static float SpinGain(Rigidbody* wheel) {
    // Measuring costs a frame: the scripts run again during it, so two calls in a row look at
    // successive frames, not at the same one.
    const float before = wheel->angularVelocity().x;
    Frames(1);
    return wheel->angularVelocity().x - before;
  }
};

// The closing check squares 1e20, which lies beyond the float range of about 3.4e38. Converting
// the resulting infinity to int is undefined in C++, so the value has to be limited before the
// conversion; the check asks for a large positive number and leaves the exact limit open.
TEST_F(TrainMovementTest, SpeedIsTheTruncatedSquaredVelocityOverFive) {
  struct Case {
    glm::vec3 velocity;
    int speed;
  };
  // The squared length is divided by 5 and the fraction dropped, not rounded: 4.84 / 5 = 0.968
  // gives 0, 9 / 5 = 1.8 gives 1, 250 / 5 gives 50 and 400 / 5 gives 80.
  const Case cases[] = {
      {{2.2f, 0.0f, 0.0f}, 0},    // 4.84
      {{3.0f, 0.0f, 0.0f}, 1},    // 9
      {{1.0f, 2.0f, 2.0f}, 1},    // 9, on three axes
      {{15.0f, 5.0f, 0.0f}, 50},  // 250
      {{0.0f, 0.0f, -20.0f}, 80},  // backwards counts the same
  };
  for (const Case& c : cases) EXPECT_EQ(TrainMovementScript::MeasureSpeed(c.velocity), c.speed) << c.velocity.x;
  // A wheel spinning wildly after a crash saturates instead of overflowing.
  EXPECT_GT(TrainMovementScript::MeasureSpeed({1e20f, 0.0f, 0.0f}), 100000);
}

TEST_F(TrainMovementTest, StartSwitchesLightsOffAndAnnouncesLimitTen) {
  Manager();
  LooseTrain t = MakeLooseTrain();
  GameObject* lamp = Engine::Get().CreateObject("HeadLight", &t.train->transform());
  auto* light = lamp->AddComponent<Light>();
  // The list must be filled before the first frame, since that frame is what switches the lamp
  // off.
  t.train->_TrainLights = {light};
  EXPECT_EQ(TrainMovementScript::Instance.get(), t.train);
  // The limiter reads 25 until the first frame has run and 10 afterwards, so code that looks at it
  // straight after creation sees a different limit.
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 25);
  Frames(1);
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 10);
  EXPECT_FALSE(light->enabled());
  t.train->SetLights(true);
  EXPECT_TRUE(light->enabled());
}

TEST_F(TrainMovementTest, SpeedIsMeasuredInEveryStateButInitialDelay) {
  LooseTrain t = MakeLooseTrain();
  t.wheels[0]->SetVelocity({10.0f, 0.0f, 0.0f});  // speed 20
  for (eGAME_STATE s : {eGAME_STATE::Pause, eGAME_STATE::Station, eGAME_STATE::LevelComplete, eGAME_STATE::GamePlay}) {
    GlobalVariables::mGameState = s;
    // A squared length cannot be negative, so -1 marks the field as not yet written. Reading 20
    // afterwards proves that this very frame measured the speed, not an earlier pass of the loop.
    t.train->m_fTrainSpeed = -1.0f;
    Frames(1);
    EXPECT_EQ(t.train->m_fTrainSpeed, 20.0f) << static_cast<int>(s);
  }
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  t.train->m_fTrainSpeed = -1.0f;
  // A non-zero command is planted so that the zero below shows InitialDelay clearing it, while the
  // speed next to it stays at its marker.
  t.train->_fTrainMoveVelocity = 7.0f;
  Frames(1);
  EXPECT_EQ(t.train->m_fTrainSpeed, -1.0f);
  EXPECT_EQ(t.train->_fTrainMoveVelocity, 0.0f);
}

TEST_F(TrainMovementTest, DriveCommandTakesOneInterpolationStepPerWheel) {
  GamePlayManager* gm = Manager();
  gm->f_DiffInSpeed = 1.0f;
  LooseTrain t = MakeLooseTrain(2, 1000, 60.0f);
  Frames(1);
  // Speed 0 (< 5): rate 0.009 per second, 0.02 s frames, two wheels.
  const float step = 0.009f * 0.02f;
  // The command is shared by the wheels and moves towards the full torque once per wheel within a
  // frame. With step 0.00018 the first wheel brings it to 0.18 and the second adds 999.82 *
  // 0.00018, giving 0.3599676. A single double-sized step would give 0.36, which the tolerance of
  // 1e-5 still tells apart.
  const float first = 1000.0f * step;
  const float second = first + (1000.0f - first) * step;
  EXPECT_NEAR(t.train->_fTrainMoveVelocity, second, 1e-5f);
  EXPECT_FLOAT_EQ(t.train->fTrainMaximumTorque, 1000.0f);
  EXPECT_FLOAT_EQ(t.train->currentMaxSpeed, 60.0f);
  EXPECT_FLOAT_EQ(t.train->dragSpeed, 0.009f);
  // The torque turns the wheels forwards about their own x axis.
  Frames(1);
  EXPECT_GT(t.wheels[0]->angularVelocity().x, 0.0f);
  EXPECT_GT(t.wheels[1]->angularVelocity().x, 0.0f);
}

TEST_F(TrainMovementTest, ForwardRateFollowsTheSpeedBands) {
  GamePlayManager* gm = Manager();
  gm->f_DiffInSpeed = 1.0f;
  LooseTrain t = MakeLooseTrain(1, 1000, 200.0f);
  struct Case {
    glm::vec3 velocity;
    float speed;
    float rate;
  };
  // The rows sit on both sides of the band edges: 20.25 / 5 truncates to 4 and keeps the first
  // rate, 25 / 5 is exactly 5 and takes the second, 200 / 5 = 40 still belongs to the second, and
  // 205.29 / 5 truncates to 41 and takes the third.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, 0.0f, 0.009f},    {{4.5f, 0.0f, 0.0f}, 4.0f, 0.009f},
      {{5.0f, 0.0f, 0.0f}, 5.0f, 0.001f},    {{10.0f, 10.0f, 0.0f}, 40.0f, 0.001f},
      {{10.0f, 10.0f, 2.3f}, 41.0f, 0.0001f},
  };
  for (const Case& c : cases) {
    // The velocity is set afresh for each row, and one frame is enough because the rate is chosen
    // from the speed measured in that same frame.
    t.wheels[0]->SetVelocity(c.velocity);
    Frames(1);
    EXPECT_EQ(t.train->m_fTrainSpeed, c.speed);
    EXPECT_FLOAT_EQ(t.train->dragSpeed, c.rate) << c.speed;
  }
}

TEST_F(TrainMovementTest, NoDriveTorqueAtOrAboveTheAcceleratorsShareOfTopSpeed) {
  GamePlayManager* gm = Manager();
  LooseTrain t = MakeLooseTrain(1, 1000, 60.0f);
  // Accelerator 0: currentMaxSpeed 0, nothing added, the wheel keeps still.
  Frames(3);
  EXPECT_EQ(t.train->currentMaxSpeed, 0.0f);
  EXPECT_EQ(t.wheels[0]->angularVelocity().x, 0.0f);
  // Half the accelerator: 30. At speed 30 (velocity length sqrt(150)) no torque either.
  gm->f_DiffInSpeed = 0.5f;
  // The extra 0.001 keeps float rounding from landing just under 150, which would truncate to 29
  // and let the drive add torque below the limit of 30.
  t.wheels[0]->SetVelocity({std::sqrt(150.0f) + 0.001f, 0.0f, 0.0f});
  Frames(3);
  EXPECT_EQ(t.train->m_fTrainSpeed, 30.0f);
  EXPECT_FLOAT_EQ(t.train->currentMaxSpeed, 30.0f);
  EXPECT_EQ(t.wheels[0]->angularVelocity().x, 0.0f);
  EXPECT_GT(t.train->_fTrainMoveVelocity, 0.0f);  // the command still builds up
  // An accelerator beyond 1 is held to the top speed.
  gm->f_DiffInSpeed = 3.0f;
  // The two results are limited differently: the speed share stops at the top speed of 60, while
  // the torque keeps scaling with the accelerator, 1000 * 3 = 3000.
  Frames(1);
  EXPECT_FLOAT_EQ(t.train->currentMaxSpeed, 60.0f);
  EXPECT_FLOAT_EQ(t.train->fTrainMaximumTorque, 3000.0f);
}

TEST_F(TrainMovementTest, BrakeOpposesTheWheelsTurnAndLetsGoOfAStandingWheel) {
  // Whichever way the wheel turns and whichever the direction of travel, the brake works against
  // the turn; a wheel at rest gets no torque at all. The drive command waits at neutral.
  struct Case {
    int direction;
    float spin;  // rad/s about the wheel's x axis
    int expectedSign;
  };
  for (const Case& c : {Case{1, 20.0f, -1}, Case{1, -20.0f, 1}, Case{-1, -20.0f, 1}, Case{-1, 20.0f, -1},
                        Case{1, 0.0f, 0}, Case{-1, 0.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", spin " << c.spin);
    // The test framework has already called SetUp once and will call TearDown once at the end.
    // Tearing down first and setting up second keeps the calls paired and gives each row a fresh
    // world, so no spin or direction carries over.
    TearDown();
    SetUp();
    GamePlayManager* gm = Manager();
    gm->f_DiffInSpeed = 1.0f;
    gm->mb_IsBreak = true;
    LevelEnabler::TrainDirection = c.direction;
    LooseTrain t = MakeLooseTrain(2);
    for (Rigidbody* w : t.wheels) w->SetAngularVelocity({c.spin, 0.0f, 0.0f});
    // The planted 7 has to be cleared by the braking frame; starting from zero would prove
    // nothing.
    t.train->_fTrainMoveVelocity = 7.0f;
    Frames(1);
    EXPECT_TRUE(t.train->ISBreak);
    EXPECT_EQ(t.train->_fTrainMoveVelocity, 0.0f) << "braking leaves the drive command neutral";
    for (Rigidbody* w : t.wheels) {
      const float gain = SpinGain(w);
      // At rest the match must be exact, since even a tiny torque would set the wheel turning.
      // Otherwise multiplying by the expected sign folds both directions into one test: a gain of
      // -3 with sign -1 becomes 3 and passes.
      if (c.expectedSign == 0) EXPECT_EQ(gain, 0.0f);
      else EXPECT_GT(gain * static_cast<float>(c.expectedSign), 0.0f);
    }
  }
}

TEST_F(TrainMovementTest, ReverseRatesAndTheSpeedCapAfterStandingStill) {
  GamePlayManager* gm = Manager();
  gm->f_DiffInSpeed = 1.0f;
  LevelEnabler::TrainDirection = -1;
  LooseTrain t = MakeLooseTrain(1, 1000, 60.0f);
  // Still rolling forwards at speed 20 after the switch: rate 5, torque against the motion.
  t.wheels[0]->SetVelocity({10.0f, 0.0f, 0.0f});
  // Two frames are needed: the first chooses the rate and adds the torque, the second lets physics
  // turn the wheel with it. The torque limit is 500 here, half of the 1000 given to the train,
  // although the accelerator is full.
  Frames(2);
  EXPECT_FLOAT_EQ(t.train->dragSpeed, 5.0f);
  EXPECT_FLOAT_EQ(t.train->fTrainMaximumTorque, 500.0f);
  EXPECT_LT(t.wheels[0]->angularVelocity().x, 0.0f);
  // Standing (speed 0) before ReverseDone: the previous rate stays.
  t.wheels[0]->SetVelocity({0.0f, 0.0f, 0.0f});
  t.wheels[0]->SetAngularVelocity({0.0f, 0.0f, 0.0f});
  // 0.25 matches none of the rates checked in these tests, so finding it unchanged shows that no
  // band was applied.
  t.train->dragSpeed = 0.25f;
  Frames(1);
  EXPECT_FLOAT_EQ(t.train->dragSpeed, 0.25f);
  // After standing still: rate 10, and no torque once the speed reaches 5. (A torque added in one
  // frame's late update acts in the next frame's physics step, hence the frame before each look.)
  LevelEnabler::ReverseDone = true;
  t.wheels[0]->SetVelocity({-5.0f, 0.0f, 0.0f});  // speed 5
  // This frame also uses up torque left over from the previous late update. Without it SpinGain
  // would count that torque and not come out as zero.
  Frames(1);
  EXPECT_FLOAT_EQ(t.train->dragSpeed, 10.0f);
  EXPECT_EQ(SpinGain(t.wheels[0]), 0.0f);
  t.wheels[0]->SetVelocity({-4.5f, 0.0f, 0.0f});  // speed 4
  Frames(1);
  EXPECT_LT(SpinGain(t.wheels[0]), 0.0f);
}

TEST_F(TrainMovementTest, NoDriveOutsideGamePlayButTheCommandIsKept) {
  GamePlayManager* gm = Manager();
  gm->f_DiffInSpeed = 1.0f;
  LooseTrain t = MakeLooseTrain(1);
  Frames(5);
  const float command = t.train->_fTrainMoveVelocity;
  // Keeping a command of zero would be indistinguishable from clearing it, so the test stops here
  // if nothing has built up.
  ASSERT_GT(command, 0.0f);
  for (eGAME_STATE s : {eGAME_STATE::Pause, eGAME_STATE::Station, eGAME_STATE::Instruction}) {
    GlobalVariables::mGameState = s;
    // Physics spends the last torque added under the previous state here, so that SpinGain sees
    // just what the new state adds.
    Frames(1);
    EXPECT_EQ(SpinGain(t.wheels[0]), 0.0f);
    EXPECT_EQ(t.train->_fTrainMoveVelocity, command);
  }
}

TEST_F(TrainMovementTest, BodyConstraintsFollowTheGameState) {
  Manager();
  LooseTrain t = MakeLooseTrain();
  struct Case {
    eGAME_STATE state;
    bool kinematic;
    RigidbodyConstraints constraints;
  };
  // The order of the rows is part of the test. A state that changes nothing must show what the row
  // before it left: Crash repeats GamePlay's values and Share repeats Station's. Moving such a row
  // changes what it should expect.
  const Case cases[] = {
      {eGAME_STATE::InitialDelay, true, RigidbodyConstraints::None},
      {eGAME_STATE::GamePlay, false, RigidbodyConstraints::FreezePositionY},
      {eGAME_STATE::Crash, false, RigidbodyConstraints::FreezePositionY},  // changes nothing
      {eGAME_STATE::Station, true, RigidbodyConstraints::None},
      {eGAME_STATE::Share, true, RigidbodyConstraints::None},              // changes nothing
      {eGAME_STATE::Pause, false, RigidbodyConstraints::FreezePositionY},
      {eGAME_STATE::Rate, true, RigidbodyConstraints::None},
      {eGAME_STATE::Instruction, false, RigidbodyConstraints::FreezePositionY},
      {eGAME_STATE::ExitPopUp, true, RigidbodyConstraints::None},
  };
  t.train->ISKinematic = true;  // as if released before
  for (const Case& c : cases) {
    GlobalVariables::mGameState = c.state;
    Frames(1);
    EXPECT_EQ(t.train->ISKinematic, c.kinematic) << static_cast<int>(c.state);
    EXPECT_EQ(t.body->constraints, c.constraints) << static_cast<int>(c.state);
  }
}

TEST_F(TrainMovementTest, CrashReleasesTheListedBodies) {
  LooseTrain t = MakeLooseTrain();
  Rigidbody* car = FloatingBody("Car", {0.0f, 300.0f, 0.0f});
  car->constraints = RigidbodyConstraints::FreezeAll;
  // The null entry checks that an empty slot in the list is skipped rather than dereferenced.
  t.train->_rigidBodiesToRemoveConsrtrain = {car, nullptr};
  t.train->OnCollisionDisableLimits();
  EXPECT_EQ(car->constraints, RigidbodyConstraints::None);
}

class TrainStationStopTest : public TrainTest {};

TEST_F(TrainStationStopTest, FiresOnlyOnceTheProbeWheelIsSlowEnough) {
  GamePlayManager* gm = Manager();
  LooseTrain t = MakeLooseTrain(1);
  GameObject* zone = Engine::Get().CreateObject("StationZone");
  zone->transform().SetPosition({500.0f, 0.0f, 0.0f});
  auto* box = zone->AddComponent<BoxCollider>(glm::vec3(4.0f, 4.0f, 20.0f));
  box->isTrigger = true;
  t.handler->_cCollider = box;
  // The flag is set directly instead of driving into the box, so the test covers the stop
  // condition and not the trigger event.
  t.handler->mb_IsStationTriggered = true;
  // Speed 0 but moving at 1.5: no stop.
  t.wheels[0]->SetVelocity({1.5f, 0.0f, 0.0f});
  Frames(3);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_TRUE(t.handler->mb_IsStationTriggered);
  // 1.0: the stop fires, once, and the zone is switched off.
  t.wheels[0]->SetVelocity({1.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_FALSE(t.handler->mb_IsStationTriggered);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(gm->cameraOldTag, 0);
  EXPECT_EQ(gm->iCameraCurrentView, 2);  // the station view
}

TEST_F(TrainStationStopTest, NeedsTheZoneFlagAndGamePlay) {
  Manager();
  LooseTrain t = MakeLooseTrain(1);
  Frames(2);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);  // standing, but in no zone
  t.handler->mb_IsStationTriggered = true;
  // The flag is now up and the train stands still, which leaves the state as the one condition not
  // met. The flag must survive, so that the stop is still pending.
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  Frames(2);
  EXPECT_TRUE(t.handler->mb_IsStationTriggered);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
}

class TrainDoorsTest : public TrainTest {
 protected:
  // The leaves' closed local positions are kept in the order LF, LB, RF, RB. Positions and the
  // offset tables use the same order, because the checks pair them by index.
  struct Compartment {
    Doors doors;
    std::vector<glm::vec3> rest;
  };
  static Compartment MakeCompartment(Transform* car) {
    Compartment c;
    GameObject** leaves[] = {&c.doors._DoorLF, &c.doors._DoorLB, &c.doors._DoorRF, &c.doors._DoorRB};
    const glm::vec3 at[] = {{-1.0f, 1.0f, 2.0f}, {-1.0f, 1.0f, -2.0f}, {1.0f, 1.0f, 2.0f}, {1.0f, 1.0f, -2.0f}};
    for (int i = 0; i < 4; ++i) {
      *leaves[i] = Engine::Get().CreateObject("Door" + std::to_string(i), car);
      (*leaves[i])->transform().SetLocalPosition(at[i]);
      c.rest.push_back(at[i]);
    }
    return c;
  }
  static std::vector<glm::vec3> Positions(const Doors& d) {
    return {d._DoorLF->transform().LocalPosition(), d._DoorLB->transform().LocalPosition(),
            d._DoorRF->transform().LocalPosition(), d._DoorRB->transform().LocalPosition()};
  }
};

TEST_F(TrainDoorsTest, OnlyThePlatformSideOpensAndCloseUndoesIt) {
  GamePlayManager* gm = Manager();
  LooseTrain t = MakeLooseTrain();
  GameObject* car = Engine::Get().CreateObject("Car", &t.train->transform());
  car->transform().SetPosition({0.0f, 50.0f, 0.0f});
  // With the car turned by 90 degrees, an offset applied in world space would swap the x and z
  // shares, and the comparison with local positions would fail.
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // local offsets, not world ones
  Compartment a = MakeCompartment(&car->transform());
  Compartment b = MakeCompartment(&car->transform());
  t.train->_CompartmentDoors = {a.doors, b.doors};
  t.train->_fDoorOpenXVal = 0.3f;
  t.train->_fDoorOpenZVal = 1.2f;
  const float X = 0.3f, Z = 1.2f;

  struct Case {
    bool left;
    glm::vec3 offsets[4];
  };
  // X moves a leaf outwards and Z slides the front and back leaves apart. A moving leaf travels
  // sqrt(0.09 + 1.44), about 1.24, which is the full length the halfway check compares with.
  const Case cases[] = {
      {true, {{-X, 0, Z}, {-X, 0, -Z}, {0, 0, 0}, {0, 0, 0}}},
      {false, {{0, 0, 0}, {0, 0, 0}, {X, 0, Z}, {X, 0, -Z}}},
  };
  GlobalVariables::mGameState = eGAME_STATE::Station;
  Frames(30);  // the opening doors of Start (left side) have finished
  t.train->CloseDoor();
  Frames(30);
  for (const Case& c : cases) {
    gm->mb_IsStationLeftSide = c.left;
    t.train->OpenDoor();
    Frames(12);  // about half of the 0.5 s: the platform side is on its way, the other side still
    for (const Compartment* comp : {&a, &b}) {
      const auto p = Positions(comp->doors);
      for (int i = 0; i < 4; ++i) {
        const glm::vec3 rest = comp->rest[static_cast<std::size_t>(i)];
        const float moved = glm::distance(p[static_cast<std::size_t>(i)], rest);
        const float full = glm::length(c.offsets[i]);
        if (full == 0.0f) {
          EXPECT_LT(moved, 1e-5f) << c.left << " leaf " << i;
        } else {
          EXPECT_GT(moved, 0.3f * full) << c.left << " leaf " << i;
          EXPECT_LT(moved, 0.7f * full) << c.left << " leaf " << i;
        }
      }
    }
    // Together with the 12 frames before, this makes 32 frames of 0.02 s, or 0.64 s, which is past
    // the 0.5 s the movement takes.
    Frames(20);
    for (const Compartment* comp : {&a, &b}) {
      const auto p = Positions(comp->doors);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(p[static_cast<std::size_t>(i)], comp->rest[static_cast<std::size_t>(i)] + c.offsets[i]), 0.0f, 1e-4f);
    }
    // Closing happens while the side flag still has the value used for opening, because CloseDoor
    // acts on whichever side the flag names at the moment of the call.
    t.train->CloseDoor();
    Frames(30);
    for (const Compartment* comp : {&a, &b}) {
      const auto p = Positions(comp->doors);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(glm::distance(p[static_cast<std::size_t>(i)], comp->rest[static_cast<std::size_t>(i)]), 0.0f, 1e-4f);
    }
  }
}

TEST_F(TrainDoorsTest, StartOpensTheDoorsAndASideChangeLeavesTheOldSideOpen) {
  GamePlayManager* gm = Manager();
  LooseTrain t = MakeLooseTrain();
  Compartment a = MakeCompartment(&t.train->transform());
  t.train->_CompartmentDoors = {a.doors};
  t.train->_fDoorOpenXVal = 0.5f;
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  Frames(30);
  EXPECT_NEAR(a.doors._DoorLF->transform().LocalPosition().x, -1.5f, 1e-4f);  // left is the default side
  gm->mb_IsStationLeftSide = false;
  // CloseDoor shifts the leaves of the current side back by the opening offset from where they
  // stand; it does not return to a stored closed position. The right leaf was never opened, so it
  // goes from 1.0 to 0.5, while the left one stays at -1.5. To shut a side, close it before
  // changing the flag.
  t.train->CloseDoor();
  Frames(30);
  EXPECT_NEAR(a.doors._DoorLF->transform().LocalPosition().x, -1.5f, 1e-4f);
  EXPECT_NEAR(a.doors._DoorRF->transform().LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TrainMovementTest, WheelMeshesTakeTheWheelBodysXAngleEachStep) {
  GameObject* body = Engine::Get().CreateObject("WheelBody");
  GameObject* mesh = Engine::Get().CreateObject("WheelMesh");
  mesh->transform().SetLocalEulerAngles({0.0f, 30.0f, 10.0f});
  auto* wheels = Engine::Get().CreateObject("Wheels")->AddComponent<TrainWheels>();
  // The null second entry and the shorter mesh list together check that unmatched wheels are
  // passed over.
  wheels->_WheelColliders = {&body->transform(), nullptr};
  wheels->_Wheels = {&mesh->transform()};  // a shorter list is not read past its end
  body->transform().SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
  Frames(1);
  const glm::vec3 e = mesh->transform().LocalEulerAngles();
  EXPECT_NEAR(e.x, 40.0f, 1e-3f);
  EXPECT_NEAR(e.y, 30.0f, 1e-3f);
  EXPECT_NEAR(e.z, 10.0f, 1e-3f);
  // Past a quarter turn the mesh keeps rolling the same way (its own Euler x would fold back).
  // Past a quarter turn the mesh keeps rolling the same way (its own Euler x would fold back) and
  // keeps its own y and z.
  for (float turn : {80.0f, 120.0f, 170.0f, -150.0f, -100.0f, 10.0f}) {
    body->transform().SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(1.0f, 0.0f, 0.0f)));
    Frames(1);
    const glm::quat got = mesh->transform().LocalRotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1 instead of comparing components.
    EXPECT_NEAR(std::abs(glm::dot(got, Transform::FromEuler({turn, 30.0f, 10.0f}))), 1.0f, 1e-5f) << turn;
  }
}

TEST_F(TrainMovementTest, WheelDragFollowsStateAndBrake) {
  Rigidbody* wheel = FloatingBody("Wheel", {0.0f, 10.0f, 0.0f});
  auto* script = wheel->gameObject().AddComponent<TrainWheelsScript>();
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->drag, 0.1f);  // no level controller
  EXPECT_FLOAT_EQ(wheel->maxAngularVelocity, 50.0f);

  GamePlayManager* gm = Manager();
  for (eGAME_STATE s : {eGAME_STATE::InitialDelay, eGAME_STATE::LevelComplete, eGAME_STATE::LevelFailed, eGAME_STATE::Station}) {
    GlobalVariables::mGameState = s;
    // Clearing the drag makes each state set 50 again by itself; otherwise the value from the
    // previous pass would satisfy the check.
    wheel->drag = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(wheel->drag, 50.0f) << static_cast<int>(s);
  }
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->drag, 0.0f);
  gm->mb_IsBreak = true;
  float expected = 0.0f;
  for (int i = 0; i < 50; ++i) {
    // The drag closes a fixed share of its remaining distance to 3 in each frame, starting from
    // the 0 left by the unbraked frame. If f_DragSpeed were 1, it would go 0, 0.06, 0.1188 and so
    // on, approaching 3 without passing it.
    expected += (3.0f - expected) * 0.02f * script->f_DragSpeed;
    Frames(1);
  }
  EXPECT_NEAR(wheel->drag, expected, 1e-4f);
  EXPECT_GT(wheel->drag, 1.0f);
  EXPECT_LT(wheel->drag, 3.0f);
  GlobalVariables::mGameState = eGAME_STATE::Pause;  // a brake held through a pause still eases
  Frames(1);
  EXPECT_GT(wheel->drag, expected);
  // The state is still Pause here. Releasing the brake drops the drag to 0 within one frame,
  // whereas applying it builds up gradually.
  gm->mb_IsBreak = false;
  Frames(1);
  EXPECT_FLOAT_EQ(wheel->drag, 0.0f);
}

TEST_F(TrainMovementTest, DoorMarkersStoreTheirPositionMovedAlongWorldZ) {
  GameObject* g = Engine::Get().CreateObject("Door");
  g->transform().SetPosition({1.0f, 2.0f, 3.0f});
  auto* left = g->AddComponent<LeftDoor>();
  auto* right = g->AddComponent<RightDoor>();
  left->SetDoorVector(0.5f);
  right->SetDoorVector(0.5f);
  // The left marker subtracts the distance from z and the right one adds it, 3 - 0.5 and 3 + 0.5.
  // Halves are exact in binary, so plain equality works.
  EXPECT_EQ(left->targetValue, glm::vec3(1.0f, 2.0f, 2.5f));
  EXPECT_EQ(right->targetValue, glm::vec3(1.0f, 2.0f, 3.5f));
  // Bound by name to an animation event.
  EXPECT_TRUE(g->SendMessage("SetDoorVector", "2"));
  // The text argument arrives as the number 2, and the target is computed afresh from the object's
  // position: 3 - 2 = 1. Building on the earlier target of 2.5 would give 0.5.
  EXPECT_EQ(left->targetValue, glm::vec3(1.0f, 2.0f, 1.0f));
}
