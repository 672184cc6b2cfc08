#include "level/LevelButtons.h"

namespace {

using G = eGAME_STATE;
using R = ButtonRoute;
using A = ButtonGuard;
using S = ButtonStep;
using I = e_INSTRUCTION_STATE;
constexpr I kAny = I::NoInstruction;

// The order of steps within a row is the order of their effects (for instance whether the advert
// is asked for before or after the scene to load is chosen).
constexpr ButtonRow kRows[] = {
    // Driving.
    {G::GamePlay, "CameraButton", R::Both, A::OutsideTutorialOrItsStep, I::CameraButton, {S::Click, S::CameraButton}},
    {G::GamePlay, "Horn", R::Both, A::OutsideTutorialOrItsStep, I::Horn, {S::Horn}},
    {G::GamePlay, "InsOkButton", R::Controller, A::Always, kAny, {S::Click, S::TutorialNextOrEnd}},
    {G::GamePlay, "InsOkButton", R::Canvas, A::Always, kAny, {S::Click, S::TutorialNext}},
    {G::GamePlay, "PauseButton", R::Both, A::OutsideTutorial, kAny, {S::OpenPause, S::Click}},
    {G::GamePlay, "Light", R::Controller, A::OutsideTutorial, kAny, {S::FlipLights, S::Click, S::ApplyLights}},
    {G::GamePlay, "KolbrinBackButton", R::Controller, A::OutsideTutorial, kAny, {S::Click, S::OpenExit}},
    {G::GamePlay, "KolbrinBackButton", R::Canvas, A::Always, kAny, {S::Click, S::OpenExit}},

    // The level-complete popup.
    {G::LevelComplete, "NextLevel", R::Controller, A::Always, kAny, {S::NextLevel, S::Click}},
    {G::LevelComplete, "NextLevel", R::Canvas, A::Always, kAny, {S::NextLevel, S::Interstitial, S::Click}},
    {G::LevelComplete, "Retry", R::Controller, A::Always, kAny, {S::Click, S::Retry}},
    {G::LevelComplete, "Retry", R::Canvas, A::Always, kAny, {S::Interstitial, S::Retry, S::Click}},
    {G::LevelComplete, "Home", R::Controller, A::Always, kAny, {S::Home, S::Click}},
    {G::LevelComplete, "Home", R::Canvas, A::Always, kAny, {S::Interstitial, S::Home, S::Click}},
    {G::LevelComplete, "KolbrinBackButton", R::Controller, A::Always, kAny, {S::Click, S::OpenExit}},
    {G::LevelComplete, "KolbrinBackButton", R::Canvas, A::Always, kAny, {S::Click}},
    {G::LevelComplete, "Share", R::Both, A::Always, kAny, {S::Click, S::CloseShare}},
    {G::LevelComplete, "WatchVideo", R::Canvas, A::Always, kAny, {S::WatchVideo, S::Click}},
    {G::LevelComplete, "MoreGames", R::Canvas, A::Always, kAny, {S::Click}},

    // The level-failed popup.
    {G::LevelFailed, "Retry", R::Controller, A::Always, kAny, {S::Click, S::Retry}},
    {G::LevelFailed, "Retry", R::Canvas, A::Always, kAny, {S::Interstitial, S::Click, S::Retry}},
    {G::LevelFailed, "Home", R::Controller, A::Always, kAny, {S::Home, S::Click}},
    {G::LevelFailed, "Home", R::Canvas, A::Always, kAny, {S::Interstitial, S::Home, S::Click}},
    {G::LevelFailed, "KolbrinBackButton", R::Controller, A::Always, kAny, {S::Click, S::OpenExit}},
    {G::LevelFailed, "KolbrinBackButton", R::Canvas, A::Always, kAny, {S::Click}},
    {G::LevelFailed, "WatchVideo", R::Canvas, A::Always, kAny, {S::WatchVideo, S::Click}},
    {G::LevelFailed, "MoreGames", R::Canvas, A::Always, kAny, {S::Click}},

    // The pause popup.
    {G::Pause, "Resume", R::Both, A::Always, kAny, {S::Click, S::ClosePause}},
    {G::Pause, "Retry", R::Controller, A::Always, kAny, {S::Click, S::Retry}},
    {G::Pause, "Retry", R::Canvas, A::Always, kAny, {S::Interstitial, S::Click, S::Retry}},
    {G::Pause, "Sound", R::Both, A::Always, kAny, {S::Click, S::ToggleSound}},
    {G::Pause, "Home", R::Controller, A::Always, kAny, {S::Click, S::Home}},
    {G::Pause, "Home", R::Canvas, A::Always, kAny, {S::Interstitial, S::Click, S::Home}},
    {G::Pause, "MoreGames", R::Canvas, A::Always, kAny, {S::Click}},

    // A tutorial hint with time stopped.
    {G::Instruction, "InsOkButton", R::Both, A::Always, kAny, {S::Click, S::EndInstruction}},
    {G::Instruction, "Halt", R::Both, A::Always, kAny, {S::Click, S::EndInstruction}},

    // The exit popup; what its buttons do depends on where it was opened.
    {G::ExitPopUp, "PlayOn", R::Both, A::Always, kAny, {S::PlayOn, S::Click}},
    {G::ExitPopUp, "Exit", R::Both, A::Always, kAny, {S::LeaveIfDriving}},
    {G::ExitPopUp, "KolbrinBackButton", R::Both, A::Always, kAny, {S::Click, S::BackToResult}},

    // The share popup, over the level-complete popup.
    {G::Share, "KolbrinBackButton", R::Both, A::Always, kAny, {S::Click, S::CloseShare}},
    {G::Share, "Share", R::Both, A::Always, kAny, {S::Click, S::CloseShare}},
    {G::Share, "Cancel", R::Both, A::Always, kAny, {S::Click, S::CloseShare}},

    // The rate popup, over the level-complete popup.
    {G::Rate, "KolbrinBackButton", R::Both, A::Always, kAny, {S::Click, S::CloseRate}},
    {G::Rate, "Later", R::Both, A::Always, kAny, {S::Click, S::CloseRate}},
    {G::Rate, "Rate", R::Both, A::Always, kAny, {S::Click, S::Rate}},
    {G::Rate, "Cancel", R::Both, A::Always, kAny, {S::Click, S::DeclineRate}},

    // No button acts while the opening views run, at a station (or while the pause popup comes
    // up), during a crash, or in the states the driving scene never enters.
};

}  // namespace

std::span<const ButtonRow> LevelButtonTable() { return kRows; }

const ButtonRow* FindLevelButton(eGAME_STATE state, std::string_view name, ButtonRoute route) {
  for (const ButtonRow& row : kRows)
    if (row.state == state && row.name == name && OnRoute(row.route, route)) return &row;
  return nullptr;
}
