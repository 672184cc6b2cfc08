/*
 * Drives the game camera: first a timed fly-by of the opening views, then one of several modes
 * that follow, copy or circle a target. SetTargetForCameraToFollow and SetCameraToStatic choose
 * the target and its distance, height and damping, and LateUpdate then moves the camera by
 * GlobalVariables::mCameraMode. Touch input never moves the camera directly; it changes
 * rotationOffSet and height, which Follow turns into a position. Because these settings are shared
 * by the modes, a mode that does not set one inherits it from the mode before.
 */
#include "cameras/CameraSmoothFollowWithRotation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

// Start invokes FindObjectsAtStartForPsotions by its string, so the name registered here and the
// one used there must stay the same.
FERRO_COMPONENT(CameraSmoothFollowWithRotation) {
  type.Field("totalInitalViews", &CameraSmoothFollowWithRotation::totalInitalViews)
      .Field("mf_TargetTimerForCameraChange", &CameraSmoothFollowWithRotation::mf_TargetTimerForCameraChange)
      .Field("target", &CameraSmoothFollowWithRotation::target)
      .Field("distance", &CameraSmoothFollowWithRotation::distance)
      .Field("height", &CameraSmoothFollowWithRotation::height)
      .Field("rotationOffSet", &CameraSmoothFollowWithRotation::rotationOffSet)
      .Field("rotationDamping", &CameraSmoothFollowWithRotation::rotationDamping)
      .Field("heightDamping", &CameraSmoothFollowWithRotation::heightDamping)
      .Field("mf_FreeHandResponse", &CameraSmoothFollowWithRotation::mf_FreeHandResponse)
      .Field("limitOnDirection", &CameraSmoothFollowWithRotation::limitOnDirection)
      .Method("SetTargetForCameraToFollow", &CameraSmoothFollowWithRotation::SetTargetForCameraToFollow)
      .Method("FindObjectsAtStartForPsotions", &CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions);
}

namespace {

// Scenery layers that are drawn only up to kSceneryCullDistance from the camera, so the far
// landscape does not cost draw calls on phones.
constexpr int kFirstSceneryLayer = 8;
constexpr int kLastSceneryLayer = 11;
constexpr float kSceneryCullDistance = 200.0f;

// The free view's height above its anchor stays in this band, however far the player drags.
constexpr float kFreeViewLowest = 3.5f;
constexpr float kFreeViewHighest = 10.0f;
// A flick keeps turning the free view, losing a tenth of its speed every frame.
constexpr float kFreeViewDecay = 0.9f;
// The crash view circles by this many degrees every frame.
constexpr float kCrashCircleStep = 0.25f;

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Interpolates between two headings along the shorter way round.
float LerpAngle(float from, float to, float t) {
  // The difference is brought into the range above -180 up to 180. From 350 to 10 it is -340,
  // becomes 20, and the camera turns 20 degrees forward through north; from 10 to 350 it is 340
  // and becomes -20. The result may pass 360, which is harmless for a heading.
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from + delta * Clamp01(t);
}

Transform* FindAnchor(const std::string& name) {
  GameObject* g = GameObject::Find(name);
  return g ? &g->transform() : nullptr;
}

// A stored anchor, or the scene object of that name when it was not found yet (a mode chosen
// before the anchors were looked up).
Transform* AnchorOrFind(Transform* stored, const char* name) { return stored ? stored : FindAnchor(name); }

}  // namespace

void CameraSmoothFollowWithRotation::Awake() { Instance = this; }

void CameraSmoothFollowWithRotation::OnDestroy() {
  // Only the current holder clears the handle, so a camera that has since taken over stays
  // reachable.
  if (Instance.get() == this) Instance = nullptr;
}

void CameraSmoothFollowWithRotation::Start() {
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  mf_TimerForCameraChange = 0.0f;
  _icurrentInitialCamera = 0;
  _arrInitialViewList.clear();

  // A missing view keeps its place in the list, so the fly-by keeps its timing; the camera simply
  // stays where it is during that view.
  for (int i = 1; i <= totalInitalViews; ++i) {
    // View names count from 1, while their places in the list count from 0: "Pos1" is entry 0.
    const std::string name = "Pos" + std::to_string(i);
    Transform* view = FindAnchor(name);
    if (!view) Log::Warning("CameraSmoothFollowWithRotation: no opening view \"{}\" in the scene", name);
    _arrInitialViewList.push_back(view);
  }

  if (Camera* cam = GetComponent<Camera>()) {
    // Each layer's entry is written, so distances set on the camera beforehand are lost: layers 8
    // to 11 get 200, the others 0.
    for (int layer = 0; layer < static_cast<int>(cam->layerCullDistances.size()); ++layer) {
      const bool scenery = layer >= kFirstSceneryLayer && layer <= kLastSceneryLayer;
      cam->layerCullDistances[static_cast<std::size_t>(layer)] = scenery ? kSceneryCullDistance : 0.0f;
    }
  }

  // Drags that start in the screen's margins (where the driving controls sit) do not turn the view.
  const float w = static_cast<float>(Screen::width);
  // On a screen of 1800 by 1000 the drag region runs from 180 to 1600 across and from 125 to 900
  // in height.
  const float h = static_cast<float>(Screen::height);
  XTouchSwipeLowerLimit = w / 10.0f;
  XTouchSwipeHighrLimit = w - w / 9.0f;
  YTouchSwipeLowerLimit = h * 0.125f;
  YTouchSwipeHigherLimit = h - h / 10.0f;

  GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
  // The anchors are looked up a little later; a mode chosen before then finds its own through
  // AnchorOrFind.
  Invoke("FindObjectsAtStartForPsotions", 0.1f);
  // In InitialView mode this reaches the default case, so the target and distances set in the
  // scene are kept.
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions() {
  _tDriverView = FindAnchor("DriverView");
  _tFreeHandView = FindAnchor("FreeHandDriverView");
  _tBridgeView1 = FindAnchor("BridgeView_1");
  _tTrainFullView = FindAnchor("TrainFullView");
}

void CameraSmoothFollowWithRotation::ApplyDriverSettings() {
  // Jumps straight to the cab's pose, so the change of view does not glide across the scene. If
  // the cab is missing, the settings below still apply to the old target.
  if (Transform* cab = AnchorOrFind(_tDriverView, "DriverView")) {
    target = cab;
    transform().SetPosition(cab->Position());
    transform().SetRotation(cab->Rotation());
  }
  distance = 1.0f;
  height = 0.0f;
  rotationOffSet = glm::vec3(0.0f);
  // Follow multiplies damping by the frame time and caps it at 1, so at 100 any frame of 0.01 s or
  // longer closes the whole gap and the view is rigidly tied to the cab.
  rotationDamping = 100.0f;
  heightDamping = 100.0f;
}

// Must be called after mCameraMode is changed, since it reads the mode from there. BridgeView_1
// has no case here; SetCameraToStatic sets that one up.
void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  // A missing anchor keeps the current target: the view stays usable instead of freezing.
  auto retarget = [this](Transform* anchor) {
    if (anchor) target = anchor;
  };
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeHandView:
      retarget(AnchorOrFind(_tFreeHandView, "FreeHandDriverView"));
      distance = 10.0f;
      height = 3.5f;
      rotationOffSet = glm::vec3(0.0f, 10.0f, 0.0f);
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::DriverView:
      ApplyDriverSettings();
      break;
    case e_CAMERA_MODE::StationView: {
      const GamePlayManager* level = GamePlayManager::Instance.get();
      // The side is read only now: if it changes later, the view moves over only when this method
      // runs again. Without a level the left side is used.
      const bool left = level ? level->mb_IsStationLeftSide : true;
      retarget(FindAnchor(left ? "StationViewLeft" : "StationViewRight"));
      distance = 10.0f;
      height = 5.0f;
      break;
    }
    case e_CAMERA_MODE::CrashView:
      // A level lost by time has no crash point: circle the free-view anchor instead.
      if (Transform* crash = FindAnchor("LevelFailedCameraView")) {
        _tLevelFailedView = crash;
        retarget(crash);
      } else {
        retarget(AnchorOrFind(_tFreeHandView, "FreeHandDriverView"));
      }
      distance = 5.0f;
      height = 5.0f;
      rotationOffSet = glm::vec3(0.0f);
      rotationDamping = 1.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::TrainFullView:
      retarget(AnchorOrFind(_tTrainFullView, "TrainFullView"));
      rotationOffSet = glm::vec3(0.0f);
      break;
    default:
      break;
  }
}

// Sets the mode in every case but picks a target only for the driver and bridge views; any other
// mode keeps the current target and settings until SetTargetForCameraToFollow is called.
void CameraSmoothFollowWithRotation::SetCameraToStatic(Transform* /*targetTransform*/, e_CAMERA_MODE cameraMode) {
  GlobalVariables::mCameraMode = cameraMode;
  if (cameraMode == e_CAMERA_MODE::DriverView) {
    ApplyDriverSettings();
  } else if (cameraMode == e_CAMERA_MODE::BridgeView_1) {
    if (Transform* bridge = AnchorOrFind(_tBridgeView1, "BridgeView_1")) target = bridge;
    rotationOffSet = glm::vec3(0.0f);
    rotationDamping = 1.0f;
    heightDamping = 3.0f;
  }
}

// The opening views come before the target check because they need no target.
void CameraSmoothFollowWithRotation::LateUpdate() {
  if (GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    PlayOpeningViews();
    return;
  }
  if (!target) return;
  TrackTouch();
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeHandView:
      FreeViewDrag();
      Follow();
      break;
    case e_CAMERA_MODE::DriverView:
      if (_bIsTouch) {
        DriverLookAround();
      } else {
        // Once the finger is up the offset returns to zero, so the view swings back to straight
        // ahead.
        rotationOffSet = glm::vec3(0.0f);
      }
      Follow();
      break;
    case e_CAMERA_MODE::StationView:
    case e_CAMERA_MODE::TrainFullView:
      CopyTarget();
      break;
    case e_CAMERA_MODE::CrashView:
      // A growing offset moves the wanted heading round the target, a full circle in 1440 frames.
      // Follow trails behind it: with damping 1 and frames of 1/60 s the lag settles at about 15
      // degrees.
      rotationOffSet.y += kCrashCircleStep;
      Follow();
      break;
    case e_CAMERA_MODE::BridgeView_1: {
      transform().SetPosition(target->Position());
      // The position is locked to the anchor and only the rotation eases in, by a share of the
      // remaining turn each frame; the cap at 1 stops a long frame from overshooting.
      const float t = Clamp01(Time::deltaTime * rotationDamping);
      transform().SetRotation(glm::slerp(transform().Rotation(), target->Rotation(), t));
      break;
    }
    default:
      break;  // the camera stays where it is
  }
}

// Does not change mGameState itself: LateUpdate keeps calling it for as long as the state is
// InitialDelay.
void CameraSmoothFollowWithRotation::PlayOpeningViews() {
  mf_TimerForCameraChange += Time::deltaTime;
  const int count = static_cast<int>(_arrInitialViewList.size());
  if (_icurrentInitialCamera >= 0 && _icurrentInitialCamera < count) {
    if (Transform* view = _arrInitialViewList[static_cast<std::size_t>(_icurrentInitialCamera)]) {
      transform().SetPosition(view->Position());
      transform().SetRotation(view->Rotation());
    }
  }
  // With three views and a target time of 4 s, the views at index 0 and 1 last 4 s each, then the
  // time becomes 6 s for index 2, and play begins after 14 s.
  if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange) return;

  mf_TimerForCameraChange = 0.0f;
  ++_icurrentInitialCamera;
  const int last = count - 1;
  if (_icurrentInitialCamera == last) {
    // The last view is held half as long again, while the doors close for departure.
    mf_TargetTimerForCameraChange *= 1.5f;
    if (TrainMovementScript* train = TrainMovementScript::Instance.get()) train->CloseDoor();
  }
  if (_icurrentInitialCamera > last) {
    if (GamePlayManager* level = GamePlayManager::Instance.get()) level->StartGamePlayAfterInitialCameraPos();
    // The mode is set before the call below, which reads it to pick the free view's anchor and
    // distances.
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    SetTargetForCameraToFollow();
  }
}

// Turns the first touch into a small state: down, moving or lifted. Moves and lifts count only
// after a Began was seen here, so the stored phase and position always belong to a tracked touch.
void CameraSmoothFollowWithRotation::TrackTouch() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  const bool held = touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Held;
  if (touch.phase == TouchPhase::Began && !_bIsTouch) {
    _bIsTouch = true;
    _touchPhaseInScreen = TouchPhase::Began;
  } else if (lifted && _bIsTouch) {
    _bIsTouch = false;
    _touchPhaseInScreen = TouchPhase::Ended;
  } else if (held && _bIsTouch) {
    _touchPhaseInScreen = TouchPhase::Moved;
  } else {
    return;
  }
  _touchPosInScreen = glm::vec3(touch.position, 0.0f);
}

bool CameraSmoothFollowWithRotation::InsideDragRegionStrict(const glm::vec3& p) const {
  return p.x > XTouchSwipeLowerLimit && p.x < XTouchSwipeHighrLimit && p.y > YTouchSwipeLowerLimit &&
         p.y < YTouchSwipeHigherLimit;
}

bool CameraSmoothFollowWithRotation::InsideDragRegionInclusive(const glm::vec3& p) const {
  return p.x >= XTouchSwipeLowerLimit && p.x <= XTouchSwipeHighrLimit && p.y >= YTouchSwipeLowerLimit &&
         p.y <= YTouchSwipeHigherLimit;
}

// A drag must begin strictly inside the region with a single finger, but may then leave it. A
// second finger ends the drag, and lifting that finger does not resume it: a new Began is needed.
void CameraSmoothFollowWithRotation::FreeViewDrag() {
  bool dragging = false;
  glm::vec3 pointer(0.0f);
  if (Input::touchCount() == 1) {
    const Touch touch = Input::GetTouch(0);
    pointer = glm::vec3(touch.position, 0.0f);
    if (touch.phase == TouchPhase::Began && InsideDragRegionStrict(pointer)) {
      mv_InitialPos = pointer;
      isSingleTouch = true;
      dragging = true;
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isSingleTouch = false;
    } else {
      dragging = isSingleTouch;
    }
  } else {
    isSingleTouch = false;
  }

  if (dragging) {
    xDiff = pointer.x - mv_InitialPos.x;
    yDiff = pointer.y - mv_InitialPos.y;
    // The start point moves along with the finger, so the differences are the movement since the
    // last frame and not since the drag began.
    mv_InitialPos = pointer;
    // A finger at rest leaves the old speed in place, and the decay below brings the turn to a
    // gentle stop.
    if (std::abs(xDiff) > 0.001f) xOffset = xDiff * mf_FreeHandResponse;
    if (std::abs(yDiff) > 0.001f) yOffset = yDiff * mf_FreeHandResponse;
  }

  // Runs with or without a finger down. If a drag sets xOffset to 2, the view turns 1.8 degrees
  // that frame, then 1.62, and so on, 18 degrees in all.
  xOffset *= kFreeViewDecay;
  yOffset *= kFreeViewDecay;
  rotationOffSet.x = 0.0f;
  rotationOffSet.y -= xOffset;
  // Movement towards larger y lowers the camera. At height 9.5 a yOffset of -1 asks for 10.5 and
  // gets 10.
  height = std::clamp(height - yOffset, kFreeViewLowest, kFreeViewHighest);
}

void CameraSmoothFollowWithRotation::DriverLookAround() {
  const glm::vec3 pos = _touchPosInScreen;
  switch (_touchPhaseInScreen) {
    case TouchPhase::Began:
      rotationOffSet = glm::vec3(0.0f);
      _startTouchPoint = pos;
      break;
    case TouchPhase::Moved:
    case TouchPhase::Held: {
      // Outside the region the last offset is kept, so the view holds still instead of jumping
      // back.
      if (!InsideDragRegionInclusive(pos)) break;
      _currentTouchPoint = pos;
      const glm::vec3 d = pos - _startTouchPoint;
      // Ten pixels make one degree, measured from where the touch began. With a limit of 30, a
      // drag of 450 pixels asks for 45 degrees and gets 30. Follow reads only the y part. The
      // limit must not be negative, as std::clamp needs its lower bound below the upper.
      rotationOffSet = glm::vec3(d.x / 10.0f, std::clamp(d.x / 10.0f, -limitOnDirection, limitOnDirection), d.z);
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      rotationOffSet = glm::vec3(0.0f);
      _startTouchPoint = glm::vec3(0.0f);
      _currentTouchPoint = glm::vec3(0.0f);
      break;
  }
}

// Needs a target, which LateUpdate has checked. Only heading and height are eased; the distance
// across the ground is exact each frame, so the camera never falls behind a fast train.
void CameraSmoothFollowWithRotation::Follow() {
  const glm::vec3 targetPos = target->Position();
  const float wantedYaw = target->EulerAngles().y - rotationOffSet.y;
  const float wantedHeight = targetPos.y + height;

  Transform& cam = transform();
  const glm::vec3 camPos = cam.Position();
  // With damping 2 and a frame of 0.02 s the share is 0.04, so a gap of 5 units closes by 0.2 this
  // frame.
  const float newHeight = camPos.y + (wantedHeight - camPos.y) * Clamp01(heightDamping * Time::deltaTime);
  const float newYaw = LerpAngle(cam.EulerAngles().y, wantedYaw, rotationDamping * Time::deltaTime);

  // Steps back from the target along the eased heading: at heading 0 and distance 10 the camera
  // stands 10 units towards negative z. The height is then replaced by the one eased separately.
  glm::vec3 pos = targetPos + Transform::FromEuler(glm::vec3(0.0f, newYaw, 0.0f)) * glm::vec3(0.0f, 0.0f, -distance);
  pos.y = newHeight;
  cam.SetPosition(pos);
  // Comes after SetPosition, because the direction to the target depends on where the camera now
  // stands.
  cam.LookAt(targetPos);
}

// Takes the anchor's pose as it is, without easing, so entering one of these views is a hard cut.
void CameraSmoothFollowWithRotation::CopyTarget() {
  transform().SetPosition(target->Position());
  transform().SetRotation(target->Rotation());
}
