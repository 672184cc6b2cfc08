#pragma once
// The level being played as the autopilot, the level run and the control panel see it: the one
// place in the app that reads the game's own objects -- the level controller, the train and its
// locomotive, the signals, the switches, the limit boards, the countdown and the game state -- and
// hands out plain values and engine objects (colliders, sliders, screen objects). When the game
// keeps its state differently, this file changes and the driver does not.
//
// Most reads are of the running scene as it is now. The lists of what a level holds (its signals,
// boards and obstacles) are read once, when the view meets a new level controller (Rebind), as a
// driver learns a line before driving it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Object.h"
#include "state/GameEnums.h"

class BoxCollider;
class Collider;
class GameObject;
class GamePlayManager;
class Slider;
class TrainSignalController;
class TriggerPropertiesForTrain;

namespace autopilot {

class LevelView {
 public:
  // --- The scene ------------------------------------------------------------------------------------
  // A driving scene's level controller is up; its train has been put on the line.
  static bool HasLevel();
  static bool HasTrain();
  // Follows the level controller: true when it is another one than at the last call (a level has
  // loaded), after reading that level's signals, limit boards and obstacles.
  bool Rebind();
  static eGAME_STATE GameState();
  static e_CAMERA_MODE CameraMode();

  // The level and train a run asks for, into the game's selection (numbers from 1).
  static void ChooseLevel(int level);
  static void ChooseTrain(int train);
  static int Level();
  static int TrainNumber();
  // The scene has no root for the level chosen (scenes without a level enabler have just one).
  static bool ChosenLevelMissing();
  // The level controller has no train for the train chosen.
  static bool ChosenTrainMissing();

  // --- The train ------------------------------------------------------------------------------------
  struct Train {
    glm::vec3 velocity{0.0f};           // of the speed-probe wheel, m/s
    const BoxCollider* body = nullptr;  // the locomotive's body, where it has a box
    // Where distances count from: the body's centre, else the locomotive's or the train's origin.
    glm::vec3 centre{0.0f};
    glm::vec3 heading{0.0f};   // the train's forward, flat, turned the way it runs (not unit length)
    int limit = 0;             // the limit in force, speed units
    float topSpeed = 0.0f;     // speed units
    bool atPlatform = false;   // the locomotive is in the stop zone it has to stop in
  };
  // Nothing while there is no train or it has no speed-probe wheel.
  static std::optional<Train> TrainNow();
  // The locomotive's solid boxes in service: what runs into a signal's exit volume (into `out`,
  // replacing what it held).
  static void LocomotiveSolids(std::vector<const BoxCollider*>& out);

  // --- What lies along the line ---------------------------------------------------------------------
  // The stop zone of the station being approached or served, or null.
  static const Collider* NextPlatform();
  struct Signal {
    const Collider* exit = nullptr;      // the volume that reports the train; null once the signal is gone
    const Collider* approach = nullptr;  // the volume that turns it red and starts its time
    bool redTimeRuns = false;
  };
  // One entry per signal of the level, in the order read at Rebind (valid until the next call).
  const std::vector<Signal>& Signals() const;
  struct LimitBoard {
    const Collider* volume = nullptr;
    int limit = 0;  // speed units
  };
  // The limit boards up now that have a volume (valid until the next call).
  const std::vector<LimitBoard>& LimitBoards() const;
  // What the train must not touch (other traffic, crossing cars, buffer stops), but for the train.
  const std::vector<Handle<Collider>>& Obstacles() const { return obstacles_; }

  // --- Switches and the horn ------------------------------------------------------------------------
  // The swipe a switch window asks for; None while no window is open.
  static eDIRECTION_TO_CHANGE SwitchWindow();
  // The place of the next switch to throw in the level controller's list.
  static int NextSwitch();
  struct SwitchRoutes {
    std::vector<const Collider*> through;  // the through route's pieces a throw switches off
    std::vector<const Collider*> branch;   // the branch's pieces, off until thrown
  };
  // The routes of the next switch; nothing past the last switch or for one without both routes.
  static std::optional<SwitchRoutes> NextSwitchRoutes();
  // The switches the level controller has thrown so far.
  static int SwitchesThrown();
  // A horn zone waits for the horn.
  static bool HornWanted();

  // --- Progress and result --------------------------------------------------------------------------
  // The level controller's station sequence (its wait at the platform) is under way.
  static bool StopUnderWay();
  static bool Crashed();
  // The leg's countdown has run out.
  static bool LegTimeRanOut();
  struct Score {
    std::int32_t xp = 0;
    std::int32_t stars = 0;
    std::int32_t coins = 0;
  };
  // Stars and coins read 0 while there is no level controller.
  static Score ScoreNow();

  // What the driving screen shows, and the state behind it; unset where the scene has no such part.
  struct Dashboard {
    std::optional<int> speed;  // speed units
    std::optional<int> limit;
    std::optional<std::string> countdown;
    std::int32_t xp = 0;
    std::optional<int> stars;
    std::optional<int> station;  // 0-based
    std::optional<std::string> message;
    int direction = 1;  // 1 forward, -1 reversing
    std::optional<bool> brake;
    std::optional<float> accelerator;
  };
  static Dashboard DashboardNow();

  // --- The driving screen's controls ----------------------------------------------------------------
  // Null while there is no level controller or it has no such control.
  static Slider* Accelerator();
  static Slider* SwitchSlider();
  // The brake button (not the reverse button) and the horn button, found in the scene.
  static GameObject* BrakeButton();
  static GameObject* HornButton();

 private:
  Handle<GamePlayManager> boundTo_;
  std::vector<Handle<TriggerPropertiesForTrain>> limitBoards_;
  std::vector<Handle<TrainSignalController>> signals_;
  std::vector<Handle<Collider>> obstacles_;
  // What Signals() and LimitBoards() hand out, refilled at each call without allocating.
  mutable std::vector<Signal> signalsNow_;
  mutable std::vector<LimitBoard> limitBoardsNow_;
};

}  // namespace autopilot
