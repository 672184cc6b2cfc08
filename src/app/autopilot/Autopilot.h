#pragma once
// A driver that plays a level through the controls a player uses. It sees the level through
// LevelView -- the train's velocity and position, the limit in force, the speed-limit boards, the
// signals and the station zones of the active level, the horn and switch windows -- but acts only
// by touching the accelerator, the brake, the horn and the switch slider (ControlPanel).
//
// Each input phase it plans, as a player looking ahead would:
//   * keep under the limit in force, cruising one speed unit under it;
//   * brake in time for every lower limit ahead and for the next platform, along braking curves
//     whose deceleration it learns from its own braking;
//   * creep into the platform zone and brake to a standstill inside it, then wait while the
//     doors are open, and go on when the level controller lets the train leave;
//   * stop short of every signal on its way that would still report it (its exit volume is on)
//     and wait there until it turns green, however long the red lasts -- stopping past the
//     signal's approach volume, which is what turns it red and starts its time;
//   * stop short of any obstacle on its way, or about to be -- other traffic on the line or
//     coming over a crossing, looked at where it will be a few seconds on -- until it has moved
//     off;
//   * hold the horn while a horn zone waits for it;
//   * when a switch's window opens, throw the switch (the one the level controller will throw,
//     the next in its list) only if its branch leads on to the next station by a shorter run
//     along the rails than the through route -- with the swipe the window accepts, which is the
//     arrow's side or the volume's fake direction -- and otherwise leave it set for the through
//     route.
// What lies "on its way" is read from the rails: the line ahead over the pieces in service now
// (RouteMap), so signals, boards and obstacles of a siding it will not take are left alone.
// It does nothing outside driving (opening views, popups, tutorial hints) but let go.
//
// A frame of driving goes in four stages: sense (where the train is, how fast and where the line
// ahead runs), choose the route (a switch window), collect the speed caps ahead (platform,
// signals, obstacles, limit boards), and act on the pedals.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "app/autopilot/BoxCache.h"
#include "app/autopilot/ControlPanel.h"
#include "app/autopilot/LevelView.h"
#include "app/autopilot/RouteMap.h"
#include "app/autopilot/SpeedPlan.h"
#include "platform/core/Object.h"
#include "platform/input/InputSystem.h"

class Collider;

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
  // Stops at a signal or an obstacle are planned this many metres short of it, counting on this
  // share of the planned deceleration: the brake's last metres to a standstill are its weakest,
  // and running a red signal by a metre costs as much as by a hundred.
  static constexpr float kStopMargin = 6.0f;
  static constexpr float kStopShare = 0.6f;
  // Metres past a signal's approach volume the train stops at the least, so that it turns the
  // signal red (and green in the end) even where the approach lies just before the signal.
  static constexpr float kPastApproach = 0.5f;
  // Volumes are looked for on the line grown by the locomotive body's cross-section, and by this
  // much more on every side (metres).
  static constexpr float kVolumeReach = 0.1f;
  // Seconds ahead that moving traffic is looked at: where it will be by then is in the way too.
  static constexpr float kTrafficForesight = 4.0f;
  // How far ahead the line is read beyond the braking distance (metres), and at the least.
  static constexpr float kSightBeyondBraking = 100.0f;
  static constexpr float kLeastSight = 200.0f;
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
  // Switch windows in which it chose to throw the switch, and to leave it.
  int switchesChosen() const { return switchesChosen_; }
  int switchesLeft() const { return switchesLeft_; }

 private:
  // What the driver makes out in a frame of driving (defined with the stages).
  struct Sight;

  void OnNewLevel();
  void Drive(InputSystem& input);
  // The stages of a frame of driving.
  Sight Sense(const LevelView::Train& train);
  void ChooseRoute(InputSystem& input, const Sight& sight);
  void CapForPlatform(const Sight& sight, std::vector<SpeedCap>& caps, bool& stopNow) const;
  void CapForSignals(const Sight& sight, std::vector<SpeedCap>& caps) const;
  void CapForObstacles(const Sight& sight, std::vector<SpeedCap>& caps);
  void CapForLimitBoards(const Sight& sight, std::vector<SpeedCap>& caps) const;
  void Act(InputSystem& input, const Sight& sight, const std::vector<SpeedCap>& caps, bool stopNow);
  void LearnDeceleration(float velocity, bool braking);
  // Whether the switch a swipe would throw now has a branch that leads on to the next station.
  bool BranchLeadsOn(const Sight& sight) const;

  InputSystem* input_;
  ControlPanel panel_;
  LevelView view_;
  struct Obstacle {
    Handle<Collider> collider;
    glm::vec3 last{0.0f};       // its centre when last seen
    std::int64_t seenAt = -1;   // the frame it was last seen
  };
  std::vector<Obstacle> obstacles_;
  RouteMap route_;
  BoxCache boxes_;  // the volumes' world boxes
  // The line ahead and the speed caps of the frame, kept between frames for their memory.
  std::vector<glm::vec3> ahead_;
  std::vector<SpeedCap> caps_;
  // The switch window being handled: the switch's place in the list, and the choice made.
  bool windowOpen_ = false;
  int windowSwitch_ = -1;
  bool throwing_ = false;
  int switchesChosen_ = 0;
  int switchesLeft_ = 0;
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
