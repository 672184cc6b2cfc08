#pragma once
// The older sound button: a screen-space texture that shows the sound state kept in
// StaticVariables::soundOff, and sets the listener volume from it. A scene holding one sets the
// volume from that flag on the button's first frame, whatever the stored sound switch says.
#include <memory>

#include "platform/core/Component.h"

class GUITexture;
class Texture2D;

class SoundTextureChanger : public Component {
 public:
  std::shared_ptr<Texture2D> _soundOFF;  // scene
  std::shared_ptr<Texture2D> _soundON;   // scene
  GUITexture* _target = nullptr;         // scene: the button

  // Shows _soundON while soundOff is true and _soundOFF while it is false; sets the volume again.
  void ChangeTexture();
  // Flips StaticVariables::tilting: true -> false shows _soundON, false -> true shows _soundOFF.
  void ChangeTiltTexture();

  void Start() override;

 private:
  static void ApplyVolume();
  void Show(const std::shared_ptr<Texture2D>& texture);
};
