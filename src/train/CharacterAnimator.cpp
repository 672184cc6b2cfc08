/*
 * Turns a set of pose requests into a single animator pose. Callers set pose flags and
 * changeState; Update then runs ChangeState, which ranks the flags, writes all five parameters and
 * consumes the request.
 */
#include "train/CharacterAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Animator.h"

// An occupied slot is left as it is, so a character enabled later does not replace the one already
// held.
void CharacterAnimator::OnEnable() {
  if (!_characterAnim) _characterAnim = this;
}

void CharacterAnimator::OnDisable() {
  if (_characterAnim) _characterAnim = nullptr;
}

void CharacterAnimator::Start() { _self = GetComponent<Animator>(); }

void CharacterAnimator::Update() {
  if (changeState) ChangeState();
}

void CharacterAnimator::ChangeState() {
  // One pose only: the first set one in this order wins.
  const bool keepWalk = walk;
  // Each test excludes the poses ranked above it: with walk and sit both set, keepWalk is true and
  // keepSit false.
  const bool keepRun = !keepWalk && run;
  const bool keepSit = !keepWalk && !keepRun && sit;
  const bool keepDrive = !keepWalk && !keepRun && !keepSit && drive;
  const bool keepIdle = !keepWalk && !keepRun && !keepSit && !keepDrive && idle;
  if (_self) {
    _self->SetBool("Idle", keepIdle);
    _self->SetBool("Walk", keepWalk);
    _self->SetBool("Run", keepRun);
    _self->SetBool("Sit", keepSit);
    _self->SetBool("Drive", keepDrive);
  }
  // Cleared even without an animator, so the next request starts from no pose.
  walk = idle = run = sit = drive = false;
  changeState = false;
}

FERRO_COMPONENT(CharacterAnimator) {
  type.Field("walk", &CharacterAnimator::walk)
      .Field("idle", &CharacterAnimator::idle)
      .Field("run", &CharacterAnimator::run)
      .Field("sit", &CharacterAnimator::sit)
      .Field("drive", &CharacterAnimator::drive)
      .Field("changeState", &CharacterAnimator::changeState)
      .Field("_self", &CharacterAnimator::_self)
      .Method("ChangeState", &CharacterAnimator::ChangeState);
}
