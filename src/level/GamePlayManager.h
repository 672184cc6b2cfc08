#pragma once
// The controller of one level run in a driving scene.
//
// It finds the driving interface by object name on its first frame, creates the chosen locomotive
// at "TrainPos", loads the first leg into the countdown, and then every frame, in this order:
// updates the speed readout and engine sound, reads the accelerator, advances the driving XP tick
// and reads the switch slider. The train, the track triggers, the camera rig, the controls and the
// countdown reach it through Instance and report what happens on the line (station stops, horn
// zones, switches, red signals, crashes, static camera spots, tutorial spots).
//
// Everything timed (the 6 s station stop, the 1 s departure, the 12 s passenger clean-up, the
// 1.5 s floating message, the 0.5 s result popups, the 0.8 s pause) runs on game time through
// delayed calls and routines, so a stopped time scale stretches it.
//
// Popups and the driving interface each sit on a canvas of their own; a layer is shown or hidden
// by enabling its Canvas, never by deactivating objects, so buttons and labels keep their state.
//
// Beside it: the speed readout (SpeedDisplay), the station stops (StationStops) and the steps of
// the button rows (LevelButtonSteps) are collaborators it owns and that work on its fields; the
// scoring rules (LevelScoring) and the button table (LevelButtons) are plain data and functions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelButtonSteps.h"
#include "level/LevelButtons.h"
#include "level/SpeedDisplay.h"
#include "level/StationCharacters.h"
#include "level/StationStops.h"
#include "localization/LocalizedTexts.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "state/GameEnums.h"

class ButtonAnims;
class Collider;
class GameObject;
class Image;
class LevelData;
class Prefab;
class Slider;
class Text;
class TrackChangeHandler;
class Transform;
struct Sprite;

class GamePlayManager : public Component {
 public:
  // --- Process-wide --------------------------------------------------------------------------------
  static inline Handle<GamePlayManager> Instance;  // the controller of the running driving scene
  static inline std::int32_t mi_XPPoint = 0;       // XP of the current run, never negative
  // Which engine sound runs; they outlive a level run on purpose, so the next run does not restart
  // a sound that is already playing.
  static inline bool goingSlow = false;
  static inline bool goingSpeed = false;
  static inline bool crowdSnd = false;
  static inline bool InPlayArea = false;  // the exit popup opened while driving is up

  // --- Driving interface (found by name on the first frame) ---------------------------------------
  float f_DiffInSpeed = 0.0f;                 // accelerator setting; the train multiplies its top speed by it
  Text* _gSpeed = nullptr;                    // "SpeedText"
  Text* _WarningText = nullptr;               // "WarningText"
  Text* _SpeedLimitText = nullptr;            // "MaxSpeedText"
  Color _cColorForNormalText = Color::White();  // scene: speed at or under the limit
  Color _cColorForWaringText = Color::Red();    // scene: speed over the limit
  Slider* _gAccelSlider = nullptr;            // "Accelerometer"
  Slider* _gDirectionChangeSlider = nullptr;  // "DirectionChangeSlider"
  LevelData* _scrLevelData = nullptr;         // the "LevelData" object's component
  Transform* _trainPos = nullptr;             // "TrainPos"
  std::vector<std::shared_ptr<Prefab>> _DiffTrains;  // scene: one template per train index
  GameObject* _CurrentTrainObject = nullptr;  // the player's train of this run
  bool mb_IsStationLeftSide = true;           // platform side of the next station (side triggers write it)
  bool isLightsOn = false;
  Image* _SoundBtn = nullptr;                 // "Sound"
  std::vector<std::shared_ptr<Sprite>> _SoundImgs;  // scene: [0] sound on, [1] sound off

  // --- Message tables (twelve languages, built with the controller) -------------------------------
  LocalizedTexts signalbrokeText;
  LocalizedTexts stationReachedTxt;
  LocalizedTexts NextstationText;
  LocalizedTexts lf1_txt;
  LocalizedTexts lf2_txt;

  // --- Run state -----------------------------------------------------------------------------------
  bool mb_IsBreak = false;               // brake engaged (brake button, level failure); the train reads it
  std::int32_t iCameraCurrentView = 0;   // 0 free, 1 driver, 2 station, 3 full train, 10 crash
  std::int32_t cameraOldTag = 0;         // view to return to after a station or a static spot
  bool isStaticCamera = false;
  bool mb_HornEnabled = false;           // in a horn zone, horn not yet sounded
  eDIRECTION_TO_CHANGE mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  std::int32_t mi_DirectionChangeArrayVal = 0;  // next switch in _scrTrackChangeHandlerInOrder
  std::vector<TrackChangeHandler*> _scrTrackChangeHandlerInOrder;  // scene: switches in meeting order
  std::vector<Collider*> _StationTrigger;        // scene: stop zone per station
  std::vector<GameObject*> _StationRoadBlocker;  // scene: blocker per station, removed on leaving
  std::vector<StationCharacters> _StationCharacters;  // scene: passengers per station
  std::int32_t _iStationNo = 0;          // the station being approached or served, 0-based
  std::int32_t coinsColledted = 0;       // coins paid for this run
  float mf_TimerToCalculateXP = 0.0f;
  float mf_TimerTargetToCalculateXP = 1.0f;  // scene may set
  Text* _XPText = nullptr;               // "XPGained"
  std::int32_t requiredXP1 = 0, requiredXP2 = 0, requiredXP3 = 0;
  std::int32_t unlockedStars = 0;
  std::int32_t previousStarsCount = 0;   // 3 freezes the stars
  GameObject* _star1 = nullptr;          // "Star1"
  GameObject* _star2 = nullptr;          // "Star2"
  GameObject* _star3 = nullptr;          // "Star3"
  ButtonAnims* _LevelComplete = nullptr;  // "LevelComplete"
  ButtonAnims* _LevelFailed = nullptr;    // "LevelFailed"
  ButtonAnims* _Pause = nullptr;          // "PausePopUp"
  ButtonAnims* _ExitPopUp = nullptr;      // "ExitCanvas"
  ButtonAnims* _RatePopUp = nullptr;      // "RateCanvas"
  ButtonAnims* _SharePopUp = nullptr;     // "ShareCanvas"
  Transform* _GamePlayUI = nullptr;       // "GamePlayUICanvas"
  GameObject* _LC_S1 = nullptr;           // "LC_Star1"
  GameObject* _LC_S2 = nullptr;           // "LC_Star2"
  GameObject* _LC_S3 = nullptr;           // "LC_Star3"
  GameObject* _LC_XP1 = nullptr;          // "LC_XP1"
  GameObject* _LC_XP2 = nullptr;          // "LC_XP2"
  GameObject* _LC_XP3 = nullptr;          // "LC_XP3"
  GameObject* _LC_XP = nullptr;           // "LC_XPEarned"
  GameObject* _LC_Rewards = nullptr;      // "LC_RewardEarned"
  GameObject* _LC_LevelNo = nullptr;      // "LC_LevleNo"
  GameObject* _LF_LevelNo = nullptr;      // "LF_LevelNo"
  GameObject* _PauseLevelNo = nullptr;    // "CurrentLevel"
  GameObject* _LF_Title = nullptr;        // "LF_Title"
  bool mb_isCrashed = false;              // the failure was a crash (written before OnLevelFailed)
  eGAME_STATE _ExitState = eGAME_STATE::Pause;  // state behind the exit popup / to enter when time stops
  bool IsInstructionAvlaiable = false;    // a tutorial instruction is active
  float OnWarningTextYPosition = 0.0f;    // world y of the floating message when last shown

  GamePlayManager();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Start-up, state, camera, layers -------------------------------------------------------------
  void SetDataOnStart();
  void StartGamePlayAfterInitialCameraPos();
  void ChangeInstructionState(e_INSTRUCTION_STATE mState);
  void OnChangeCameraButtonClick();
  void SetCameraBasedOnTag(std::int32_t tag);
  void OnStaticCameraEntry(Transform* _transform);
  void OnStaticCameraExit();
  void SetVisibleLayer(Transform* _ObjToChangeLayer);
  void SetInviisbleLayer(Transform* _ObjToChangeLayer);
  void CheckSoundImage();

  // --- Speed, accelerator, messages, horn, switches ------------------------------------------------
  void UpdatedSpeed();
  void OnAccelerometerSlider();
  void SetSpeedLimit(std::int32_t speedLimit);
  void SetWarningText(const std::string& _str, const Color& _color, std::int32_t delay);
  void disableWaringingText();
  void OnHornClick();
  void OnResetHornBool(bool isEnable);
  void OnSignalBroke();
  void ResetDirectionChangeValue(eDIRECTION_TO_CHANGE changeInDirection);
  void OnDirectionChangeSlider();
  void OnDirectionChnageSliderClick();
  void CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection);

  // --- Station stops -------------------------------------------------------------------------------
  void OnStationStop();
  void OnStationReacheStartAniamtion();
  Routine deletechars(std::vector<GameObject*> aa);
  void CheckForLevelComplete();
  void GoAgain();
  void DeleteCharactersAfterDelay();

  // --- XP, stars, results --------------------------------------------------------------------------
  void OnUpdatedXPValues();
  void calculateStarsCountInUpdate();
  void OnLevelCompleted();
  void calculateStarsAndCoinsGained();
  void SetXPandStarsCount();
  void EnabledLevelCompletePopUp();
  void OnLevelFailed();
  void EnableLevelFailedPopUp();

  // --- Popups and buttons --------------------------------------------------------------------------
  // The controller route (touch-button router) and the canvas route (LevelEnabler's bindings);
  // the two agree except for a few names and the order of their side effects (LevelButtons.h).
  void OnButtonClick(const std::string& _str);
  void OnCanvasButtonClick(const std::string& _str);
  void SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE _insState);
  void OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState);
  void EnablePausePopUp();
  void SetDelayOnPause();
  void ClosePausePopUp();
  void OnShowExitPopUp(eGAME_STATE _state);
  void makedelaypause();
  void CloseExit();
  void OnPlayOnClick();
  void ShowFailRef();
  void OnShowRatePopUp();
  void CloseRatePopUp();
  void OnRateClick();
  void OnCancelRateClick();
  void OnLaterClick();
  void OnSharePopUp();
  void OnShareCancelClick();
  void OnShareButtonInPopUpClick();
  void OnNextLevelClick();
  void OnRetryClick();
  void OnHomeClick();

  // The engine-sound flags, the XP and the exit-popup flag as a fresh process has them (tests).
  static void ResetStatics();

  // By-number forms of the operations that take an enumeration, for delayed calls and bindings.
  void OnInstructionOkButtonClickByNumber(int mNextState);
  void SetInstructionVisibleOnTriggerByNumber(int insState);

 private:
  void FindInterface();
  void CreateTrain();
  void ShowStars(GameObject* s1, GameObject* s2, GameObject* s3, std::int32_t stars) const;
  void TakeXP(std::int32_t amount);
  void DispatchButton(const std::string& name, ButtonRoute route);
  void OpenOverLevelComplete(ButtonAnims* popup, eGAME_STATE state);
  void BackToLevelComplete(ButtonAnims* popup);

  SpeedDisplay speedDisplay_{*this};
  StationStops stations_{*this};
  LevelButtonSteps buttonSteps_{*this};
};
