#pragma once
// The path follower of road vehicles (and anything else that should drive a fixed route once
// told to): when started it travels along its waypoints at a constant speed, carrying the rest of
// a frame's distance past each waypoint so corners cost no time, and turns towards the way it is
// heading. It stops at the last waypoint.
//
// Like the other traffic it moves only while the level is being driven (GamePlay): paused, at a
// station or after the end it stands where it is. A follower whose object is tagged "Obstacle" is
// a crash for the train that touches it.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class Transform;

class WaypointPathFollower : public Component {
 public:
  std::vector<Transform*> _WayPoints;  // the route, in order
  float mf_Speed = 8.0f;               // world units per second
  float _fWayPointRadius = 0.1f;       // a waypoint this near counts as reached
  bool mb_IsOrientToPath = true;       // face the way of travel
  float mf_TurnSpeed = 180.0f;         // degrees per second while turning; 0 turns at once
  bool mb_IsFollowing = false;         // started and not yet at the end
  std::int32_t waypointID = 0;         // the waypoint being approached

  // Starts the journey from wherever the vehicle stands; again while under way (or after the end)
  // it changes nothing.
  void StartFollowing();
  // At the last waypoint: the journey is over.
  bool finished() const { return finished_; }

  void Update() override;

 private:
  bool finished_ = false;
};
