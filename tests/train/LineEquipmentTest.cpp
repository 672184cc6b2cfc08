// The signal, switch and traffic classes the trigger handler calls.
#include "TrainTestSupport.h"
#include "platform/core/Transform.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"

class LineEquipmentTest : public TrainTest {};

TEST_F(LineEquipmentTest, SwitchKeepsTheThroughRouteUntilThrown) {
  GameObject* sw = Engine::Get().CreateObject("Switch");
  GameObject* through = Engine::Get().CreateObject("CurrentTrack", &sw->transform());
  GameObject* branch = Engine::Get().CreateObject("NewTrack", &sw->transform());
  std::vector<Collider*> t, b;
  for (int i = 0; i < 4; ++i) {
    GameObject* piece = Engine::Get().CreateObject("T" + std::to_string(i), &through->transform());
    piece->transform().SetPosition({0.0f, -100.0f, 10.0f * static_cast<float>(i)});
    t.push_back(piece->AddComponent<BoxCollider>());
    GameObject* other = Engine::Get().CreateObject("B" + std::to_string(i), &branch->transform());
    other->transform().SetPosition({5.0f, -100.0f, 10.0f * static_cast<float>(i)});
    b.push_back(other->AddComponent<BoxCollider>());
  }
  t[1]->SetEnabled(false);  // authored off: switched on at the first frame
  auto* handler = sw->AddComponent<TrackChangeHandler>();
  handler->_CurrentTrack = &through->transform();
  handler->_NewTrack = &branch->transform();
  Frames(1);
  for (Collider* c : t) EXPECT_TRUE(c->enabled());
  for (Collider* c : b) EXPECT_FALSE(c->enabled());
  handler->OnChangeTrackClick();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(t[static_cast<std::size_t>(i)]->enabled());
  EXPECT_TRUE(t[3]->enabled());
  for (Collider* c : b) EXPECT_TRUE(c->enabled());
}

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
  signal->_trainAlertExitCollider = exitBox;
  signal->mCurrentSignal = e_TRAIN_SIGNAL::Yellow;
  signal->mf_TargetTime = 2.0f;
  Frames(1);
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 45.0f, 1e-3f);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());

  signal->SetSignaltoRed();
  EXPECT_TRUE(red->activeSelf());
  Frames(30);
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 0.0f, 1e-3f);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Yellow);  // only the start aspect and Green are recorded
  Frames(70);  // 2.0 s in all: not more than the red time yet
  EXPECT_TRUE(exitBox->enabled());
  Frames(2);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(exitBox->enabled());
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(green->activeSelf());
  Frames(30);
  EXPECT_NEAR(arm->transform().LocalEulerAngles().x, 90.0f, 1e-2f);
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
  ai->_WayPoints = {&a->transform(), &b->transform()};
  auto* start = Engine::Get().CreateObject("Start")->AddComponent<TrainAIEnableOnTrigger>();
  start->_TrainAIScript = ai;
  Frames(5);
  EXPECT_EQ(g->transform().Position(), glm::vec3(0.0f));  // not started
  start->OnTriggerToEnableAIMovement();
  Frames(1);
  EXPECT_EQ(ai->waypointID, 1);
  EXPECT_NEAR(g->transform().Position().z, 0.04f, 1e-5f);  // 2 units/s for 0.02 s
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  Frames(10);
  EXPECT_NEAR(g->transform().Position().z, 0.04f, 1e-5f);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Frames(200);
  EXPECT_EQ(g->transform().Position(), glm::vec3(0.0f, 0.0f, 4.0f));  // stays at the last one
  EXPECT_EQ(ai->waypointID, 1);
}
