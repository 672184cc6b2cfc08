/*
 * Moves an object along a list of waypoints. StartFollowing arms the journey, and Update spends
 * each frame's distance on the route, writes the position and then turns the object towards its
 * last heading. On arrival the follower disarms itself and marks the journey finished, which
 * blocks a second start.
 */
#include "train/WaypointPathFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/GlobalVariables.h"

namespace {
// The rotation that faces `direction` with the world up kept up (a road vehicle going up a ramp
// pitches, it never rolls).
bool FacingRotation(const glm::vec3& direction, glm::quat& out) {
  const float length = glm::length(direction);
  // Too short a direction has no usable heading; the caller then leaves the rotation alone.
  if (length < 1e-6f) return false;
  const glm::vec3 forward = direction / length;
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  // With a nearly vertical direction the world up is almost parallel to it and fixes no sideways
  // axis, so z stands in as up.
  if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  // quatLookAtLH looks along +z, as every object in this game faces.
  out = glm::quatLookAtLH(forward, up);
  return true;
}
}  // namespace

void WaypointPathFollower::StartFollowing() {
  if (mb_IsFollowing || finished_) return;
  waypointID = 0;
  mb_IsFollowing = !_WayPoints.empty();
  // An empty route counts as finished straight away.
  finished_ = _WayPoints.empty();
}

void WaypointPathFollower::Update() {
  if (!mb_IsFollowing || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  Transform& self = transform();
  const int last = static_cast<int>(_WayPoints.size()) - 1;
  float budget = Time::deltaTime * mf_Speed;
  glm::vec3 here = self.Position();
  glm::vec3 heading(0.0f);
  // Spend this frame's distance along the route, waypoint after waypoint.
  while (waypointID <= last) {
    Transform* target = _WayPoints[static_cast<std::size_t>(waypointID)];
    if (!target) {
      ++waypointID;
      continue;
    }
    const glm::vec3 to = target->Position() - here;
    const float d = glm::length(to);
    if (d > 0.0f) heading = to;
    // A waypoint within the frame's distance is landed on and its distance paid: with 0.5 left and
    // a waypoint 0.2 away, 0.3 goes on to the next. One that is merely inside the radius is ticked
    // off without moving, and the route continues from the present position.
    if (d <= _fWayPointRadius || d <= budget) {
      if (d <= budget) {
        budget -= d;
        here = target->Position();
      }
      ++waypointID;
      continue;
    }
    // Here d is greater than the budget, which rules out a division by zero as long as the speed
    // is not negative.
    here += to * (budget / d);
    budget = 0.0f;
    break;
  }
  self.SetPosition(here);
  if (waypointID > last) {
    // Brings the index back from one past the end to the last waypoint.
    waypointID = std::max(last, 0);
    mb_IsFollowing = false;
    finished_ = true;
  }
  if (!mb_IsOrientToPath) return;
  glm::quat facing;
  if (!FacingRotation(heading, facing)) return;
  const glm::quat now = self.Rotation();
  // A quaternion and its negative are the same rotation, so the absolute value gives the shorter
  // angle; the min keeps rounding from pushing acos out of its range.
  const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, facing)))));
  const float turn = mf_TurnSpeed * Time::deltaTime;
  // At 180 degrees per second and a 0.02 s frame the turn is 3.6 degrees, so a 90 degree
  // difference is closed by a fraction of 0.04.
  if (mf_TurnSpeed <= 0.0f || angle <= turn) self.SetRotation(facing);
  else self.SetRotation(glm::slerp(now, facing, turn / angle));
}

FERRO_COMPONENT(WaypointPathFollower) {
  type.Field("_WayPoints", &WaypointPathFollower::_WayPoints)
      .Field("mf_Speed", &WaypointPathFollower::mf_Speed)
      .Field("_fWayPointRadius", &WaypointPathFollower::_fWayPointRadius)
      .Field("mb_IsOrientToPath", &WaypointPathFollower::mb_IsOrientToPath)
      .Field("mf_TurnSpeed", &WaypointPathFollower::mf_TurnSpeed)
      .Method("StartFollowing", &WaypointPathFollower::StartFollowing);
}
