/*
 * Does the arithmetic behind level equipment: repeatable random draws, camera angles, trigger
 * boxes and chord measures. Angles are in degrees, with yaw 0 along +z and 90 along +x. Volume
 * joins BoxCollider and TriggerRecord into one object, while Sagitta and Middle both work from the
 * chord between two distances.
 */
#include "trackbuilder/LevelGeometry.h"

#include <algorithm>
#include <cmath>

namespace trackbuilder::level {

// A state of 0 would stay 0 under these shifts. Dropping 8 bits leaves 24, which a float holds
// exactly, so the result stays below 1.
float Random::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

// Needs n of at least 1, as 0 gives -1.
int Random::Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

float SideSign(Side s) { return s == Side::Left ? -1.0f : 1.0f; }

eDIRECTION_TO_CHANGE Direction(Way w) {
  return w == Way::Left ? eDIRECTION_TO_CHANGE::Left : w == Way::Right ? eDIRECTION_TO_CHANGE::Right : eDIRECTION_TO_CHANGE::None;
}

glm::vec3 LookEuler(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Negated, so a higher target gives a negative pitch: 1 up and 1 ahead is -45.
  const float pitch = -glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
  return {pitch, yaw, 0.0f};
}

Json BoxCollider(const glm::vec3& size, const glm::vec3& center, bool trigger) {
  Json c{{"type", "BoxCollider"}, {"size", V3(size)}};
  if (center != glm::vec3(0.0f)) c["center"] = V3(center);
  if (trigger) c["isTrigger"] = true;
  return c;
}

Json TriggerRecord(eTRIGGER_STATE kind, int speedLimit) {
  Json t{{"type", "TriggerPropertiesForTrain"}, {"mTriggerState", static_cast<int>(kind)}};
  if (kind == eTRIGGER_STATE::SpeedLimiter) t["SpeedLimit"] = speedLimit;
  return t;
}

Obj Volume(const std::string& name, const Placement& p, float length, eTRIGGER_STATE kind) {
  Obj v(name);
  v.At(p.position).Yaw(p.heading);
  v.Add(BoxCollider({kVolumeWidth, kVolumeHeight, length}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
  // No limit is passed, so a speed board made here carries SpeedLimit 0.
  v.Add(TriggerRecord(kind));
  return v;
}

float Sagitta(const TrackPath& path, float from, float to) {
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  const glm::vec3 ab = b - a;
  float worst = 0.0f;
  for (const glm::vec3& p : path.Points(from, to, 2.0f)) {
    // The floor on the divisor avoids 0/0 when both ends coincide.
    const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    worst = std::max(worst, glm::length(p - (a + ab * t)));
  }
  return worst;
}

Placement Middle(const TrackPath& path, float from, float to) {
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  Placement p = path.At(0.5f * (from + to));
  p.heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
  p.position = 0.5f * (a + b);
  return p;
}

}  // namespace trackbuilder::level
