#pragma once
// The measures and small shapes every kind of level equipment shares: the rail and platform
// dimensions, the trigger volumes over the track with their records, and a few questions about
// the line's shape (how straight a stretch is, where its middle lies).
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "state/GameEnums.h"
#include "trackbuilder/Json.h"
#include "trackbuilder/Layout.h"
#include "trackbuilder/TrackPath.h"

namespace trackbuilder::level {

inline constexpr float kGauge = 1.5f;          // wheel to wheel; the visible rails sit under the wheels
inline constexpr float kRailHeight = 0.172f;   // of the rail profile: its head is the rail top (y = 0)
inline constexpr float kGroundY = -0.56f;
inline constexpr float kPlatformTop = 0.95f;
inline constexpr float kPlatformEdge = 1.75f;  // from the centre line; the cars are 2.8 m wide
inline constexpr float kPlatformWidth = 4.0f;
inline constexpr float kPlatformBack = 50.0f;  // metres of platform behind the stop mark (the cars)
inline constexpr float kPlatformAhead = 20.0f;
inline constexpr float kStopZoneLength = 22.0f;
inline constexpr float kBlockerAhead = 38.0f;
inline constexpr float kVolumeWidth = 5.0f;
inline constexpr float kVolumeHeight = 4.0f;

// A small deterministic generator: the same layout always gives the same village.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next();  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Next(); }
  int Pick(int n);

 private:
  std::uint32_t state_;
};

// -1 on the driver's left, +1 on the right.
float SideSign(Side s);

// The switch direction a volume asks for, in the game's own numbers.
eDIRECTION_TO_CHANGE Direction(Way w);

// Euler angles (degrees) of a camera at `from` looking at `to`.
glm::vec3 LookEuler(const glm::vec3& from, const glm::vec3& to);

Json BoxCollider(const glm::vec3& size, const glm::vec3& center, bool trigger);

// The record a trigger volume carries; only speed boards write their limit.
Json TriggerRecord(eTRIGGER_STATE kind, int speedLimit = 0);

// A volume over the track at `p`, `length` metres long.
Obj Volume(const std::string& name, const Placement& p, float length, eTRIGGER_STATE kind);

// How far the line strays from the straight chord between two distances: volumes and platforms
// are boxes, so they need nearly straight track.
float Sagitta(const TrackPath& path, float from, float to);

// The placement in the middle of a stretch, with the chord's heading.
Placement Middle(const TrackPath& path, float from, float to);

}  // namespace trackbuilder::level
