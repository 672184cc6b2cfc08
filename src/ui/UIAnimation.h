#pragma once
// A frame-by-frame picture: the sprites of _loading shown one after another, one every `delay`
// seconds, on a world sprite (`sprites` set, on _spriteTarget) or as the texture of a legacy screen
// texture (on _target, its own object when unset). After the last frame it starts over when `loop`
// is set. It starts on its first frame when `fromStart` is set, or when AnimateTexture is called.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture2D.h"

class GameObject;
class SpriteRenderer;

class UIAnimation : public Component {
 public:
  std::vector<std::shared_ptr<Sprite>> _loading;
  float delay = 0.1f;
  bool sprites = false;
  SpriteRenderer* _spriteTarget = nullptr;
  GameObject* _target = nullptr;
  bool loop = false;
  bool fromStart = false;

  // Starts (or restarts) the animation from its first frame.
  void AnimateTexture();

  void Start() override;

 private:
  Routine Play();
  void Show(const std::shared_ptr<Sprite>& frame);
  RoutineId running_ = 0;
};
