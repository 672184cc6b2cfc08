// Each level of the theme scene starts as the game expects: only its root is on, the chosen
// locomotive stands on the rails at "TrainPos", and the opening views hand over to driving.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "level/GamePlayManager.h"
#include "platform/physics/Collider.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/WaypointPathFollower.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/RailGuide.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/Slider.h"
#include "state/GlobalVariables.h"

namespace {

class SceneFixture {
 protected:
  void Open() {
    prefs_ = std::filesystem::temp_directory_path() / ("ferrovale-scenestart-" + std::to_string(::getpid()) + ".sqlite");
    PlayerPrefs::Open(prefs_.string());
    ASSERT_TRUE(SceneFiles::Install(FERRO_CONTENT_DIR));
  }
  void Close() {
    Engine::Get().Reset();
    SceneManager::Reset();
    PlayerPrefs::Close();
    std::filesystem::remove(prefs_);
    GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::i_CurrentTrainSelected = 0;
  }
  std::filesystem::path prefs_;
};

class SceneStartTest : public ::testing::TestWithParam<std::tuple<int, int>>, protected SceneFixture {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { Close(); }
};

class CarelessDriverTest : public ::testing::Test, protected SceneFixture {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { Close(); }
};

}  // namespace

TEST_P(SceneStartTest, TheTrainWaitsOnItsRailsUntilTheOpeningViewsEnd) {
  const auto [level, train] = GetParam();
  GlobalVariables::iCurrentLevel = level;
  GlobalVariables::i_CurrentTrainSelected = train;
  ASSERT_TRUE(SceneManager::LoadSceneNow("GreenIland_theme")) << SceneManager::LastError();
  // The opening views take 3.5 s; then driving starts with the train where it was put.
  for (int i = 0; i < 240; ++i) Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);

  const std::string name = "Level" + std::to_string(level);
  for (const char* root : {"Level3", "Level6", "Level10"}) {
    GameObject* g = nullptr;
    for (GameObject* r : Engine::Get().RootObjects())
      if (r->name == root) g = r;
    ASSERT_NE(g, nullptr) << root;
    EXPECT_EQ(g->activeSelf(), name == root) << root;
  }
  ASSERT_NE(GamePlayManager::Instance.get(), nullptr);
  GameObject* trainObject = GamePlayManager::Instance->_CurrentTrainObject;
  ASSERT_NE(trainObject, nullptr);
  Transform* engine = trainObject->transform().Find("Engine");
  ASSERT_NE(engine, nullptr);
  auto* guide = engine->gameObject().GetComponent<RailGuide>();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->IsOnRails());
  const glm::vec3 start = GameObject::Find("TrainPos")->transform().Position();
  EXPECT_LT(glm::length(engine->Position() - start), 0.5f) << "held at the start while the views played";
  EXPECT_GT(engine->Position().y, start.y - 0.2f) << "standing on the rails, not sunk through them";
}

INSTANTIATE_TEST_SUITE_P(Levels, SceneStartTest,
                         ::testing::Values(std::make_tuple(3, 0), std::make_tuple(6, 1), std::make_tuple(10, 2)));

TEST_F(CarelessDriverTest, FullPowerThroughTheFirstStationEndsAtItsBlocker) {
  GlobalVariables::iCurrentLevel = 3;
  GlobalVariables::i_CurrentTrainSelected = 0;
  ASSERT_TRUE(SceneManager::LoadSceneNow("GreenIland_theme")) << SceneManager::LastError();
  for (int i = 0; i < 240; ++i) Engine::Get().Frame(1.0f / 60.0f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  GameObject::Find("Accelerometer")->GetComponent<Slider>()->SetValue(1.0f);
  // The first platform is 750 m down the line: well within 90 s at full power.
  for (int i = 0; i < 90 * 60 && GlobalVariables::mGameState == eGAME_STATE::GamePlay; ++i) Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  ASSERT_NE(GamePlayManager::Instance.get(), nullptr);
  EXPECT_TRUE(GamePlayManager::Instance->mb_isCrashed) << "a crash, not a time-out";
  EXPECT_EQ(GamePlayManager::Instance->_iStationNo, 0) << "no stop was made";
  // The crash point is the first station's blocker, past the platform.
  GameObject* view = GameObject::Find("LevelFailedCameraView");
  ASSERT_NE(view, nullptr);
  const glm::vec3 blocker = GameObject::Find("Station1Blocker")->transform().Position();
  EXPECT_LT(glm::length(view->transform().Position() - blocker), 8.0f);
  // The crossing's cars set off as the train neared: the one from the left crossed the line ahead
  // of it, the one from the right pulled up at its gate.
  for (const char* name : {"CarLeft", "CarRight"}) {
    auto* car = GameObject::Find(name)->GetComponent<WaypointPathFollower>();
    ASSERT_NE(car, nullptr) << name;
    EXPECT_TRUE(car->finished()) << name;
    EXPECT_LT(glm::distance(car->transform().Position(), car->_WayPoints.back()->Position()), 0.5f) << name;
  }
}

// Level 6's signal and the train that crosses the line in front of it, run without the player's
// train: the start volume's call sends the other train over the crossing, and the signal's red
// time switches off the volume at the signal.
TEST_F(CarelessDriverTest, Level6SignalTurnsGreenAfterItsRedTimeAndTheOtherTrainCrossesTheLine) {
  GlobalVariables::iCurrentLevel = 6;
  GlobalVariables::i_CurrentTrainSelected = 0;
  ASSERT_TRUE(SceneManager::LoadSceneNow("GreenIland_theme")) << SceneManager::LastError();
  for (int i = 0; i < 240; ++i) Engine::Get().Frame(1.0f / 60.0f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  auto* signal = GameObject::Find("Signal1Approach")->GetComponent<TrainSignalController>();
  auto* start = GameObject::Find("AITrain1Start")->GetComponent<TrainAIEnableOnTrigger>();
  ASSERT_NE(signal, nullptr);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(start->_TrainAIScript, nullptr);
  Transform& other = start->_TrainAIScript->transform();
  const glm::vec3 crossing = GameObject::Find("AITrain1")->transform().Find("Crossing")->Position();
  const float waiting = glm::distance(other.Position(), crossing);
  EXPECT_GT(waiting, 100.0f);
  signal->SetSignaltoRed();
  start->OnTriggerToEnableAIMovement();
  ASSERT_NE(signal->_trainAlertExitCollider, nullptr);
  EXPECT_EQ(signal->_trainAlertExitCollider->gameObject().name, "Signal1Exit");
  float nearest = waiting;
  for (int i = 0; i < 24 * 60; ++i) {
    Engine::Get().Frame(1.0f / 60.0f);
    nearest = std::min(nearest, glm::distance(other.Position(), crossing));
  }
  EXPECT_LT(nearest, 1.0f) << "it passed over the crossing";
  EXPECT_GT(glm::distance(other.Position(), crossing), 25.0f) << "and is clear of it before the signal turns green";
  EXPECT_TRUE(signal->_trainAlertExitCollider->enabled()) << "still red after 24 s";
  for (int i = 0; i < 2 * 60; ++i) Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(signal->_trainAlertExitCollider->enabled());
  EXPECT_NEAR(signal->mg_signalIndicator->transform().LocalEulerAngles().x, 90.0f, 0.5f);  // the arm hangs down again
}
