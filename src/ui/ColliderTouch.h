#pragma once
// Touches on an object's own collider, for the scenery buttons that are models rather than canvas
// elements: a finger that goes down over the collider (seen through the main camera) presses the
// object, lifting that finger releases it, and lifting it while still over the collider is a click.
// The mouse counts as the first finger on the desktop (Input.h).
class GameObject;

class ColliderTouch {
 public:
  struct Events {
    bool pressed = false;
    bool released = false;
    bool clicked = false;  // released over the object (comes with released)
  };

  // Call once per frame (in Update) with the object whose collider takes the touches.
  Events Poll(const GameObject& object);
  bool isHeld() const { return finger_ >= 0; }

  // Whether the main camera's ray through the screen point first hits the object's collider.
  static bool Hits(const GameObject& object, float x, float y);

 private:
  int finger_ = -1;
};
