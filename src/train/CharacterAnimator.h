#pragma once
// A simple character with five poses. On the frame after changeState is set it keeps the first
// set pose of walk, run, sit, drive, idle, sets the animator's "Idle", "Walk", "Run", "Sit" and
// "Drive" to it (all off when none is set) and clears its flags.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Animator;

class CharacterAnimator : public Component {
 public:
  // The most recently enabled character; cleared when it is disabled.
  static inline Handle<CharacterAnimator> _characterAnim;

  bool walk = false;
  bool idle = false;
  bool run = false;
  bool sit = false;
  bool drive = false;
  bool changeState = false;
  Animator* _self = nullptr;

  void ChangeState();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
};
