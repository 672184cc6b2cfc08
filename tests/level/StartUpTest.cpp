// Start-up of a driving scene: level set-up, the controller's first frame, driving begins, camera
// views.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace {

using level_test::LevelOptions;
using level_test::LevelTest;

TEST_F(LevelTest, LevelEnablerKeepsOnlyTheChosenLevelRootAndStartsDrivingForward) {
  LevelEnabler::TrainDirection = -1;  // as a previous run in reverse leaves it
  LevelEnabler::ReverseDone = true;
  GlobalVariables::iCurrentLevel = 12;
  Engine& e = Engine::Get();
  e.BeginBatch();
  LevelEnabler* le = Make("LevelSetup")->AddComponent<LevelEnabler>();
  std::vector<GameObject*> roots;
  for (int n = 11; n <= 15; ++n) roots.push_back(Make("Level" + std::to_string(n)));
  roots.push_back(Make("Level120"));  // a longer name must not match
  le->levels_all = roots;
  e.EndBatch();

  EXPECT_EQ(le->LevelName, "Level12");
  for (GameObject* root : roots) EXPECT_EQ(root->activeSelf(), root->name == "Level12") << root->name;
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_EQ(LevelEnabler::mee.get(), le);

  // A level the scene does not hold leaves no level content on.
  Engine::Get().Reset();
  GlobalVariables::iCurrentLevel = 30;
  e.BeginBatch();
  LevelEnabler* none = Make("LevelSetup")->AddComponent<LevelEnabler>();
  GameObject* only = Make("Level3");
  none->levels_all = {only};
  e.EndBatch();
  EXPECT_FALSE(only->activeSelf());
}

TEST_F(LevelTest, FirstFrameSetsUpTheInterfaceTheTrainAndTheFirstLeg) {
  GamePlayManager::mi_XPPoint = 480;  // left over from the previous run
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  PlayerPrefs::SetInt("CheckForSounds", 1);
  Build({.level = 12, .legSeconds = {90, 60}, .train = 2});

  EXPECT_EQ(GamePlayManager::Instance.get(), manager);
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::GamePlay);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 12);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
  EXPECT_EQ(manager->_scrLevelData, levelData);
  EXPECT_EQ(manager->_gAccelSlider, accel);
  EXPECT_EQ(manager->_gSpeed, speed);
  EXPECT_EQ(manager->_WarningText, warning);
  EXPECT_EQ(manager->_LevelComplete, complete);
  EXPECT_EQ(manager->_ExitPopUp, exitPopup);
  EXPECT_EQ(manager->_GamePlayUI, &hudCanvas->transform());
  EXPECT_EQ(warning->text, "");

  // Thresholds from the level's parameters.
  EXPECT_EQ(manager->requiredXP1, 1250);
  EXPECT_EQ(manager->requiredXP2, 2125);
  EXPECT_EQ(manager->requiredXP3, 2500);

  // The chosen locomotive stands at TrainPos.
  ASSERT_NE(manager->_CurrentTrainObject, nullptr);
  EXPECT_EQ(manager->_CurrentTrainObject->name, "Locomotive3");
  EXPECT_EQ(manager->_CurrentTrainObject->transform().Position(), glm::vec3(5.0f, 0.5f, -20.0f));

  // All six popups hidden by their canvases, their objects still active; the driving layer shown.
  for (ButtonAnims* p : {complete, failed, pause, exitPopup, rate, share}) {
    EXPECT_FALSE(Shown(p)) << p->gameObject().name;
    EXPECT_TRUE(p->gameObject().activeSelf());
  }
  EXPECT_TRUE(hudCanvas->enabled());
  for (Image* star : lcStars) EXPECT_FALSE(star->enabled());
  for (const char* name : {"LC_XP1", "LC_XP2", "LC_XP3", "LC_XPEarned", "LC_RewardEarned"})
    EXPECT_EQ(GameObject::Find(name)->GetComponent<Text>()->text, "") << name;

  // Level labels: authored text, a space, the level -- once per scene load.
  RunFor(0.5f);
  EXPECT_EQ(pauseLevel->text, "Current Level 12");
  EXPECT_EQ(lfLevel->text, "Level 12");
  EXPECT_EQ(lcLevel->text, "Level 12");

  // The first leg is loaded and, on any level but 1, runs as soon as driving starts.
  EXPECT_EQ(timerText->text, "01:30");
  EXPECT_TRUE(timer->isStartUpdate);
  // Sound off in the store: the "off" image.
  EXPECT_EQ(soundButton->sprite, manager->_SoundImgs[1]);
  // The waiting-train sound starts with the scene.
  EXPECT_EQ(Plays("TrainSource"), std::vector<std::string>{"crowd"});
}

TEST_F(LevelTest, DrivingStartsWithTheTutorialOnlyOnLevelOne) {
  Build({.level = 1, .stops = 1, .legSeconds = {90}});
  EXPECT_FALSE(timer->isStartUpdate);
  StartDriving();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Accelration);
  EXPECT_TRUE(manager->IsInstructionAvlaiable);
  // The countdown shows the first leg but stands until the tutorial is over.
  RunFor(2.0f);
  EXPECT_EQ(timerText->text, "01:30");

  Engine::Get().Reset();
  Build({.level = 7});
  StartDriving();
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_FALSE(manager->IsInstructionAvlaiable);
  RunFor(2.1f);
  EXPECT_EQ(timerText->text, "01:28");
}

TEST_F(LevelTest, CameraButtonCyclesTheFourViewsAndStaticZonesHoldTheView) {
  Build();
  StartDriving();
  const std::vector<std::pair<int, e_CAMERA_MODE>> cycle = {{1, e_CAMERA_MODE::DriverView},
                                                            {2, e_CAMERA_MODE::StationView},
                                                            {3, e_CAMERA_MODE::TrainFullView},
                                                            {0, e_CAMERA_MODE::FreeHandView}};
  for (const auto& [view, mode] : cycle) {
    manager->OnChangeCameraButtonClick();
    EXPECT_EQ(manager->iCameraCurrentView, view);
    EXPECT_EQ(GlobalVariables::mCameraMode, mode);
  }

  manager->OnChangeCameraButtonClick();  // driver view
  GameObject* spot = Make("BridgeSpot");
  manager->OnStaticCameraEntry(&spot->transform());
  EXPECT_TRUE(manager->isStaticCamera);
  EXPECT_EQ(manager->cameraOldTag, 1);
  manager->OnChangeCameraButtonClick();
  manager->OnChangeCameraButtonClick();
  EXPECT_EQ(manager->iCameraCurrentView, 1);
  manager->OnStaticCameraExit();
  EXPECT_FALSE(manager->isStaticCamera);
  EXPECT_EQ(manager->iCameraCurrentView, 1);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);

  // Fixed views: 10 is the crash view; a number outside the table keeps the mode.
  manager->SetCameraBasedOnTag(10);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  manager->SetCameraBasedOnTag(7);
  EXPECT_EQ(manager->iCameraCurrentView, 7);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  // From the crash view the button starts the cycle again.
  manager->SetCameraBasedOnTag(10);
  manager->OnChangeCameraButtonClick();
  EXPECT_EQ(manager->iCameraCurrentView, 0);
}

TEST_F(LevelTest, LayersSwitchCanvasesNotObjects) {
  Build();
  Text* label = MakeText("ResultLabel", &complete->gameObject(), "kept");
  manager->SetVisibleLayer(&complete->transform());
  EXPECT_TRUE(Shown(complete));
  manager->SetInviisbleLayer(&complete->transform());
  EXPECT_FALSE(Shown(complete));
  EXPECT_TRUE(label->gameObject().activeInHierarchy());
  EXPECT_EQ(label->text, "kept");
  manager->SetVisibleLayer(nullptr);  // a missing layer is no fault
}

TEST_F(LevelTest, SceneFieldsAndMethodsAreRegistered) {
  const TypeInfo* gm = ComponentRegistry::Get().Find("GamePlayManager");
  ASSERT_NE(gm, nullptr);
  for (const char* field : {"_cColorForNormalText", "_cColorForWaringText", "_DiffTrains", "_SoundImgs",
                            "_scrTrackChangeHandlerInOrder", "_StationTrigger", "_StationRoadBlocker",
                            "_StationCharacters", "mf_TimerTargetToCalculateXP", "mb_IsStationLeftSide"})
    EXPECT_NE(gm->FindField(field), nullptr) << field;
  // Delayed calls go by name: each must reach its method.
  for (const char* method : {"disableWaringingText", "CheckForLevelComplete", "GoAgain", "SetXPandStarsCount",
                             "EnableLevelFailedPopUp", "SetDelayOnPause", "makedelaypause", "OnButtonClick",
                             "StartGamePlayAfterInitialCameraPos"})
    EXPECT_NE(gm->FindMethod(method), nullptr) << method;
  for (const char* type : {"GameTimerHandler", "LevelEnabler", "ButtonAnims", "InstructionHandler", "AdManager"})
    EXPECT_NE(ComponentRegistry::Get().Find(type), nullptr) << type;
}

}  // namespace
