/*
 * Holds a character's pose as independent flags and copies them to the animator on request. Other
 * code writes the flags and then raises _changeState; Update sees the request, lets ChangeState
 * push the whole set, and lowers it. The flags themselves survive the push, so whoever wants a new
 * pose must first clear the old one with SetAllStateFalse.
 */
#include "train/CharacterAnimSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Animator.h"

void CharacterAnimSelector::Start() {
  _animator = GetComponent<Animator>();
  _renderer = GetComponent<Renderer>();
}

// The request is lowered even when ChangeState finds no animator, so such a request is dropped
// rather than retried.
void CharacterAnimSelector::Update() {
  if (!_changeState) return;
  ChangeState();
  _changeState = false;
}

// Nothing here picks a winner: flags set together all reach the animator as true. After
// SetAllStateFalse with walk and NormalWalk then set, two parameters go out true and seventeen
// false.
void CharacterAnimSelector::ChangeState() {
  if (!_animator) return;
  // The order in which the characters' animation controllers take their parameters.
  const std::pair<const char*, bool> params[] = {
      {"WithGun", walkWithGun},   {"ClimbingRope", climbingRope}, {"Dancing", dancing},
      {"Sitting", sitting},       {"PsycoRun", psycoRun},         {"TalkingOnPhone", talkingOnPhone},
      {"GirlTalking", girlTalking}, {"TellingSecret", tellingSecret}, {"SittingOnRoad", sitOnRoad},
      {"Yelling", yelling},       {"Hanging", hanging},           {"Run", run},
      {"Walk", walk},             {"Dead", dead},                 {"Idle", idle},
      {"Crouch", crouch},         {"Shoot", shoot},               {"SlowRun", slowRun},
      {"NormalWalk", NormalWalk},
  };
  // False values are sent too, since that is what switches the previous pose off.
  for (const auto& [name, value] : params) _animator->SetBool(name, value);
}

// Leaves _changeState alone, so clearing by itself does not reach the animator until a push is
// requested.
void CharacterAnimSelector::SetAllStateFalse() {
  run = walk = dead = idle = dancing = sitting = crouch = climbingRope = slowRun = yelling = false;
  talkingOnPhone = girlTalking = tellingSecret = hanging = NormalWalk = shoot = walkWithGun = psycoRun = sitOnRoad = false;
}

// These strings are the field names, which differ from the animator's parameters in places:
// walkWithGun drives "WithGun" and sitOnRoad drives "SittingOnRoad".
FERRO_COMPONENT(CharacterAnimSelector) {
  type.Field("run", &CharacterAnimSelector::run)
      .Field("walk", &CharacterAnimSelector::walk)
      .Field("dead", &CharacterAnimSelector::dead)
      .Field("idle", &CharacterAnimSelector::idle)
      .Field("dancing", &CharacterAnimSelector::dancing)
      .Field("sitting", &CharacterAnimSelector::sitting)
      .Field("crouch", &CharacterAnimSelector::crouch)
      .Field("climbingRope", &CharacterAnimSelector::climbingRope)
      .Field("slowRun", &CharacterAnimSelector::slowRun)
      .Field("yelling", &CharacterAnimSelector::yelling)
      .Field("talkingOnPhone", &CharacterAnimSelector::talkingOnPhone)
      .Field("girlTalking", &CharacterAnimSelector::girlTalking)
      .Field("tellingSecret", &CharacterAnimSelector::tellingSecret)
      .Field("hanging", &CharacterAnimSelector::hanging)
      .Field("NormalWalk", &CharacterAnimSelector::NormalWalk)
      .Field("shoot", &CharacterAnimSelector::shoot)
      .Field("walkWithGun", &CharacterAnimSelector::walkWithGun)
      .Field("psycoRun", &CharacterAnimSelector::psycoRun)
      .Field("sitOnRoad", &CharacterAnimSelector::sitOnRoad)
      .Field("_changeState", &CharacterAnimSelector::_changeState)
      .Field("_animator", &CharacterAnimSelector::_animator)
      .Field("isAnimatorEnabled", &CharacterAnimSelector::isAnimatorEnabled)
      .Method("ChangeState", &CharacterAnimSelector::ChangeState)
      .Method("SetAllStateFalse", &CharacterAnimSelector::SetAllStateFalse);
}
