// The signals, the switches and their arrow boards, other traffic and the scenery switches.
#include <cmath>

#include "TrainTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "train/PathEnabler.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/WaypointPathFollower.h"

// Uses the scene of TrainTest unchanged; boards and path followers have fixtures of their own
// further down.
class LineEquipmentTest : public TrainTest {};

// Builds a switch with two routes of four colliders each. Before the throw only the through route
// can be touched; afterwards the branch can, together with the last piece of the through route.
TEST_F(LineEquipmentTest, SwitchKeepsTheThroughRouteUntilThrown) {
  GameObject* sw = Engine::Get().CreateObject("Switch");
  GameObject* through = Engine::Get().CreateObject("CurrentTrack", &sw->transform());
  GameObject* branch = Engine::Get().CreateObject("NewTrack", &sw->transform());
  std::vector<Collider*> t, b;
  for (int i = 0; i < 4; ++i) {
    GameObject* piece = Engine::Get().CreateObject("T" + std::to_string(i), &through->transform());
    // The pieces lie 10 apart and 100 below the origin, the branch 5 to the side, so the two
    // routes do not coincide.
    piece->transform().SetPosition({0.0f, -100.0f, 10.0f * static_cast<float>(i)});
    t.push_back(piece->AddComponent<BoxCollider>());
    GameObject* other = Engine::Get().CreateObject("B" + std::to_string(i), &branch->transform());
    other->transform().SetPosition({5.0f, -100.0f, 10.0f * static_cast<float>(i)});
    b.push_back(other->AddComponent<BoxCollider>());
  }
  t[1]->SetEnabled(false);  // authored off: switched on at the first frame
  auto* handler = sw->AddComponent<TrackChangeHandler>();
  // Both routes must be set before the first frame, which is when the handler puts their colliders
  // into the starting state.
  handler->_CurrentTrack = &through->transform();
  handler->_NewTrack = &branch->transform();
  Frames(1);
  for (Collider* c : t) EXPECT_TRUE(c->enabled());
  for (Collider* c : b) EXPECT_FALSE(c->enabled());
  handler->OnChangeTrackClick();
  // The throw switches off pieces 0 to 2 but leaves the last one on, so the loop stops short and
  // t[3] is checked by itself.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(t[static_cast<std::size_t>(i)]->enabled());
  EXPECT_TRUE(t[3]->enabled());
  for (Collider* c : b) EXPECT_TRUE(c->enabled());
}

// Follows one signal through its whole cycle: start aspect, swing to red, red time, swing to green
// and the end of the green effect. The arm angles are the defaults: 45 for yellow, 0 for red and
// 90 for green.
TEST_F(LineEquipmentTest, SignalTurnsGreenAfterItsRedTime) {
  GameObject* g = Engine::Get().CreateObject("Signal");
  auto* signal = g->AddComponent<TrainSignalController>();
  GameObject* arm = Engine::Get().CreateObject("Arm", &g->transform());
  GameObject* red = Engine::Get().CreateObject("RedEffect");
  GameObject* green = Engine::Get().CreateObject("GreenEffect");
  GameObject* exitVolume = Engine::Get().CreateObject("AtSignal");
  exitVolume->transform().SetPosition({0.0f, -300.0f, 0.0f});
  auto* exitBox = exitVolume->AddComponent<BoxCollider>();
  signal->mg_signalIndicator = arm;
  signal->SignalEffect = {red, green};
  // The signal keeps this collider enabled while it is red and disables it on turning green, so
  // passing the volume then has no effect.
  signal->_trainAlertExitCollider = exitBox;
  signal->mCurrentSignal = e_TRAIN_SIGNAL::Yellow;
  // Two seconds are 100 frames of 0.02 s, which keeps the test short.
  signal->mf_TargetTime = 2.0f;
  Frames(1);
  // Yellow is shown by the arm alone; neither effect is on.
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 45.0f, 1e-3f);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());

  signal->SetSignaltoRed();
  EXPECT_TRUE(red->activeSelf());
  // The red effect is on at once, but the arm gets 0.6 s to finish its swing.
  Frames(30);
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 0.0f, 1e-3f);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Yellow);  // only the start aspect and Green are recorded
  Frames(70);  // 2.0 s in all: not more than the red time yet
  EXPECT_TRUE(exitBox->enabled());
  // Two frames, not one, so that rounding in the sum of 0.02 s steps cannot decide the result.
  Frames(2);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(exitBox->enabled());
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(green->activeSelf());
  Frames(30);
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 90.0f, 1e-2f);
  // With the 30 frames above this makes 5.4 s since the change, clear of the 5 s limit.
  Frames(240);  // 5 s after the change the green effect goes
  EXPECT_FALSE(green->activeSelf());
}

TEST_F(LineEquipmentTest, TrafficTrainRunsItsWaypointsInGamePlayOnly) {
  GameObject* g = Engine::Get().CreateObject("AITrain");
  auto* ai = g->AddComponent<AIWayPointMovement>();
  GameObject* a = Engine::Get().CreateObject("WP0");
  a->transform().SetPosition({0.0f, 0.0f, 0.5f});  // within the radius at the start
  GameObject* b = Engine::Get().CreateObject("WP1");
  b->transform().SetPosition({0.0f, 0.0f, 4.0f});
  // The route must hold its points in driving order, since waypointID is an index into it.
  ai->_WayPoints = {&a->transform(), &b->transform()};
  auto* start = Engine::Get().CreateObject("Start")->AddComponent<TrainAIEnableOnTrigger>();
  start->_TrainAIScript = ai;
  // The game is in play here, so standing still is due to the missing start alone.
  Frames(5);
  EXPECT_EQ(g->transform().Position(), glm::vec3(0.0f));  // not started
  start->OnTriggerToEnableAIMovement();
  Frames(1);
  // The first point counts as reached in the same frame in which the train already takes its first
  // step towards the second.
  EXPECT_EQ(ai->waypointID, 1);
  EXPECT_NEAR(g->transform().Position().z, 0.04f, 1e-5f);  // 2 units/s for 0.02 s
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  Frames(10);
  EXPECT_NEAR(g->transform().Position().z, 0.04f, 1e-5f);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  // 200 frames allow 8 units, twice what is left. The exact comparison below shows that the train
  // lands on the point and does not run past it, and the index stays at 1, inside the list.
  Frames(200);
  EXPECT_EQ(g->transform().Position(), glm::vec3(0.0f, 0.0f, 4.0f));  // stays at the last one
  EXPECT_EQ(ai->waypointID, 1);
}

// Gives each aspect an angle that differs from its default, so the arm can only get it from the
// signal's own fields. One frame is enough: the start aspect is set directly, without a swing.
TEST_F(LineEquipmentTest, SignalShowsItsStartAspectAtItsOwnAngle) {
  struct Case {
    e_TRAIN_SIGNAL aspect;
    float x;
  };
  const Case cases[] = {{e_TRAIN_SIGNAL::Red, 10.0f}, {e_TRAIN_SIGNAL::Green, 70.0f}, {e_TRAIN_SIGNAL::Yellow, 35.0f}};
  for (const Case& c : cases) {
    GameObject* g = Engine::Get().CreateObject("Signal");
    auto* signal = g->AddComponent<TrainSignalController>();
    GameObject* arm = Engine::Get().CreateObject("Arm", &g->transform());
    // Non-zero y and z show that the signal sets the whole rotation and clears the other two axes.
    arm->transform().SetLocalEulerAngles({5.0f, 6.0f, 7.0f});
    signal->mg_signalIndicator = arm;
    signal->mCurrentSignal = c.aspect;
    signal->f_AngelRed = 10.0f;
    signal->f_AngleGreen = 70.0f;
    signal->f_AngleYellow = 35.0f;
    Frames(1);
    const glm::vec3 e = arm->transform().LocalEulerAngles();
    EXPECT_NEAR(e.x, c.x, 1e-3f) << static_cast<int>(c.aspect);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  }
}

TEST_F(LineEquipmentTest, DefaultRedTimeRunsOnGameTimeAndTurnsGreenOnTheFirstFramePastIt) {
  // Quarter-second frames add up exactly, so the frame at which more than 100 s have passed is known.
  GameObject* g = Engine::Get().CreateObject("Signal");
  // Neither arm nor effects are assigned; the red time has to run without them.
  auto* signal = g->AddComponent<TrainSignalController>();
  GameObject* exitVolume = Engine::Get().CreateObject("AtSignal");
  exitVolume->transform().SetPosition({0.0f, -300.0f, 0.0f});
  auto* exitBox = exitVolume->AddComponent<BoxCollider>();
  exitBox->isTrigger = true;
  signal->_trainAlertExitCollider = exitBox;
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  EXPECT_FLOAT_EQ(signal->mf_TargetTime, 100.0f);
  // Steps the engine itself, because 0.25 has an exact binary form while the usual 0.02 does not.
  auto quarters = [](int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(0.25f);
  };
  // The start-up work has to be done before the signal is told to turn red.
  quarters(1);
  signal->SetSignaltoRed();
  quarters(200);  // 50 s red
  Time::timeScale = 0.0f;  // the pause popup: the red time stands still
  // 400 frames would be 100 s at normal speed, enough to turn the signal green if the pause did
  // not hold the timer at 50.
  quarters(400);
  EXPECT_FLOAT_EQ(signal->mf_Timer, 50.0f);
  Time::timeScale = 1.0f;
  quarters(200);  // exactly 100 s: not more than the red time
  EXPECT_TRUE(signal->mb_IsEnableUpdate);
  EXPECT_TRUE(exitBox->enabled());
  EXPECT_NE(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  // The timer passes from 100 to 100.25, the first value above the limit. The change also stops
  // the updates and sets the timer back to 0.
  quarters(1);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(signal->mb_IsEnableUpdate);
  EXPECT_EQ(signal->mf_Timer, 0.0f);
  EXPECT_FALSE(exitBox->enabled());
  quarters(400);  // green for good
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_EQ(signal->mf_Timer, 0.0f);
}

// Builds switch volumes with three arrows each. The arrow index, the material index and the
// numeric value of the direction all have to agree: direction 2 lights arrow 2 with a copy of
// green[2].
class SwitchBoardTest : public TrainTest {
 protected:
  // Handles to one board for the tests to look at; it deletes nothing.
  struct Board {
    TriggerPropertiesForTrain* record = nullptr;
    TrackChangerIndicator* indicator = nullptr;
    std::vector<MeshRenderer*> arrows;
  };
  // A switch volume with its board of three arrows at local x = 0.3, and their faces.
  Board MakeBoard(eTRIGGER_STATE kind, eDIRECTION_TO_CHANGE direction) {
    Board b;
    GameObject* volume = Engine::Get().CreateObject("SwitchVolume");
    b.record = volume->AddComponent<TriggerPropertiesForTrain>();
    b.record->mTriggerState = kind;
    b.record->mDirection = direction;
    // Sits on the same object as the record and is never handed it; the indicator fills in _script
    // by itself.
    b.indicator = volume->AddComponent<TrackChangerIndicator>();
    for (int i = 0; i < 3; ++i) {
      GameObject* arrow = Engine::Get().CreateObject("Arrow" + std::to_string(i), &volume->transform());
      // Heights of 1, 2 and 3 keep the arrows apart and show that lighting one changes only its x.
      arrow->transform().SetLocalPosition({0.3f, 1.0f + static_cast<float>(i), 2.0f});
      b.arrows.push_back(arrow->AddComponent<MeshRenderer>());
      b.indicator->_PathIndicator.push_back(&arrow->transform());
    }
    b.indicator->_RedMaterial = red;
    b.indicator->_GreenMaterial = green;
    // Both blink colours differ from the green of the lit face, so the time before the first
    // change can be told from the blinking.
    b.indicator->_color1 = Color::Blue();
    b.indicator->_color2 = Color::Yellow();
    return b;
  }
  static glm::vec3 At(const Board& b, int i) { return b.arrows[static_cast<std::size_t>(i)]->transform().LocalPosition(); }

  // The boards of one test share these materials, since only the pointers are copied. The fixture
  // is built anew for each test, so a changed colour does not carry over.
  std::vector<std::shared_ptr<Material>> red{Material::Create("Red0", Color::Red()), Material::Create("Red1", Color::Red()),
                                             Material::Create("Red2", Color::Red())};
  std::vector<std::shared_ptr<Material>> green{Material::Create("Green0", Color::Green()),
                                               Material::Create("Green1", Color::Green()),
                                               Material::Create("Green2", Color::Green())};
};

TEST_F(SwitchBoardTest, LightsTheArrowOfTheAskedBranch) {
  for (int lit = 0; lit < 3; ++lit) {
    Board b = MakeBoard(eTRIGGER_STATE::DirectionChangeEnable, static_cast<eDIRECTION_TO_CHANGE>(lit));
    b.record->mb_IsFakeDirectionAvalaiable = true;  // the arrow still shows mDirection
    // Picks a different arrow every time, wrapping from 2 to 0, so a board that followed the fake
    // direction would light the wrong one.
    b.record->mFakeDirection = static_cast<eDIRECTION_TO_CHANGE>((lit + 1) % 3);
    Frames(1);
    EXPECT_EQ(b.indicator->_script, b.record);
    for (int i = 0; i < 3; ++i) {
      const auto& face = b.arrows[static_cast<std::size_t>(i)]->sharedMaterial();
      // Asserted, not just expected, because the lines below read through the pointer.
      ASSERT_NE(face, nullptr);
      if (i == lit) {
        // The suffix marks a copy made for this arrow. The lit arrow also moves from x = 0.3 to
        // -0.2, while the unlit ones keep both their place and the shared red material itself.
        EXPECT_EQ(face->name, "Green" + std::to_string(i) + " (Instance)") << lit;
        EXPECT_EQ(face, b.indicator->_MaterialForEnabled);
        EXPECT_EQ(At(b, i), glm::vec3(-0.2f, 1.0f + static_cast<float>(i), 2.0f));
      } else {
        EXPECT_EQ(face, red[static_cast<std::size_t>(i)]) << lit << " " << i;
        EXPECT_EQ(At(b, i), glm::vec3(0.3f, 1.0f + static_cast<float>(i), 2.0f));
      }
    }
  }
}

TEST_F(SwitchBoardTest, TheLitArrowBlinksEveryHalfSecondOnItsOwnCopy) {
  Board b = MakeBoard(eTRIGGER_STATE::DirectionChangeEnable, eDIRECTION_TO_CHANGE::Right);
  // Eighths of a second add up exactly, so the change falls on a known frame: 0.125 after the
  // first, 0.375 after two more and 0.5 on the next.
  auto eighths = [](int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(0.125f);
  };
  eighths(1);  // first frame: lit, and the timer counts this frame already
  // Holds its own reference, so every later check looks at the same material even if the
  // indicator's field were to change.
  const auto blinking = b.indicator->_MaterialForEnabled;
  ASSERT_NE(blinking, nullptr);
  EXPECT_EQ(blinking->color, Color::Green());
  eighths(2);
  EXPECT_EQ(blinking->color, Color::Green());
  eighths(1);  // 0.5 s reached
  // Tag 1 goes with _color2 and tag 0 with _color1, so the first change after green is to yellow.
  // The timer restarts from 0 each time.
  EXPECT_EQ(b.indicator->colorTag, 1);
  EXPECT_EQ(blinking->color, Color::Yellow());
  EXPECT_EQ(b.indicator->f_timer, 0.0f);
  eighths(4);
  EXPECT_EQ(b.indicator->colorTag, 0);
  EXPECT_EQ(blinking->color, Color::Blue());
  Time::timeScale = 0.0f;  // paused, the board holds its colour
  eighths(8);
  EXPECT_EQ(blinking->color, Color::Blue());
  Time::timeScale = 1.0f;
  eighths(4);
  EXPECT_EQ(blinking->color, Color::Yellow());
  EXPECT_EQ(green[2]->color, Color::Green());  // the shared lit face never blinks
}

TEST_F(SwitchBoardTest, OtherVolumesShowEveryArrowUnlit) {
  Board b = MakeBoard(eTRIGGER_STATE::DirectionChangeDisable, eDIRECTION_TO_CHANGE::Left);
  // 1.2 s is longer than two blink intervals, so a board that blinked by mistake would show it.
  Frames(60);
  EXPECT_EQ(b.indicator->_MaterialForEnabled, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.arrows[static_cast<std::size_t>(i)]->sharedMaterial(), red[static_cast<std::size_t>(i)]);
    EXPECT_EQ(At(b, i).x, 0.3f);
  }
}

// Start and target form a 3-4-5 triangle: the way is 5 units long and its direction is (0.6, 0,
// 0.8). At 5 units/s ten frames cover 0.2 s, or 1 unit.
TEST_F(LineEquipmentTest, TrafficTrainWithOneWaypointDrivesThereFacingIt) {
  GameObject* g = Engine::Get().CreateObject("AITrain");
  auto* ai = g->AddComponent<AIWayPointMovement>();
  ai->mb_IsOrientToPath = true;
  ai->mf_Speed = 5.0f;
  GameObject* wp = Engine::Get().CreateObject("WP0");
  wp->transform().SetPosition({3.0f, 0.0f, 4.0f});
  ai->_WayPoints = {&wp->transform()};
  // Sets the flag directly, with no start volume involved.
  ai->mb_IsStart = true;
  Frames(10);  // 1 unit of the 5
  EXPECT_NEAR(glm::length(g->transform().Position()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(g->transform().Forward(), glm::vec3(0.6f, 0.0f, 0.8f)), 1.0f, 1e-4f);
  // Enough for 10 units when 4 are left, so the train must stop on the point, with the index still
  // at 0.
  Frames(100);
  EXPECT_EQ(g->transform().Position(), glm::vec3(3.0f, 0.0f, 4.0f));
  EXPECT_EQ(ai->waypointID, 0);
}

// The volume's own train has priority: while one is set, the vehicles stay put, and only without
// one do they all start. The empty entry in the list has to be skipped. No frame is run, because
// only the flags are checked.
TEST_F(LineEquipmentTest, StartVolumeStartsItsTrainOrElseEveryVehicle) {
  auto vehicle = [](const std::string& name) {
    auto* f = Engine::Get().CreateObject(name)->AddComponent<WaypointPathFollower>();
    // One point is enough of a route here, as the vehicle never gets to drive.
    f->_WayPoints = {&Engine::Get().CreateObject(name + "End")->transform()};
    return f;
  };
  auto* start = Engine::Get().CreateObject("Start")->AddComponent<TrainAIEnableOnTrigger>();
  auto* ai = Engine::Get().CreateObject("AITrain")->AddComponent<AIWayPointMovement>();
  start->_TrainAIScript = ai;
  start->_CarsAIScript = {vehicle("Lorry"), nullptr, vehicle("Van")};
  start->OnTriggerToEnableAIMovement();
  EXPECT_TRUE(ai->mb_IsStart);
  for (WaypointPathFollower* f : start->_CarsAIScript) {
    if (!f) continue;
    EXPECT_FALSE(f->mb_IsFollowing) << f->gameObject().name;
  }

  start->_TrainAIScript = nullptr;
  start->OnTriggerToEnableAIMovement();
  for (WaypointPathFollower* f : start->_CarsAIScript) {
    if (!f) continue;
    EXPECT_TRUE(f->mb_IsFollowing) << f->gameObject().name;
  }
}

// Makes road vehicles with a route given as plain positions, which become waypoint objects in the
// same order.
class PathFollowerTest : public TrainTest {
 protected:
  // A vehicle at the origin with a route of `points`.
  WaypointPathFollower* Vehicle(const std::vector<glm::vec3>& points) {
    auto* f = Engine::Get().CreateObject("Lorry")->AddComponent<WaypointPathFollower>();
    for (const glm::vec3& p : points) {
      GameObject* wp = Engine::Get().CreateObject("WP");
      wp->transform().SetPosition(p);
      f->_WayPoints.push_back(&wp->transform());
    }
    return f;
  }
  static glm::vec3 Where(WaypointPathFollower* f) { return f->transform().Position(); }
};

TEST_F(PathFollowerTest, WaitsForItsStartThenKeepsItsSpeedRoundTheCorners) {
  // Along z for 10, then along x for 10, at 8 units/s.
  WaypointPathFollower* f = Vehicle({{0, 0, 10}, {10, 0, 10}, {10, 0, 20}});
  // A turn speed of 0 means turning at once: 2 units past the corner the heading is already fully
  // along x.
  f->mf_TurnSpeed = 0.0f;
  Frames(20);
  EXPECT_EQ(Where(f), glm::vec3(0.0f));
  f->StartFollowing();
  Frames(50);  // 8 units
  EXPECT_NEAR(glm::distance(Where(f), glm::vec3(0, 0, 8)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(f->transform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
  // A frame covers 0.16 units, so the corner at 10 is reached halfway through the 63rd frame. The
  // remaining 0.08 must be driven on the next leg; losing it would show against the tolerance of
  // 0.001.
  Frames(25);  // 12 units: 2 past the corner
  EXPECT_NEAR(glm::distance(Where(f), glm::vec3(2, 0, 10)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(f->transform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
  EXPECT_EQ(f->waypointID, 1);
  f->StartFollowing();  // the start volume entered again: no fresh start
  EXPECT_EQ(f->waypointID, 1);
  // 32 units' worth of frames for the 18 that are left of the 30.
  Frames(200);
  EXPECT_EQ(Where(f), glm::vec3(10, 0, 20));
  EXPECT_TRUE(f->finished());
  EXPECT_FALSE(f->mb_IsFollowing);
  // A finished route stays finished; another start neither moves the vehicle nor sends it back to
  // the first point.
  f->StartFollowing();
  Frames(10);
  EXPECT_EQ(Where(f), glm::vec3(10, 0, 20));
}

TEST_F(PathFollowerTest, StandsStillOutsideGamePlay) {
  // Far enough away that the vehicle cannot arrive during the test.
  WaypointPathFollower* f = Vehicle({{0, 0, 100}});
  f->StartFollowing();
  // The vehicle stays started throughout, so it moves again without a second StartFollowing once
  // play resumes: ten frames of 0.16 make 1.6.
  for (eGAME_STATE s : {eGAME_STATE::Pause, eGAME_STATE::Station, eGAME_STATE::LevelFailed, eGAME_STATE::Instruction}) {
    GlobalVariables::mGameState = s;
    Frames(10);
    EXPECT_EQ(Where(f), glm::vec3(0.0f)) << static_cast<int>(s);
  }
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Frames(10);
  EXPECT_NEAR(Where(f).z, 1.6f, 1e-4f);
}

TEST_F(PathFollowerTest, TurnsAtItsTurnSpeed) {
  WaypointPathFollower* f = Vehicle({{10, 0, 0}});  // a quarter turn to the right
  f->mf_TurnSpeed = 90.0f;
  f->StartFollowing();
  Frames(25);  // half a second: 45 degrees of the 90
  const glm::vec3 fwd = f->transform().Forward();
  // Heading measured from +z towards +x, so 0 is the starting direction and 90 the way to the
  // waypoint.
  EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), 45.0f, 0.1f);
  EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
  // Another 0.6 s allows 54 degrees for the 45 that remain, so the turn has to stop at the target
  // heading. The 55 frames cover 8.8 of the 10 units, so the vehicle is still under way.
  Frames(30);
  EXPECT_NEAR(glm::dot(f->transform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
}

TEST_F(PathFollowerTest, ReachedWithinItsRadius) {
  // The second point lies behind the start, so the sign of z tells which one the vehicle made for.
  // The whole step of 0.16 goes towards the second.
  WaypointPathFollower* f = Vehicle({{0, 0, 0.5f}, {0, 0, -10}});
  f->_fWayPointRadius = 1.0f;
  f->StartFollowing();
  Frames(1);  // the first is already near: on towards the second
  EXPECT_EQ(f->waypointID, 1);
  EXPECT_NEAR(Where(f).z, -0.16f, 1e-4f);
}

TEST_F(LineEquipmentTest, SceneryGroupsSwitchOnlyForTheLocomotive) {
  GameObject* ahead1 = Engine::Get().CreateObject("Ahead1");
  GameObject* ahead2 = Engine::Get().CreateObject("Ahead2");
  GameObject* behind = Engine::Get().CreateObject("Behind");
  auto* paths = Engine::Get().CreateObject("PathVolume")->AddComponent<PathEnabler>();
  // The empty entry between two real ones checks that it is skipped and that the group after it is
  // still switched.
  paths->EnablePaths = {ahead1, nullptr, ahead2};
  paths->DisablePaths = {behind};
  struct Case {
    const char* collider;
    bool acts;
  };
  // Only the exact name acts: a longer name that begins with it and a different case are both
  // turned away.
  const Case cases[] = {{"Car1", false}, {"EngineWheels0", false}, {"engine", false}, {"Engine", true}};
  for (const Case& c : cases) {
    // Puts every group back to its starting state, so each case is judged by its own entry alone.
    for (GameObject* g : {ahead1, ahead2}) g->SetActive(false);
    behind->SetActive(true);
    GameObject* passing = Engine::Get().CreateObject(c.collider);
    // Calls the handler directly, so neither positions nor a physics step play a part.
    paths->OnTriggerEnter(passing->AddComponent<BoxCollider>());
    EXPECT_EQ(ahead1->activeSelf(), c.acts) << c.collider;
    EXPECT_EQ(ahead2->activeSelf(), c.acts) << c.collider;
    EXPECT_EQ(behind->activeSelf(), !c.acts) << c.collider;
  }
  // A group in both lists ends switched off: enabling comes first.
  paths->DisablePaths = {behind, ahead1};
  paths->OnTriggerEnter(Engine::Get().CreateObject("Engine")->AddComponent<BoxCollider>());
  EXPECT_FALSE(ahead1->activeSelf());
  EXPECT_TRUE(ahead2->activeSelf());
}
