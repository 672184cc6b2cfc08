/*
 * Plays a list of sprites as a coroutine that shows a frame, waits, and moves on. AnimateTexture
 * is the one place that starts it, and running_ holds its id so that a restart can stop the
 * earlier run.
 */
#include "ui/UIAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/GUITexture.h"
#include "platform/ui/SpriteField.h"

void UIAnimation::Start() {
  if (!_target) _target = &gameObject();
  if (fromStart) AnimateTexture();
}

void UIAnimation::AnimateTexture() {
  // Without this stop, two runs would take turns writing their frames to the same target.
  if (running_) StopCoroutine(running_);
  running_ = 0;
  // No frames: nothing to show (and a looping animation without frames would never wait).
  if (_loading.empty()) return;
  running_ = StartCoroutine(Play());
}

Routine UIAnimation::Play() {
  do {
    for (const std::shared_ptr<Sprite>& frame : _loading) {
      Show(frame);
      // Both branches suspend, so a looping run with no delay shows one sprite per game frame
      // instead of spinning forever inside one.
      if (delay > 0.0f) {
        co_await WaitForSeconds{delay};
      } else {
        co_await NextFrame{};
      }
    }
  } while (loop);
}

void UIAnimation::Show(const std::shared_ptr<Sprite>& frame) {
  if (sprites) {
    if (_spriteTarget) _spriteTarget->sprite = frame;
    return;
  }
  // The fallback matters when AnimateTexture is called before Start has filled _target.
  GameObject* target = _target ? _target : &gameObject();
  if (GUITexture* t = target->GetComponent<GUITexture>()) t->texture = frame ? frame->texture : nullptr;
}

FERRO_COMPONENT(UIAnimation) {
  type.Field("_loading", &UIAnimation::_loading)
      .Field("delay", &UIAnimation::delay)
      .Field("sprites", &UIAnimation::sprites)
      .Field("_spriteTarget", &UIAnimation::_spriteTarget)
      .Field("_target", &UIAnimation::_target)
      .Field("loop", &UIAnimation::loop)
      .Field("fromStart", &UIAnimation::fromStart)
      .Method("AnimateTexture", &UIAnimation::AnimateTexture);
}
