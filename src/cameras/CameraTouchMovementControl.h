#pragma once
// A camera that orbits a point under the player's fingers.
//
// One finger dragged inside the middle half of the screen (the touch band) turns the view around
// `target`: sideways drags turn the yaw, vertical drags the pitch (kept between yMinLimit and
// yMaxLimit). A flick keeps turning, the yaw slowing by 5 % and the pitch by 10 % per frame. Two
// fingers inside the band pinch the field of view between zoomMinimum and zoomMaximum; spreading
// them zooms in. The camera always looks at the cab anchor `_tDriverView`.
//
// In DriverView and StationView the camera copies its target exactly, at a field of view of 60.
// The mode is scene data; OnChangeCameraButtonClick (bindable to an interface button) retargets
// the camera for the current mode. On the desktop the mouse is the first finger, and W / S move the
// target along the world's forward axis (a development aid for looking along the line).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Camera;
class Transform;

enum class CAMERA_MODE : std::int32_t {
  FreeHand = 0,
  DriverView = 1,
  StationView = 2,
  InitialView = 3,
  CrashView = 4,
  LevelCompleteView = 5,
};

class CameraTouchMovementControl : public Component {
 public:
  // The scene's orbit camera, set on its first frame.
  static inline Handle<CameraTouchMovementControl> Instance;

  // --- Scene settings ------------------------------------------------------------------------------
  CAMERA_MODE eCAMERAMODE = CAMERA_MODE::FreeHand;
  Transform* _tFreeHandPos = nullptr;  // the orbit's centre
  Transform* _tDriverView = nullptr;   // the cab anchor; the orbit always looks at it
  Transform* _tStationView = nullptr;  // the station anchor
  float response = 0.1f;               // degrees per pixel of drag
  float yMinLimit = 10.0f;             // pitch limits, degrees
  float yMaxLimit = 80.0f;
  float zoomMinimum = 25.0f;           // field-of-view limits, degrees
  float zoomMaximum = 75.0f;
  float zoomResponse = 0.1f;           // degrees of field of view per pixel of pinch
  float distance = 10.0f;              // orbit radius

  // --- Run state -----------------------------------------------------------------------------------
  Transform* target = nullptr;          // orbited or copied; _tFreeHandPos after the first frame
  bool isSingleTouchEnabled = false;    // a one-finger drag is in progress
  bool isMultiTouchEnabled = false;     // a two-finger pinch is in progress
  glm::vec3 initialPos{0.0f};           // pointer position at the previous frame of the drag
  float xDiff = 0.0f, yDiff = 0.0f;     // the last frame's drag movement in pixels
  float xOffset = 0.0f, yOffset = 0.0f;  // turning speeds, degrees per frame, decaying
  glm::vec3 eulerAngle{0.0f};           // working copy of the camera's Euler angles
  float fieldOfView = 60.0f;            // the current field of view (the camera's on the first frame)
  float diffInMag = 0.0f;               // zoom speed, decaying
  float touchLeftLimit = 0.0f;          // fingers count only strictly between these screen x values
  float touchRightLimit = 0.0f;

  // For StationView / DriverView: target the matching anchor. For FreeHand: target the orbit
  // centre, jump to its pose and reset the zoom to 60. Other modes: nothing.
  void OnChangeCameraButtonClick();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TrackFingers();
  void Orbit();
  void Zoom();
  void MoveTargetByKeys();
  bool InsideBand(float x) const { return x > touchLeftLimit && x < touchRightLimit; }
  void SetCameraFieldOfView(float degrees);
};
