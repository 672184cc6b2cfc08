#pragma once
// How fast the autopilot may drive: braking curves down to every speed it must keep further on
// (a lower limit, a platform to stop at), the cruise speed under the limit in force, and the
// pedal to use now.
//
// Velocities here are real (metres per second), because braking is linear in the square of the
// velocity. The game reads speed as floor(v * v) / 5 in whole "speed units", so a limit of L holds
// while v * v < 5 (L + 1), and everything under 2.24 m/s reads as speed 0.
#include <vector>

namespace autopilot {

// The game's speed units for a velocity, as the train measures them.
int SpeedUnits(float velocity);
// The lowest velocity that reads as `units` (0 for 0 and below).
float VelocityForUnits(int units);

// The velocity to cruise at under a limit: it reads one unit under the limit, so the train's
// inertia after the drive cuts out does not carry it over.
float CruiseVelocity(int limit);

// A place ahead that the train must not pass faster than `velocity`.
struct SpeedCap {
  float distance = 0.0f;  // metres from the locomotive; 0 or less: here already
  float velocity = 0.0f;
  // The share of the deceleration to count on for this cap: braking to a standstill is weakest at
  // its end, where overshooting a stop (a red signal) costs most.
  float share = 1.0f;
};

// The highest velocity from which braking at `deceleration` (m/s^2) times the cap's share still
// reaches the cap's velocity at the cap: sqrt(v_cap^2 + 2 a d).
float BrakingCurve(const SpeedCap& cap, float deceleration);
// The lowest of the braking curves of all caps, and never above `ceiling`.
float AllowedVelocity(const std::vector<SpeedCap>& caps, float deceleration, float ceiling);

enum class Pedal { Brake, Coast, Power };

struct Command {
  Pedal pedal = Pedal::Coast;
  float accelerator = 0.0f;  // the accelerator value to set with Pedal::Power (0..1)
};

// What to do at `velocity` when `allowed` is the most the plan allows: brake above it (and keep
// braking until a little under it, so the brake does not flutter), power towards it when under,
// coast in between. `predicted` is where the velocity is heading (the present one plus a moment
// of the present acceleration): the drive lets go once that reaches the allowed velocity, so a
// quickly accelerating train does not overshoot. `topSpeedUnits` is the train's top speed: the
// accelerator value is the fraction of it at which the train stops adding drive; far under the
// allowed velocity it is 1.
Command Decide(float velocity, float predicted, float allowed, float topSpeedUnits, bool braking);

// Braking slack: the brake comes on this far (m/s) over the allowed velocity and goes off this
// far under it.
inline constexpr float kBrakeOnAbove = 0.25f;
inline constexpr float kBrakeOffBelow = 0.5f;
// More speed units than this under the allowed velocity, the accelerator goes to full.
inline constexpr int kFullPowerBelow = 6;

}  // namespace autopilot
