#pragma once
// The driving scene's main camera rig.
//
// On the level's first frame it puts the run into InitialDelay and plays the opening fly-by: the
// camera sits on the anchors "Pos1", "Pos2", ... one after the other (the last one half as long
// again, while the train's doors close), then hands the level to the controller
// (GamePlayManager::StartGamePlayAfterInitialCameraPos) and starts following the train in the free
// view. From then on the mode is GlobalVariables::mCameraMode, which the level controller changes
// and then asks the rig to retarget (SetTargetForCameraToFollow).
//
// Modes, as LateUpdate plays them:
//   FreeHandView       follows "FreeHandDriverView"; a drag turns the view and raises or lowers
//                      it, a flick keeps turning while it slows by a tenth per frame;
//   DriverView         copies the cab anchor "DriverView" (damping 100 snaps), a horizontal drag
//                      looks around by up to limitOnDirection degrees and springs back on release;
//   StationView,
//   TrainFullView      copy their anchor exactly every frame;
//   CrashView          circles "LevelFailedCameraView" (or the free-view anchor) a quarter degree
//                      per frame;
//   BridgeView_1       sits on the bridge anchor and turns towards its rotation;
//   the others         leave the camera where it is.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/input/Touch.h"
#include "state/GameEnums.h"

class Transform;

class CameraSmoothFollowWithRotation : public Component {
 public:
  // The scene's camera rig, set when the component is created.
  static inline Handle<CameraSmoothFollowWithRotation> Instance;

  // --- Opening views -------------------------------------------------------------------------------
  std::vector<Transform*> _arrInitialViewList;  // "Pos1" ... in order, built on the first frame
  int totalInitalViews = 3;                     // how many "Pos" anchors to look up
  float mf_TimerForCameraChange = 0.0f;         // seconds on the current opening view
  float mf_TargetTimerForCameraChange = 1.0f;   // seconds per opening view (x1.5 for the last)
  int _icurrentInitialCamera = 0;               // index of the current opening view

  // --- Anchors (found by name 0.1 s after the first frame) -----------------------------------------
  Transform* _tDriverView = nullptr;     // "DriverView"
  Transform* _tFreeHandView = nullptr;   // "FreeHandDriverView"
  Transform* _tBridgeView1 = nullptr;    // "BridgeView_1"
  Transform* _tTrainFullView = nullptr;  // "TrainFullView"
  Transform* _tLevelFailedView = nullptr;  // "LevelFailedCameraView", once the crash view found it

  // --- Follow settings (the scene's values hold until the first mode change) -----------------------
  Transform* target = nullptr;          // what the camera follows or copies
  float distance = 10.0f;               // horizontal distance behind the target
  float height = 5.0f;                  // height above the target
  glm::vec3 rotationOffSet{0.0f};       // look-around; only y (degrees of yaw) turns the view
  float rotationDamping = 3.0f;         // yaw follow rate, per second
  float heightDamping = 2.0f;           // height follow rate, per second

  // --- Drag region (pixels, from the screen size on the first frame) -------------------------------
  float XTouchSwipeLowerLimit = 0.0f;
  float XTouchSwipeHighrLimit = 0.0f;
  float YTouchSwipeLowerLimit = 0.0f;
  float YTouchSwipeHigherLimit = 0.0f;

  // --- Touch tracking ------------------------------------------------------------------------------
  TouchPhase _touchPhaseInScreen = TouchPhase::Began;  // the current drag's phase as tracked here
  bool _bIsTouch = false;                              // a drag is in progress
  glm::vec3 _touchPosInScreen{0.0f};                   // the first touch's position

  // --- Free-view drag ------------------------------------------------------------------------------
  bool isSingleTouch = false;       // a free-view drag is in progress
  glm::vec3 mv_InitialPos{0.0f};    // pointer position at the previous frame of the drag
  float xDiff = 0.0f, yDiff = 0.0f;      // the last frame's drag movement in pixels
  float xOffset = 0.0f, yOffset = 0.0f;  // turning speed, decaying by a tenth per frame
  float mf_FreeHandResponse = 0.1f;      // degrees (or height units) per pixel of drag

  // --- Driver look-around --------------------------------------------------------------------------
  glm::vec3 _startTouchPoint{0.0f};
  glm::vec3 _currentTouchPoint{0.0f};
  float limitOnDirection = 20.0f;   // largest look-around, degrees either way

  // Applies the target and follow settings of the current GlobalVariables::mCameraMode.
  void SetTargetForCameraToFollow();
  // Sets mCameraMode to cameraMode; DriverView gets the cab settings, BridgeView_1 the bridge
  // anchor with no offset and dampings 1 (yaw) and 3 (height). targetTransform is not used: the
  // placement is the scene's "BridgeView_1" anchor.
  void SetCameraToStatic(Transform* targetTransform, e_CAMERA_MODE cameraMode);
  // Looks up "DriverView", "FreeHandDriverView", "BridgeView_1" and "TrainFullView".
  void FindObjectsAtStartForPsotions();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void PlayOpeningViews();
  void TrackTouch();
  void FreeViewDrag();
  void DriverLookAround();
  void Follow();
  void CopyTarget();
  void ApplyDriverSettings();
  bool InsideDragRegionStrict(const glm::vec3& p) const;
  bool InsideDragRegionInclusive(const glm::vec3& p) const;
};
