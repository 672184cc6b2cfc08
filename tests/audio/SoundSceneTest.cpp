// The sound objects built from a scene file, as content authors them.
#include <string>

#include "SoundFixture.h"
#include "audio/SoundTextureChanger.h"
#include "platform/scene/SceneFiles.h"
#include "platform/ui/GUITexture.h"

namespace {

TEST_F(SoundTest, SceneFileSetsEveryClipAndSource) {
  ASSERT_TRUE(SceneFiles::Install(std::string(FERRO_TEST_DATA_DIR) + "/fixtures"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("SoundScene"));
  SoundController* c = SoundController::Instance.get();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->_HornClip->name(), "horn");
  EXPECT_EQ(c->Trainidle->name(), "engine_idle");
  ASSERT_NE(c->_HornSource, nullptr);
  EXPECT_EQ(c->_HornSource->gameObject().name, "Horn");
  EXPECT_EQ(c->_TrainSource->gameObject().name, "Engine");
  EXPECT_EQ(c->_LevelCompleted->gameObject().name, "Completed");
  // The references were in place when the controller woke: its music started.
  EXPECT_THAT(Ops("Music"), ::testing::ElementsAre("Play music_drive"));

  c->playTrainidle();
  c->OnButtonClick2();
  EXPECT_THAT(Ops("Engine"), ::testing::ElementsAre("Play engine_idle"));
  EXPECT_THAT(Ops("Button2"), ::testing::ElementsAre("PlayOneShot click2"));

  auto* button = GameObject::Find("SoundButton")->GetComponent<SoundTextureChanger>();
  EXPECT_EQ(button->_target, GameObject::Find("SoundButton")->GetComponent<GUITexture>());
}

}  // namespace
