#pragma once
// The pose of a passenger: nineteen flags, pushed to the animator's boolean parameters on the
// frame after _changeState is set. The station logic clears them all and sets walk, NormalWalk
// and _changeState to walk a passenger to the train.
#include "platform/core/Component.h"

class Animator;
class Renderer;

class CharacterAnimSelector : public Component {
 public:
  bool run = false;
  bool walk = false;
  bool dead = false;
  bool idle = false;
  bool dancing = false;
  bool sitting = false;
  bool crouch = false;
  bool climbingRope = false;
  bool slowRun = false;
  bool yelling = false;
  bool talkingOnPhone = false;
  bool girlTalking = false;
  bool tellingSecret = false;
  bool hanging = false;
  bool NormalWalk = false;
  bool shoot = false;
  bool walkWithGun = false;
  bool psycoRun = false;
  bool sitOnRoad = false;

  bool _changeState = false;  // apply the flags on the next frame
  Animator* _animator = nullptr;
  Renderer* _renderer = nullptr;
  bool isAnimatorEnabled = false;

  // Pushes all nineteen flags to the animator, in the animator's parameter order.
  void ChangeState();
  void SetAllStateFalse();

  void Start() override;
  void Update() override;
};
