// The older sound button: its texture and the listener volume follow StaticVariables.
#include <memory>

#include "SoundFixture.h"
#include "audio/SoundTextureChanger.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUITexture.h"

namespace {

class SoundButtonTest : public SoundTest {
 protected:
  SoundTextureChanger* MakeButton() {
    GameObject* g = Engine::Get().CreateObject("SoundButton");
    GUITexture* texture = g->AddComponent<GUITexture>();
    SoundTextureChanger* b = g->AddComponent<SoundTextureChanger>();
    b->_soundON = on;
    b->_soundOFF = off;
    b->_target = texture;
    return b;
  }
  std::shared_ptr<Texture2D> on = std::make_shared<Texture2D>(1, 1);
  std::shared_ptr<Texture2D> off = std::make_shared<Texture2D>(1, 1);
};

// On its first frame the button sets the volume from its own flag, whatever the stored switch
// says and whatever the scene's sound controller applied when it was created.
TEST_F(SoundButtonTest, FirstFrameOverridesTheStoredSwitch) {
  for (bool soundOff : {true, false}) {
    Engine::Get().Reset();
    PlayerPrefs::SetInt("CheckForSounds", soundOff ? 0 : 1);
    StaticVariables::soundOff = soundOff;
    MakeController();
    SoundTextureChanger* button = MakeButton();
    ASSERT_FLOAT_EQ(AudioListener::volume, soundOff ? 1.0f : 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(AudioListener::volume, soundOff ? 0.0f : 1.0f) << soundOff;
    EXPECT_EQ(button->_target->texture, soundOff ? on : off) << soundOff;
  }
}

TEST_F(SoundButtonTest, ChangeTextureFollowsTheFlag) {
  SoundTextureChanger* button = MakeButton();
  Frames(1);
  StaticVariables::soundOff = true;
  button->ChangeTexture();
  EXPECT_EQ(button->_target->texture, on);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  StaticVariables::soundOff = false;
  button->ChangeTexture();
  EXPECT_EQ(button->_target->texture, off);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(SoundButtonTest, TiltButtonTogglesItsFlag) {
  SoundTextureChanger* button = MakeButton();
  Frames(1);
  button->ChangeTiltTexture();
  EXPECT_TRUE(StaticVariables::tilting);
  EXPECT_EQ(button->_target->texture, off);
  button->ChangeTiltTexture();
  EXPECT_FALSE(StaticVariables::tilting);
  EXPECT_EQ(button->_target->texture, on);
  EXPECT_FALSE(StaticVariables::soundOff);  // the sound flag is not touched
}

}  // namespace
