/*
 * Shows one of two textures for a sound or tilt flag held in StaticVariables, and sets the
 * listener volume from the sound flag.
 */
#include "audio/SoundTextureChanger.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/GUITexture.h"
#include "state/StaticVariables.h"

FERRO_COMPONENT(SoundTextureChanger) {
  type.Field("_soundOFF", &SoundTextureChanger::_soundOFF)
      .Field("_soundON", &SoundTextureChanger::_soundON)
      .Field("_target", &SoundTextureChanger::_target)
      .Method("ChangeTexture", &SoundTextureChanger::ChangeTexture)
      .Method("ChangeTiltTexture", &SoundTextureChanger::ChangeTiltTexture);
}

void SoundTextureChanger::ApplyVolume() { AudioListener::volume = StaticVariables::soundOff ? 0.0f : 1.0f; }

// Without a target nothing is drawn, but callers still update their flag or the volume.
void SoundTextureChanger::Show(const std::shared_ptr<Texture2D>& texture) {
  if (_target) _target->texture = texture;
}

void SoundTextureChanger::Start() {
  ApplyVolume();
  ChangeTexture();
}

// Does not flip soundOff itself: change the flag first, then call this to bring picture and volume
// in line.
void SoundTextureChanger::ChangeTexture() {
  Show(StaticVariables::soundOff ? _soundON : _soundOFF);
  ApplyVolume();
}

// Unlike ChangeTexture, this flips its own flag and leaves the volume alone.
void SoundTextureChanger::ChangeTiltTexture() {
  if (StaticVariables::tilting) {
    StaticVariables::tilting = false;
    Show(_soundON);
  } else {
    StaticVariables::tilting = true;
    Show(_soundOFF);
  }
}
