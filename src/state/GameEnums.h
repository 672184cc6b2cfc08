#pragma once
// The enumerations shared across the game. Their numbers are part of the contract: some code
// compares against them as plain integers (track triggers map kinds by number), so every value is
// written out. Gaps are values the game never enters.
#include <cstdint>

// The state of a driving level run.
enum class eGAME_STATE : std::int32_t {
  InitialDelay = 0,   // opening camera views before driving
  GamePlay = 1,       // driving
  LevelComplete = 2,  // level-complete popup up
  LevelFailed = 3,    // crash, time out or left through the exit popup
  Pause = 4,          // pause popup up, game time stopped
  Station = 5,        // doors open at a station; also held while the pause popup comes up
  Crash = 6,          // reserved
  Instruction = 7,    // tutorial instruction up, game time stopped
  ExitPopUp = 8,      // exit confirmation popup up
  Share = 9,          // share popup up
  ShareTrain = 10,    // reserved
  Rate = 11,          // rate popup up
  None = 12,          // reserved
};

// Which front-end controller receives button presses.
enum class eCURRENT_SCENE : std::int32_t {
  Menu = 0,
  TrainSelection = 1,
  LevelSelection = 2,
  GamePlay = 3,
};

// Mode of the gameplay camera rig.
enum class e_CAMERA_MODE : std::int32_t {
  InitialView = 0,
  FreeHandView = 1,
  DriverView = 2,
  StationView = 3,
  CrashView = 4,
  LevelCompleteView = 5,
  BridgeView_1 = 6,
  TrainFullView = 7,
  FrontView = 8,
  BridgeView_2 = 9,
};

// Page state of the menu and train-selection scenes. 2 and 3 are never entered.
enum class eMENU_STATE : std::int32_t {
  Menu = 0,
  Settings = 1,
  TrainSelection = 4,
  LevelSelection = 5,  // also the busy value while a page change runs
  InititalAniamtion = 6,
  ExitPopUp = 7,
};

// The last tutorial trigger the train passed.
enum class e_INSTRUCTION_TRIGGER : std::int32_t {
  SpeedTrigger = 0,
  ChangeDirectionLeft_Trigger = 1,
  ChangeDirectionRight_Trigger = 2,
  HornTrigger = 3,
  StationStopTrigger = 4,
  AITrainSignalTrigger = 5,
  NoTrigger = 6,
};

// The tutorial instruction being shown.
enum class e_INSTRUCTION_STATE : std::int32_t {
  NoInstruction = 0,
  Accelration = 1,
  Break = 2,
  CameraButton = 3,
  CameraFreeHandMode = 4,
  CameraDriverMode = 5,
  Horn = 6,
  ChangeDirection_Left = 7,
  ChangeDirection_Right = 8,
  Speed = 9,
  XpPoints = 10,
  TimeForLevels = 11,
  SpeedLimit = 12,
  ChangeDirection = 13,
  Signals = 14,
  Reverse = 15,
};

// The kind of a track trigger volume.
enum class eTRIGGER_STATE : std::int32_t {
  None = 0,
  SpeedLimiter = 1,
  Horn = 2,
  HornGateClose = 3,
  DirectionChangeEnable = 4,
  StationStop = 5,
  DirectionChangeDisable = 6,
  AITrainStart = 7,
  AICarStart = 8,
  TrainSignalAlert = 9,
  TrainSignalAlertExit = 10,
  LeftTrainStationTrigger = 11,
  RightTrainStationTrigger = 12,
  StaticCameraEntry = 13,
  StaticCameraExit = 14,
};

// The branch chosen for the next track switch.
enum class eDIRECTION_TO_CHANGE : std::int32_t {
  None = 0,
  Left = 1,
  Right = 2,
};

// The aspect of a signal.
enum class e_TRAIN_SIGNAL : std::int32_t {
  Red = 0,
  Green = 1,
  Yellow = 2,
};

// Popup state of level selection. 3 to 5 are never entered.
enum class e_POPUP_STATE : std::int32_t {
  Levels = 0,
  LevelDetails = 1,
  UnlockUsingStarsPopUp = 2,
  None = 6,
};

// Achievement milestones.
enum class eACHIEVEMENTSTAG : std::int32_t {
  Unlock_Level_6 = 0,
  Unlock_Level_11 = 1,
  Unlock_Level_16 = 2,
  Unlock_Level_21 = 3,
  Unlock_Level_26 = 4,
  Unlock_Level_31 = 5,
  Unlock_AllTrains = 6,
  Complete_All_Levels_With_3_Stars = 7,
  Collect_50_Stars = 8,
  Collect_100_Stars = 9,
};
