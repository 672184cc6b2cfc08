/*
 * Follows one finger from its press on a collider to its lift. Poll keeps that finger's id in
 * finger_, where -1 means none, and passes over other touches while it is held. Rays are cast only
 * at press and lift, so sliding off and back still ends in a click.
 */
#include "ui/ColliderTouch.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

bool ColliderTouch::Hits(const GameObject& object, float x, float y) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay({x, y, 0.0f}), hit)) return false;
  return hit.transform && &hit.transform->gameObject() == &object;
}

ColliderTouch::Events ColliderTouch::Poll(const GameObject& object) {
  Events e;
  bool fingerSeen = false;
  for (const Touch& t : Input::touches()) {
    if (finger_ < 0) {
      if (t.phase == TouchPhase::Began && Hits(object, t.position.x, t.position.y)) {
        finger_ = t.fingerId;
        e.pressed = true;
      }
      continue;
    }
    if (t.fingerId != finger_) continue;
    fingerSeen = true;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      e.released = true;
      // A cancelled touch releases the object but does not click it.
      e.clicked = t.phase == TouchPhase::Ended && Hits(object, t.position.x, t.position.y);
      finger_ = -1;
    }
  }
  // A finger that vanished without an end (the object was switched off meanwhile) lets go.
  if (finger_ >= 0 && !fingerSeen && !e.pressed) {
    e.released = true;
    finger_ = -1;
  }
  return e;
}
