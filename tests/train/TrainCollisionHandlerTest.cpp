/*
 * Feeds trigger volumes and collisions to a loose train's collision handler and checks the outcome
 * in the train, the game manager, global state and the volume itself. Volumes are entered by
 * calling the handler directly, so most effects are checked at once; frames are run where
 * something moves over time or sets itself up in its first frame. A volume's record names its
 * kind, and extra components on the same object supply what the reaction needs. Crashes go through
 * hand-made contacts and depend on the game state. The last test covers speed boards without a
 * handler.
 */
#include "TrainTestSupport.h"
#include "platform/core/Prefab.h"
#include "platform/physics/Collision.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "train/InstructionTriggerScript.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/TrainStaticCamera.h"
#include "train/TriggerPropertiesForTrain.h"
#include "train/TriggerTextureChanges.h"

// Sets up a manager and a loose train, and offers helpers to make a volume and pass it through the
// handler. Volumes made in a test come after the frame run in SetUp, so a component that acts in
// its first frame needs another Frames call.
class TrackTriggerTest : public TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    gm = Manager();
    t = MakeLooseTrain();
    Frames(1);
  }
  // A trigger volume with a record of `kind`.
  static TriggerPropertiesForTrain* Volume(eTRIGGER_STATE kind, const std::string& name = "Volume") {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition({0.0f, -500.0f, 0.0f});
    auto* box = g->AddComponent<BoxCollider>(glm::vec3(4.0f));
    box->isTrigger = true;
    auto* record = g->AddComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = kind;
    return record;
  }
  static Collider* ColliderOf(Component* c) { return c->GetComponent<Collider>(); }
  // No physics step is involved: the handler has finished by the time this returns.
  void Enter(Component* volume) { t.handler->OnTriggerEnter(ColliderOf(volume)); }
  void Exit(Component* volume) { t.handler->OnTriggerExit(ColliderOf(volume)); }

  GamePlayManager* gm = nullptr;
  LooseTrain t;
};

TEST_F(TrackTriggerTest, SpeedLimitBoardPutsItsLimitInForce) {
  auto* board = Volume(eTRIGGER_STATE::SpeedLimiter);
  board->SpeedLimit = 60;
  Enter(board);
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 60);
  EXPECT_EQ(t.handler->_TriggerScript.get(), board);
  Exit(board);
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 60);
}

TEST_F(TrackTriggerTest, HornZoneOpensOnEntryAndWorksOnce) {
  auto* zone = Volume(eTRIGGER_STATE::Horn);
  // Starts low, so the cost of leaving without sounding takes the total down to its floor of 0.
  GamePlayManager::mi_XPPoint = 40;
  Enter(zone);
  EXPECT_TRUE(gm->mb_HornEnabled);
  Exit(zone);  // not sounded: costs XP, never below 0
  EXPECT_FALSE(gm->mb_HornEnabled);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
  EXPECT_FALSE(zone->gameObject().activeSelf());
}

TEST_F(TrackTriggerTest, HornZoneSoundedInsidePaysOnce) {
  auto* zone = Volume(eTRIGGER_STATE::Horn);
  Enter(zone);
  gm->OnHornClick();
  // The second press inside the same zone must not pay again, and Exit must not charge for a zone
  // that was sounded: the total stays 250.
  gm->OnHornClick();
  Exit(zone);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 250);
}

TEST_F(TrackTriggerTest, CrossingGatesCloseOnceOverOneSecond) {
  auto* crossing = Volume(eTRIGGER_STATE::HornGateClose);
  auto* gates = crossing->gameObject().AddComponent<OnTriggerFunctionalities>();
  // The state is held twice. The record marks the kind of volume, while the copy on the gates arms
  // them and drops to None on the first entry.
  gates->mTriggerState = eTRIGGER_STATE::HornGateClose;
  GameObject* bar0 = Engine::Get().CreateObject("Gate0");
  GameObject* bar1 = Engine::Get().CreateObject("Gate1");
  for (GameObject* b : {bar0, bar1}) b->transform().SetEulerAngles({80.0f, 20.0f, 0.0f});
  gates->_ArrayOfGameObjects = {bar0, bar1};
  Enter(crossing);
  EXPECT_EQ(gates->mTriggerState, eTRIGGER_STATE::None);
  // Halfway through the second, an even swing down from 80 would be near 40, so a value above 20
  // means the bar did not jump. The 55 frames in all are enough to finish.
  Frames(25);
  EXPECT_GT(bar0->transform().EulerAngles().x, 20.0f);  // still on the way down
  Frames(30);
  for (GameObject* b : {bar0, bar1}) {
    // Only x goes to 0; the bar's turn of 20 about y has to survive.
    EXPECT_NEAR(b->transform().EulerAngles().x, 0.0f, 1e-2f);
    EXPECT_NEAR(b->transform().EulerAngles().y, 20.0f, 1e-2f);
  }
  // Disarmed: a second entry moves nothing.
  for (GameObject* b : {bar0, bar1}) b->transform().SetEulerAngles({80.0f, 20.0f, 0.0f});
  Enter(crossing);
  Frames(60);
  EXPECT_NEAR(bar0->transform().EulerAngles().x, 80.0f, 1e-2f);
}

TEST_F(TrackTriggerTest, SwitchWindowOpensForTheAskedOrFakeDirection) {
  struct Case {
    eDIRECTION_TO_CHANGE direction;
    bool fake;
    eDIRECTION_TO_CHANGE fakeDirection;
    eDIRECTION_TO_CHANGE expected;
  };
  // With the fake flag off, the fake direction is ignored even when set, as in the first row. With
  // it on, it replaces the real one: Left with fake Right opens Right.
  const Case cases[] = {
      {eDIRECTION_TO_CHANGE::Left, false, eDIRECTION_TO_CHANGE::Right, eDIRECTION_TO_CHANGE::Left},
      {eDIRECTION_TO_CHANGE::Right, false, eDIRECTION_TO_CHANGE::None, eDIRECTION_TO_CHANGE::Right},
      {eDIRECTION_TO_CHANGE::Left, true, eDIRECTION_TO_CHANGE::Right, eDIRECTION_TO_CHANGE::Right},
  };
  for (const Case& c : cases) {
    auto* v = Volume(eTRIGGER_STATE::DirectionChangeEnable);
    v->mDirection = c.direction;
    v->mb_IsFakeDirectionAvalaiable = c.fake;
    v->mFakeDirection = c.fakeDirection;
    // Cleared so that a row cannot pass on the direction left by the one before; rows two and
    // three both expect Right.
    gm->mDirectionToChange = eDIRECTION_TO_CHANGE::None;
    Enter(v);
    EXPECT_EQ(gm->mDirectionToChange, c.expected);
  }
}

TEST_F(TrackTriggerTest, SwitchWindowClosesForwardsAndReopensInReverse) {
  auto* v = Volume(eTRIGGER_STATE::DirectionChangeDisable);
  v->mDirection = eDIRECTION_TO_CHANGE::Left;
  gm->mDirectionToChange = eDIRECTION_TO_CHANGE::Left;
  Enter(v);
  EXPECT_EQ(gm->mDirectionToChange, eDIRECTION_TO_CHANGE::None);
  // With the train running backwards, the volume that closes the window opens it again, with the
  // direction taken from its own record.
  LevelEnabler::TrainDirection = -1;
  Enter(v);
  EXPECT_EQ(gm->mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
}

TEST_F(TrackTriggerTest, SwitchVolumeWithABoxActsAsASphereOfOneAndAHalf) {
  auto* v = Volume(eTRIGGER_STATE::DirectionChangeEnable);
  auto* other = Volume(eTRIGGER_STATE::DirectionChangeDisable);
  // The swap shows after the volume's first frame. The box is switched off rather than removed,
  // and the radius is 1.5 although the box was made with 4. The DirectionChangeDisable volume
  // keeps its box.
  Frames(1);
  auto* box = v->GetComponent<BoxCollider>();
  auto* sphere = v->GetComponent<SphereCollider>();
  EXPECT_FALSE(box->enabled());
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger);
  EXPECT_FLOAT_EQ(sphere->radius, 1.5f);
  EXPECT_TRUE(other->GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(other->GetComponent<SphereCollider>(), nullptr);
}

TEST_F(TrackTriggerTest, StationZoneRememberedOnEntryAndSpentWhenLeftAtSpeed) {
  auto* zone = Volume(eTRIGGER_STATE::StationStop);
  auto* elsewhere = Volume(eTRIGGER_STATE::StationStop, "OtherZone");
  Enter(zone);
  EXPECT_TRUE(t.handler->mb_IsStationTriggered);
  EXPECT_EQ(t.handler->_cCollider.get(), ColliderOf(zone));
  // Leaving another zone clears the flag but spends only the remembered one.
  Exit(elsewhere);
  EXPECT_FALSE(t.handler->mb_IsStationTriggered);
  EXPECT_TRUE(ColliderOf(elsewhere)->enabled());
  EXPECT_TRUE(ColliderOf(zone)->enabled());
  // Entered again because the other exit cleared the flag. This time the zone being left is the
  // remembered one, so its collider is disabled and then forgotten.
  Enter(zone);
  Exit(zone);
  EXPECT_FALSE(t.handler->mb_IsStationTriggered);
  EXPECT_FALSE(ColliderOf(zone)->enabled());
  EXPECT_EQ(t.handler->_cCollider.get(), nullptr);
  // DisableCollider with nothing remembered does nothing.
  t.handler->DisableCollider();
}

TEST_F(TrackTriggerTest, SignalApproachTurnsTheSignalRedAndGoesQuiet) {
  auto* approach = Volume(eTRIGGER_STATE::TrainSignalAlert);
  auto* signal = approach->gameObject().AddComponent<TrainSignalController>();
  Enter(approach);
  EXPECT_TRUE(signal->mb_IsEnableUpdate);
  // The collider goes off on the first entry, so physics cannot report this approach a second
  // time.
  EXPECT_FALSE(ColliderOf(approach)->enabled());
}

TEST_F(TrackTriggerTest, PassingARedSignalCostsXP) {
  auto* at = Volume(eTRIGGER_STATE::TrainSignalAlertExit);
  GamePlayManager::mi_XPPoint = 300;
  // The cost is 100 per entry: 300, then 200, then 100. Unlike a horn zone, the volume is not used
  // up by being passed.
  Enter(at);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 200);
  Enter(at);  // once per entry
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 100);
}

TEST_F(TrackTriggerTest, TrafficStartVolumesStartTheirTrain) {
  for (eTRIGGER_STATE kind : {eTRIGGER_STATE::AITrainStart, eTRIGGER_STATE::AICarStart}) {
    auto* v = Volume(kind);
    auto* start = v->gameObject().AddComponent<TrainAIEnableOnTrigger>();
    start->_TrainAIScript = Engine::Get().CreateObject("AITrain")->AddComponent<AIWayPointMovement>();
    Enter(v);
    EXPECT_TRUE(start->_TrainAIScript->mb_IsStart);
  }
}

TEST_F(TrackTriggerTest, StationSideVolumesSetThePlatformSide) {
  auto* left = Volume(eTRIGGER_STATE::LeftTrainStationTrigger);
  auto* right = Volume(eTRIGGER_STATE::RightTrainStationTrigger);
  // Right goes first, so that the later true must come from the left volume and not from a value
  // that was there already.
  Enter(right);
  EXPECT_FALSE(gm->mb_IsStationLeftSide);
  Enter(left);
  EXPECT_TRUE(gm->mb_IsStationLeftSide);
}

TEST_F(TrackTriggerTest, StaticCameraSpotNeedsItsPlacement) {
  auto* bare = Volume(eTRIGGER_STATE::StaticCameraEntry);
  // View 1 is what the spot must save in cameraOldTag on entry and what the exit volume must bring
  // back.
  gm->iCameraCurrentView = 1;
  Enter(bare);
  EXPECT_FALSE(gm->isStaticCamera);  // no TrainStaticCamera: ignored
  auto* spot = Volume(eTRIGGER_STATE::StaticCameraEntry);
  spot->gameObject().AddComponent<TrainStaticCamera>()->_staticCameraTransform =
      &Engine::Get().CreateObject("Placement")->transform();
  Enter(spot);
  EXPECT_TRUE(gm->isStaticCamera);
  EXPECT_EQ(gm->cameraOldTag, 1);
  Enter(Volume(eTRIGGER_STATE::StaticCameraExit));
  EXPECT_FALSE(gm->isStaticCamera);
  EXPECT_EQ(gm->iCameraCurrentView, 1);
}

TEST_F(TrackTriggerTest, OnlyTheEngineHandlerReactsToVolumes) {
  t.handler->IsEngine = false;
  auto* board = Volume(eTRIGGER_STATE::SpeedLimiter);
  board->SpeedLimit = 80;
  auto* zone = Volume(eTRIGGER_STATE::StationStop);
  Enter(board);
  Enter(zone);
  // 10 is the limit the loose train came with; the board's 80 must not replace it.
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 10);
  EXPECT_FALSE(t.handler->mb_IsStationTriggered);
  EXPECT_EQ(t.handler->_TriggerScript.get(), nullptr);
}

TEST_F(TrackTriggerTest, VolumesActInEveryGameState) {
  // A paused game still obeys the board, whereas a crash in the same state is ignored.
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  auto* board = Volume(eTRIGGER_STATE::SpeedLimiter);
  board->SpeedLimit = 30;
  Enter(board);
  EXPECT_EQ(t.train->m_iSpeedLimiterValue, 30);
}

TEST_F(TrackTriggerTest, TutorialHintsAskForTheirStepOnce) {
  struct Case {
    e_INSTRUCTION_TRIGGER hint;
    e_INSTRUCTION_STATE state;     // mInsState afterwards
    e_INSTRUCTION_STATE subState;  // mInsSubState afterwards (switch steps only)
  };
  // A known starting sub-state. Hints without a direction must leave it as it was, so it doubles
  // as their expected value.
  const auto sub0 = e_INSTRUCTION_STATE::CameraFreeHandMode;
  const Case cases[] = {
      {e_INSTRUCTION_TRIGGER::SpeedTrigger, e_INSTRUCTION_STATE::SpeedLimit, sub0},
      {e_INSTRUCTION_TRIGGER::HornTrigger, e_INSTRUCTION_STATE::Horn, sub0},
      {e_INSTRUCTION_TRIGGER::StationStopTrigger, e_INSTRUCTION_STATE::Break, sub0},
      {e_INSTRUCTION_TRIGGER::AITrainSignalTrigger, e_INSTRUCTION_STATE::Signals, sub0},
      {e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger, e_INSTRUCTION_STATE::ChangeDirection,
       e_INSTRUCTION_STATE::ChangeDirection_Left},
      {e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger, e_INSTRUCTION_STATE::ChangeDirection,
       e_INSTRUCTION_STATE::ChangeDirection_Right},
  };
  for (const Case& c : cases) {
    // These are static and outlive a row, so each row puts them back; otherwise the hint before it
    // would still show.
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
    GlobalVariables::mInsSubState = sub0;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
    GameObject* g = Engine::Get().CreateObject("Hint");
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    g->AddComponent<InstructionTriggerScript>()->mTriggerState = c.hint;
    t.handler->OnTriggerEnter(box);
    EXPECT_FALSE(box->enabled()) << static_cast<int>(c.hint);
    EXPECT_EQ(GlobalVariables::mInsState, c.state) << static_cast<int>(c.hint);
    EXPECT_EQ(GlobalVariables::mInsSubState, c.subState) << static_cast<int>(c.hint);
    // Only the speed hint is kept in mInsTrigger; the other five leave it at NoTrigger.
    EXPECT_EQ(GlobalVariables::mInsTrigger, c.hint == e_INSTRUCTION_TRIGGER::SpeedTrigger
                                                ? e_INSTRUCTION_TRIGGER::SpeedTrigger
                                                : e_INSTRUCTION_TRIGGER::NoTrigger);
  }
}

TEST_F(TrackTriggerTest, NoTriggerHintStaysAndPlainVolumesAreIgnored) {
  GameObject* g = Engine::Get().CreateObject("Hint");
  auto* box = g->AddComponent<BoxCollider>();
  g->AddComponent<InstructionTriggerScript>();  // NoTrigger by default
  t.handler->OnTriggerEnter(box);
  EXPECT_TRUE(box->enabled());
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  GameObject* plain = Engine::Get().CreateObject("Plain");
  auto* plainBox = plain->AddComponent<BoxCollider>();
  // This collider has neither a record nor a hint script, and both callbacks must cope with
  // finding nothing.
  t.handler->OnTriggerEnter(plainBox);
  t.handler->OnTriggerExit(plainBox);
  EXPECT_TRUE(plainBox->enabled());
}

// Adds hand-built obstacles and contacts to the trigger fixture, so collision handling can be run
// without a physics impact.
class CrashTest : public TrackTriggerTest {
 protected:
  GameObject* Obstacle(const std::string& tag = "Obstacle") {
    GameObject* g = Engine::Get().CreateObject("Cow");
    g->tag = tag;
    g->transform().SetPosition({0.0f, -800.0f, 0.0f});
    // No Rigidbody is given, so a body found later was added by the crash.
    g->AddComponent<BoxCollider>();
    return g;
  }
  // Builds a Collision by hand. The object must have a collider, since it is dereferenced here;
  // the list of points may be empty.
  static Collision Contact(GameObject* other, std::vector<glm::vec3> points) {
    Collision c;
    c.collider = other->GetComponent<Collider>();
    c.rigidbody = c.collider->attachedRigidbody();
    c.gameObject = other;
    c.transform = &other->transform();
    for (const glm::vec3& p : points) c.contacts.push_back({.point = p});
    return c;
  }
  // The prefab is a factory that makes an object named Sparks under the given parent, so
  // ChildrenNamed can count the bursts.
  void UseParticle() {
    t.handler->_Particle = std::make_shared<Prefab>("Sparks", [](Transform* parent) {
      return Engine::Get().CreateObject("Sparks", parent);
    });
  }
  // Looks only at direct children of the handler, which is where the crash puts its sparks and
  // camera object.
  std::vector<GameObject*> ChildrenNamed(const std::string& name) const {
    std::vector<GameObject*> out;
    for (Transform* c : t.handler->transform().Children())
      if (c->gameObject().name == name) out.push_back(&c->gameObject());
    return out;
  }
};

TEST_F(CrashTest, ObstacleContactFailsTheLevelAsACrash) {
  UseParticle();
  Rigidbody* car = FloatingBody("Car", {0.0f, 300.0f, 0.0f});
  car->constraints = RigidbodyConstraints::FreezeRotation;
  t.train->_rigidBodiesToRemoveConsrtrain = {car};
  GameObject* cow = Obstacle();
  const glm::vec3 p1{1.0f, 2.0f, 3.0f}, p2{4.0f, 5.0f, 6.0f};
  t.handler->OnCollisionEnter(Contact(cow, {p1, p2}));

  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_TRUE(gm->mb_isCrashed);
  EXPECT_EQ(car->constraints, RigidbodyConstraints::None);
  const auto sparks = ChildrenNamed("Sparks");
  // One burst per contact point, in the order of the points, but a single camera object, placed at
  // the first point.
  ASSERT_EQ(sparks.size(), 2u);
  EXPECT_EQ(sparks[0]->transform().Position(), p1);
  EXPECT_EQ(sparks[1]->transform().Position(), p2);
  const auto views = ChildrenNamed("LevelFailedCameraView");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->transform().Position(), p1);
  ASSERT_NE(cow->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(cow->GetComponent<Rigidbody>()->mass, 500.0f);

  // From now on the state is LevelFailed: later contacts change nothing.
  t.handler->OnCollisionEnter(Contact(cow, {p2}));
  EXPECT_EQ(ChildrenNamed("LevelFailedCameraView").size(), 1u);
  EXPECT_EQ(ChildrenNamed("Sparks").size(), 2u);
}

TEST_F(CrashTest, CountsOnlyInGamePlayAndOnlyForTheObstacleTag) {
  GameObject* cow = Obstacle();
  GameObject* post = Obstacle("Untagged");
  // First the tag alone is wrong while the state is GamePlay; then the tag is right and the state
  // alone is wrong. Either one is enough to stop the crash.
  t.handler->OnCollisionEnter(Contact(post, {{0, 0, 0}}));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(post->GetComponent<Rigidbody>(), nullptr);
  for (eGAME_STATE s : {eGAME_STATE::InitialDelay, eGAME_STATE::Pause, eGAME_STATE::Station, eGAME_STATE::LevelComplete,
                        eGAME_STATE::Instruction}) {
    GlobalVariables::mGameState = s;
    t.handler->OnCollisionEnter(Contact(cow, {{0, 0, 0}}));
    EXPECT_EQ(GlobalVariables::mGameState, s);
  }
  EXPECT_EQ(cow->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(gm->mb_isCrashed);
  EXPECT_TRUE(ChildrenNamed("LevelFailedCameraView").empty());
}

TEST_F(CrashTest, AnyHandlerCrashesAndAMovingObstacleKeepsItsOneBody) {
  t.handler->IsEngine = false;  // a car's handler
  Rigidbody* other = FloatingBody("AITrain", {0.0f, -900.0f, 0.0f});
  other->gameObject().tag = "Obstacle";
  t.handler->OnCollisionEnter(Contact(&other->gameObject(), {}));
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  // The existing body is reused and given the mass 500; a second one is not added.
  EXPECT_EQ(other->gameObject().GetComponents<Rigidbody>().size(), 1u);
  EXPECT_FLOAT_EQ(other->mass, 500.0f);
  // Without contact points the crash camera still gets its object, at the handler.
  const auto views = ChildrenNamed("LevelFailedCameraView");
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->transform().Position(), t.handler->transform().Position());
}

class SpeedBoardTest : public TrainTest {};

TEST_F(SpeedBoardTest, BoardShowsTheMaterialOfItsLimit) {
  std::vector<std::shared_ptr<Material>> faces;
  for (int i = 0; i < 9; ++i) faces.push_back(Material::Create("Board" + std::to_string(i), Color::White()));
  const auto authored = Material::Create("Authored", Color::Red());
  struct Case {
    eTRIGGER_STATE kind;
    int limit;
    std::shared_ptr<Material> expected;
  };
  // Limits 25, 60 and 180 pick faces 0, 3 and 8, while 40 falls back to the authored material. The
  // Horn row repeats 25 to show that the kind matters: its renderer gets no material.
  const Case cases[] = {
      {eTRIGGER_STATE::SpeedLimiter, 25, faces[0]},  {eTRIGGER_STATE::SpeedLimiter, 60, faces[3]},
      {eTRIGGER_STATE::SpeedLimiter, 180, faces[8]}, {eTRIGGER_STATE::SpeedLimiter, 40, authored},
      {eTRIGGER_STATE::Horn, 25, nullptr},
  };
  for (const Case& c : cases) {
    GameObject* g = Engine::Get().CreateObject("Board");
    auto* renderer = g->AddComponent<MeshRenderer>();
    auto* record = g->AddComponent<TriggerPropertiesForTrain>();
    record->mTriggerState = c.kind;
    record->SpeedLimit = c.limit;
    auto* face = g->AddComponent<TriggerTextureChanges>();
    face->_textueres = faces;
    face->_tex = authored;
    // The face is applied during this first frame, so the record and the materials must be filled
    // in before it.
    Frames(1);
    EXPECT_EQ(face->_scr, record);
    EXPECT_EQ(renderer->sharedMaterial(), c.expected) << c.limit;
  }
}
