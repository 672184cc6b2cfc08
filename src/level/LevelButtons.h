#pragma once
// What each named button of the driving scene does, by game state and by the route the name came
// in on. The touch-button router hands names to the level controller (the controller route); the
// scene's canvas buttons reach it through the level set-up (the canvas route). The two mostly
// agree; where they differ, each has its own row. A name without a row for the current state and
// route does nothing.
//
// Plain data: the controller runs a row's steps in order, once its guard lets the press through.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "state/GameEnums.h"

enum class ButtonRoute : std::uint8_t {
  Controller = 1,  // GamePlayManager::OnButtonClick
  Canvas = 2,      // LevelEnabler::OnButtonClick
  Both = 3,
};

// When a press counts while a tutorial instruction is active.
enum class ButtonGuard : std::uint8_t {
  Always,
  OutsideTutorial,            // ignored during the tutorial
  OutsideTutorialOrItsStep,   // during the tutorial, only on the row's own tutorial step
};

enum class ButtonStep : std::uint8_t {
  None,            // end of the steps
  Click,           // the button sound
  Interstitial,    // an interstitial advert
  CameraButton,    // the camera step of the tutorial, then the next camera view
  Horn,
  TutorialNext,    // the OK button's tutorial chain
  TutorialNextOrEnd,  // the same chain; the reverse step also starts the countdown and ends it
  OpenPause,
  FlipLights,
  ApplyLights,     // hand the headlight switch to the train
  OpenExit,        // the exit popup, opened from the current state
  NextLevel,
  Retry,
  Home,
  WatchVideo,      // a rewarded video
  ClosePause,
  ToggleSound,     // the sound switch and the pause popup's sound image
  EndInstruction,  // time runs again and driving resumes without an instruction
  PlayOn,          // the exit popup's play-on: back to driving or to the result behind it
  LeaveIfDriving,  // the exit popup's exit: only when it was opened while driving
  BackToResult,    // the exit popup's back key: only when it was opened from a result
  CloseShare,
  CloseRate,
  Rate,
  DeclineRate,
};

struct ButtonRow {
  eGAME_STATE state;
  std::string_view name;
  ButtonRoute route;
  ButtonGuard guard;
  e_INSTRUCTION_STATE step;  // the tutorial step that lets the press through (OutsideTutorialOrItsStep)
  std::array<ButtonStep, 3> steps;
};

constexpr bool OnRoute(ButtonRoute row, ButtonRoute press) {
  return (static_cast<std::uint8_t>(row) & static_cast<std::uint8_t>(press)) != 0;
}

// Every row; a (state, name, route) has at most one.
std::span<const ButtonRow> LevelButtonTable();

// The row for a press, or nullptr when the press does nothing.
const ButtonRow* FindLevelButton(eGAME_STATE state, std::string_view name, ButtonRoute route);
