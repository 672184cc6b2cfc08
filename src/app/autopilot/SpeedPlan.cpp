#include "app/autopilot/SpeedPlan.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

int SpeedUnits(float velocity) { return static_cast<int>(velocity * velocity) / 5; }

float VelocityForUnits(int units) { return units <= 0 ? 0.0f : std::sqrt(5.0f * static_cast<float>(units)); }

float CruiseVelocity(int limit) {
  // The middle of the band that reads as one unit under the limit; a limit of 1 or less leaves
  // only creeping (speed 0 reads up to 2.24 m/s).
  if (limit <= 1) return VelocityForUnits(1) * 0.9f;
  return 0.5f * (VelocityForUnits(limit - 1) + VelocityForUnits(limit));
}

float BrakingCurve(const SpeedCap& cap, float deceleration) {
  const float d = std::max(cap.distance, 0.0f);
  return std::sqrt(cap.velocity * cap.velocity + 2.0f * std::max(deceleration * cap.share, 0.0f) * d);
}

float AllowedVelocity(const std::vector<SpeedCap>& caps, float deceleration, float ceiling) {
  float allowed = ceiling;
  for (const SpeedCap& c : caps) allowed = std::min(allowed, BrakingCurve(c, deceleration));
  return std::max(allowed, 0.0f);
}

Command Decide(float velocity, float predicted, float allowed, float topSpeedUnits, bool braking) {
  if (velocity > allowed + kBrakeOnAbove || (braking && velocity > allowed - kBrakeOffBelow))
    return {Pedal::Brake, 0.0f};
  if (std::max(velocity, predicted) >= allowed || topSpeedUnits <= 0.0f) return {Pedal::Coast, 0.0f};
  // The train adds drive while its speed reads under accelerator x top speed; aim that cut-out at
  // the units the allowed velocity reads as. Below one unit any small value creeps (speed 0 reads
  // up to 2.24 m/s, and 0 is under every positive cut-out).
  const int units = SpeedUnits(allowed);
  // Far under it, full power: the train's drive builds up slowly and in proportion to the
  // accelerator, so a low setting would take most of a leg to get going.
  if (units - SpeedUnits(std::max(velocity, predicted)) > kFullPowerBelow) return {Pedal::Power, 1.0f};
  const float cutOut = units >= 1 ? static_cast<float>(units) : 0.5f;
  return {Pedal::Power, std::clamp(cutOut / topSpeedUnits, 0.0f, 1.0f)};
}

}  // namespace autopilot
