// A driving scene read from a scene file: the registered fields of the level components take the
// values and references content authors give them, and the by-name bindings reach their methods.
#include <gtest/gtest.h>

#include <string>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneFiles.h"
#include "train/TrackChangeHandler.h"

namespace {

using level_test::LevelTest;

TEST_F(LevelTest, SceneFileBuildsALevelTheControllerCanRun) {
  GlobalVariables::iCurrentLevel = 3;
  GlobalVariables::i_CurrentTrainSelected = 1;
  ASSERT_TRUE(SceneFiles::Install(std::string(FERRO_TEST_DATA_DIR) + "/fixtures"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("LevelScene")) << SceneManager::LastError();
  Frame();

  GamePlayManager* gm = GamePlayManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(GameObject::Find("Level6"), nullptr);  // only the chosen level is on
  ASSERT_NE(GameObject::Find("Level3"), nullptr);
  ASSERT_NE(gm->_scrLevelData, nullptr);
  EXPECT_EQ(gm->_scrLevelData->mi_Level, 3);
  EXPECT_EQ(gm->requiredXP3, 200);

  EXPECT_EQ(gm->_cColorForWaringText, Color(1, 0, 0, 1));
  EXPECT_FALSE(gm->mb_IsStationLeftSide);
  EXPECT_FLOAT_EQ(gm->mf_TimerTargetToCalculateXP, 0.5f);
  ASSERT_EQ(gm->_StationTrigger.size(), 1u);
  EXPECT_EQ(gm->_StationTrigger[0]->gameObject().name, "StopZone");
  ASSERT_EQ(gm->_StationRoadBlocker.size(), 1u);
  EXPECT_EQ(gm->_StationRoadBlocker[0]->name, "Blocker");
  ASSERT_EQ(gm->_StationCharacters.size(), 1u);
  ASSERT_EQ(gm->_StationCharacters[0]._characterInStationLeftSide.size(), 1u);
  EXPECT_EQ(gm->_StationCharacters[0]._characterInStationLeftSide[0]->name, "P1");
  EXPECT_EQ(gm->_StationCharacters[0]._characterInStationRightSide[0]->name, "P2");
  ASSERT_EQ(gm->_scrTrackChangeHandlerInOrder.size(), 1u);
  EXPECT_EQ(gm->_scrTrackChangeHandlerInOrder[0]->gameObject().name, "Switch1");

  ASSERT_NE(gm->_CurrentTrainObject, nullptr);
  EXPECT_EQ(gm->_CurrentTrainObject->name, "Locomotive2");
  EXPECT_EQ(gm->_CurrentTrainObject->transform().Position(), glm::vec3(2, 0, 30));
  EXPECT_EQ(GameObject::Find("Timer")->GetComponent<Text>()->text, "01:10");
  EXPECT_EQ(GameObject::Find("LC_LevleNo")->GetComponent<Text>()->text, "Level 3");
  EXPECT_EQ(GameObject::Find("LC_XP1")->GetComponent<Text>()->text, "");

  // A canvas button bound to the level set-up with its name reaches the controller.
  gm->StartGamePlayAfterInitialCameraPos();
  LevelEnabler* le = LevelEnabler::mee.get();
  ASSERT_NE(le, nullptr);
  const MethodInfo* click = ComponentRegistry::Get().Of(*le)->FindMethod("OnButtonClick");
  ASSERT_NE(click, nullptr);
  click->call(*le, "PauseButton");
  EXPECT_TRUE(GameObject::Find("PausePopUp")->GetComponent<Canvas>()->enabled());

  // The popup's dimming overlay follows its show and hide.
  auto* popup = GameObject::Find("LevelComplete")->GetComponent<ButtonAnims>();
  Image* dim = GameObject::Find("Dim")->GetComponent<Image>();
  popup->CallAllAnims();
  EXPECT_TRUE(dim->enabled());
  popup->ReverseAll();
  EXPECT_FALSE(dim->enabled());
}

}  // namespace
