#pragma once
// The station stops of a level run, owned by the level controller: the stop itself (station
// camera, doors open, the waiting passengers walk to the nearest door), and six seconds later
// either the end of the level at the last stop or the departure (doors shut, the stop's zone and
// blocker removed, the view restored, the next leg's full time on the countdown, and a second
// later the "next station" message).
//
// The stations' scene data and the station counter are the controller's fields, where the train,
// the triggers and the camera rig read them; the timed steps are the controller's delayed calls,
// so pausing during a stop stretches them.
#include <vector>

#include "platform/core/Routine.h"

class GameObject;
class GamePlayManager;

class StationStops {
 public:
  explicit StationStops(GamePlayManager& level) : level_(level) {}
  StationStops(const StationStops&) = delete;
  StationStops& operator=(const StationStops&) = delete;

  void OnStationStop();
  void OnStationReacheStartAniamtion();
  void CheckForLevelComplete();
  void GoAgain();
  void DeleteCharactersAfterDelay();

  // Waits 12 s of game time, then hides the passengers that are still there.
  static Routine deletechars(std::vector<GameObject*> aa);

 private:
  // The passengers of the station being served on the platform side the train stopped at, or
  // nullptr when the station has none.
  const std::vector<GameObject*>* CurrentPassengers() const;
  void DepartFromStation();

  GamePlayManager& level_;
};
