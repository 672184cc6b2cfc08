#include "cameras/CameraTouchMovementControl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

FERRO_COMPONENT(CameraTouchMovementControl) {
  type.Field("eCAMERAMODE", &CameraTouchMovementControl::eCAMERAMODE)
      .Field("_tFreeHandPos", &CameraTouchMovementControl::_tFreeHandPos)
      .Field("_tDriverView", &CameraTouchMovementControl::_tDriverView)
      .Field("_tStationView", &CameraTouchMovementControl::_tStationView)
      .Field("response", &CameraTouchMovementControl::response)
      .Field("yMinLimit", &CameraTouchMovementControl::yMinLimit)
      .Field("yMaxLimit", &CameraTouchMovementControl::yMaxLimit)
      .Field("zoomMinimum", &CameraTouchMovementControl::zoomMinimum)
      .Field("zoomMaximum", &CameraTouchMovementControl::zoomMaximum)
      .Field("zoomResponse", &CameraTouchMovementControl::zoomResponse)
      .Field("distance", &CameraTouchMovementControl::distance)
      .Method("OnChangeCameraButtonClick", &CameraTouchMovementControl::OnChangeCameraButtonClick);
}

namespace {

// The copied views (cab, station) and a freshly chosen orbit are shown at this field of view.
constexpr float kStandardFieldOfView = 60.0f;
// A flick keeps turning: the yaw loses 5 % of its speed per frame, the pitch and the zoom 10 %.
constexpr float kYawDecay = 0.95f;
constexpr float kPitchDecay = 0.9f;
constexpr float kZoomDecay = 0.9f;
// Movements below these (pixels) keep the speed the last real movement gave.
constexpr float kDragDeadZone = 0.01f;
constexpr float kPinchDeadZone = 0.001f;
// W / S move the target this far along the world's forward axis per frame.
constexpr float kKeyStep = 0.1f;

// Euler angles come back in [0, 360); a camera pitched slightly upwards reads as 350 degrees and
// must clamp to the lower pitch limit, not the upper one.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void CameraTouchMovementControl::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void CameraTouchMovementControl::Start() {
  Instance = this;
  diffInMag = 0.0f;
  if (const Camera* cam = GetComponent<Camera>()) fieldOfView = cam->fieldOfView;
  eulerAngle = transform().EulerAngles();
  // Whole pixels, as the screen is counted: only the middle half of the screen turns the view,
  // the quarters at either side belong to the driving controls.
  touchLeftLimit = static_cast<float>(Screen::width / 4);
  touchRightLimit = static_cast<float>(Screen::width - Screen::width / 4);
  target = _tFreeHandPos;
}

void CameraTouchMovementControl::SetCameraFieldOfView(float degrees) {
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = degrees;
}

void CameraTouchMovementControl::OnChangeCameraButtonClick() {
  // A missing anchor keeps the current target, so the view stays usable.
  switch (eCAMERAMODE) {
    case CAMERA_MODE::StationView:
      if (_tStationView) target = _tStationView;
      break;
    case CAMERA_MODE::DriverView:
      if (_tDriverView) target = _tDriverView;
      break;
    case CAMERA_MODE::FreeHand:
      if (_tFreeHandPos) {
        target = _tFreeHandPos;
        transform().SetPosition(_tFreeHandPos->Position());
        transform().SetRotation(_tFreeHandPos->Rotation());
      }
      // The orbit's own zoom is what the camera shows every frame, so that is what is reset.
      fieldOfView = kStandardFieldOfView;
      SetCameraFieldOfView(kStandardFieldOfView);
      break;
    default:
      break;
  }
}

void CameraTouchMovementControl::Update() {
  if (eCAMERAMODE == CAMERA_MODE::DriverView || eCAMERAMODE == CAMERA_MODE::StationView) {
    if (target) {
      transform().SetPosition(target->Position());
      transform().SetRotation(target->Rotation());
    }
    SetCameraFieldOfView(kStandardFieldOfView);
    return;
  }
  TrackFingers();
  Orbit();
  Zoom();
  MoveTargetByKeys();
}

void CameraTouchMovementControl::TrackFingers() {
  const int count = Input::touchCount();
  if (count == 1) {
    // A pinch needs two fingers; the one left after a pinch does not turn the view either.
    isMultiTouchEnabled = false;
    const Touch touch = Input::GetTouch(0);
    const glm::vec3 pointer(touch.position, 0.0f);
    if (!InsideBand(pointer.x)) {
      isSingleTouchEnabled = false;
    } else if (touch.phase == TouchPhase::Began) {
      initialPos = pointer;
      isSingleTouchEnabled = true;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isSingleTouchEnabled = false;
    } else if (isSingleTouchEnabled) {
      xDiff = pointer.x - initialPos.x;
      yDiff = pointer.y - initialPos.y;
      initialPos = pointer;
      if (std::abs(xDiff) > kDragDeadZone) xOffset = xDiff * response;
      if (std::abs(yDiff) > kDragDeadZone) yOffset = yDiff * response;
    }
  } else if (count == 2) {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = InsideBand(Input::GetTouch(0).position.x) && InsideBand(Input::GetTouch(1).position.x);
  } else {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = false;
  }
}

void CameraTouchMovementControl::Orbit() {
  xOffset *= kYawDecay;
  yOffset *= kPitchDecay;
  eulerAngle = transform().EulerAngles();
  eulerAngle.x = std::clamp(Signed(eulerAngle.x) - yOffset, yMinLimit, yMaxLimit);
  eulerAngle.y += xOffset;
  transform().SetEulerAngles(eulerAngle);
  if (target) transform().SetPosition(target->Position() + transform().Rotation() * glm::vec3(0.0f, 0.0f, -distance));
  if (_tDriverView) transform().LookAt(_tDriverView->Position());
}

void CameraTouchMovementControl::Zoom() {
  if (isMultiTouchEnabled && Input::touchCount() == 2) {
    const Touch a = Input::GetTouch(0);
    const Touch b = Input::GetTouch(1);
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float now = glm::length(a.position - b.position);
    const float m = before - now;  // fingers spreading: negative, the view narrows
    if (std::abs(m) > kPinchDeadZone) diffInMag = m * zoomResponse;
  }
  diffInMag *= kZoomDecay;
  fieldOfView = std::clamp(fieldOfView + diffInMag, zoomMinimum, zoomMaximum);
  SetCameraFieldOfView(fieldOfView);
}

void CameraTouchMovementControl::MoveTargetByKeys() {
  if (!target) return;
  float step = 0.0f;
  if (Input::GetKey(KeyCode::W)) {
    step = kKeyStep;
  } else if (Input::GetKey(KeyCode::S)) {
    step = -kKeyStep;
  }
  if (step != 0.0f) target->SetPosition(target->Position() + glm::vec3(0.0f, 0.0f, step));
}
