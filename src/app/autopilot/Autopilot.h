#pragma once
// A driver that plays a level through the controls a player uses. It reads whatever it likes --
// the train's velocity and position, the limit in force, the speed-limit boards and the station
// zones of the active level, the level controller's horn and switch state -- but acts only by
// touching the accelerator, the brake, the horn and the switch slider (ControlPanel).
//
// Each input phase it plans, as a player looking ahead would:
//   * keep under the limit in force, cruising one speed unit under it;
//   * brake in time for every lower limit ahead and for the next platform, along braking curves
//     whose deceleration it learns from its own braking;
//   * creep into the platform zone and brake to a standstill inside it, then wait while the
//     doors are open, and go on when the level controller lets the train leave;
//   * stop short of a red signal and wait for green, when the leg's countdown can spare the wait
//     (otherwise pass it and take the penalty rather than run out of time);
//   * hold the horn while a horn zone waits for it;
//   * swipe the switch slider to the side an armed switch asks for.
// It does nothing outside driving (opening views, popups, tutorial hints) but let go.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/autopilot/ControlPanel.h"
#include "platform/core/Object.h"
#include "platform/input/InputSystem.h"

class GamePlayManager;
class TrainSignalController;
class TriggerPropertiesForTrain;

namespace autopilot {

class Autopilot final : public InputSource {
 public:
  // Deceleration assumed until the first braking has been measured (m/s^2), and the share of the
  // measured value the plan relies on.
  static constexpr float kInitialDeceleration = 1.0f;
  static constexpr float kDecelerationTrust = 0.75f;
  // Velocity (m/s) at which the train rolls into a platform zone.
  static constexpr float kCreepVelocity = 2.0f;
  // Lower limits are met this many metres before the locomotive's front reaches their volume.
  static constexpr float kLimitMargin = 3.0f;
  // Seconds a leg must keep in hand, beyond a red signal's remaining time and the run to the next
  // platform at the present limit, for the autopilot to wait at the signal.
  static constexpr float kSignalSpareSeconds = 15.0f;
  // Seconds of the present acceleration the drive looks ahead before letting go.
  static constexpr float kLookAhead = 0.6f;

  // Starts polling at the input system's next input phase.
  explicit Autopilot(InputSystem& input = InputSystem::Get());
  ~Autopilot() override;
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  void Poll(InputSystem& input) override;

  // The plan of the last input phase (for traces and tests).
  float allowedVelocity() const { return allowed_; }
  float deceleration() const { return deceleration_; }

 private:
  void Drive(InputSystem& input, GamePlayManager& gm);
  void LearnDeceleration(float velocity, bool braking);
  void CollectBoards();

  InputSystem* input_;
  ControlPanel panel_;
  Handle<GamePlayManager> boundTo_;
  std::vector<Handle<TriggerPropertiesForTrain>> limitBoards_;
  std::vector<Handle<TrainSignalController>> signals_;
  glm::vec3 travel_{0.0f};  // horizontal direction of travel, unit length once known
  float allowed_ = 0.0f;
  float lastVelocity_ = -1.0f;
  float acceleration_ = 0.0f;  // smoothed, m/s^2
  float deceleration_ = kInitialDeceleration;
  bool braking_ = false;
  // The braking being measured: its start and the velocity then.
  double brakeSince_ = -1.0;
  float brakeFrom_ = 0.0f;
};

}  // namespace autopilot
