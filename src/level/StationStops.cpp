/*
 * Runs a stop as a chain of timed steps on the controller. OnStationStop switches the game to the
 * Station state and sends the passengers walking; CheckForLevelComplete, due six seconds later,
 * either ends the level or calls DepartFromStation, which asks for GoAgain one second after that.
 * The steps share the controller's station counter: it names the station being served until
 * DepartFromStation raises it, and GoAgain therefore looks one back.
 */
#include "level/StationStops.h"

#include <glm/glm.hpp>

#include "level/GamePlayManager.h"
#include "level/LevelNeighbours.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GlobalVariables.h"
#include "state/LevelData.h"
#include "train/CharacterAnimSelector.h"

using namespace level_neighbours;

namespace {

// A passenger further than this from every door point stays where it is.
constexpr float kReachOfADoor = 1000.0f;

// The limit doubles as the starting best distance, so a door at exactly 1000 units is already too
// far and the result is nullptr. Of two equally near doors the earlier in the list wins.
GameObject* NearestDoor(const glm::vec3& from, const std::vector<GameObject*>& doors) {
  float best = kReachOfADoor;
  GameObject* nearest = nullptr;
  for (GameObject* door : doors) {
    if (!door) continue;
    const float d = glm::distance(from, door->transform().Position());
    if (d < best) {
      best = d;
      nearest = door;
    }
  }
  return nearest;
}

// Every other animation off, the walk on.
void StartWalking(CharacterAnimSelector& anim) {
  anim.run = anim.walk = anim.dead = anim.idle = anim.dancing = anim.sitting = anim.crouch = false;
  anim.climbingRope = anim.slowRun = anim.yelling = anim.talkingOnPhone = anim.girlTalking = false;
  anim.tellingSecret = anim.hanging = anim.NormalWalk = anim.shoot = anim.walkWithGun = false;
  anim.psycoRun = anim.sitOnRoad = false;
  anim.walk = true;
  anim.NormalWalk = true;
  anim._changeState = true;
}

}  // namespace

void StationStops::OnStationStop() {
  // Saved before the switch to view 2; DepartFromStation hands this value back to
  // SetCameraBasedOnTag.
  level_.cameraOldTag = level_.iCameraCurrentView;
  level_.SetWarningText(level_.stationReachedTxt.Current(), Color::Green(), 0);
  level_.SetCameraBasedOnTag(2);
  GlobalVariables::mGameState = eGAME_STATE::Station;
  if (TrainMovementScript* train = Train()) train->OpenDoor();
  OnStationReacheStartAniamtion();
  level_.Invoke("CheckForLevelComplete", 6.0f);
}

// The pointer leads into the controller's own lists and follows the counter, so fetch it anew for
// each use rather than keeping it across a departure.
const std::vector<GameObject*>* StationStops::CurrentPassengers() const {
  const std::int32_t station = level_._iStationNo;
  if (station < 0 || station >= static_cast<std::int32_t>(level_._StationCharacters.size())) return nullptr;
  const StationCharacters& waiting = level_._StationCharacters[static_cast<std::size_t>(station)];
  return level_.mb_IsStationLeftSide ? &waiting._characterInStationLeftSide : &waiting._characterInStationRightSide;
}

// Without a train or door points on this side it returns before the coroutine starts, so nobody
// walks and no hiding is scheduled.
void StationStops::OnStationReacheStartAniamtion() {
  const std::vector<GameObject*>* passengers = CurrentPassengers();
  if (!passengers) return;
  TrainMovementScript* train = Train();
  if (!train) return;
  const std::vector<GameObject*>& doors =
      level_.mb_IsStationLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  if (doors.empty()) return;

  for (GameObject* passenger : *passengers) {
    if (!passenger) continue;
    GameObject* door = NearestDoor(passenger->transform().Position(), doors);
    if (!door) continue;
    if (CharacterAnimSelector* anim = passenger->GetComponent<CharacterAnimSelector>()) StartWalking(*anim);
    Tween::MoveTo(passenger, {.position = door->transform().Position(),
                              .time = 6.0f,
                              .delay = 0.1f,
                              .ease = Ease::linear,
                              .orientToPath = true});
  }
  // The whole list goes in, including passengers that found no door within reach. It is copied
  // into the coroutine, which outlasts the stop.
  level_.StartCoroutine(deletechars(*passengers));
}

Routine StationStops::deletechars(std::vector<GameObject*> aa) {
  // Passengers may be destroyed during the wait; a handle then gives nullptr where a raw pointer
  // would dangle.
  std::vector<Handle<GameObject>> passengers(aa.begin(), aa.end());
  // Counted from the stop, not the departure: with the check at 6 s, the passengers disappear
  // about 6 s after the train is released.
  co_await WaitForSeconds{12.0f};
  for (const Handle<GameObject>& p : passengers)
    if (GameObject* g = p.get()) g->SetActive(false);
}

void StationStops::CheckForLevelComplete() {
  LevelData* data = level_._scrLevelData;
  if (!data) return;
  // Counts down in the level data itself, so this must run once per stop. With 2 stops left, the
  // first call leaves 1 and departs, the second leaves 0 and completes the level.
  data->mi_NoOfStops -= 1;
  if (data->mi_NoOfStops <= 0) {
    if (SoundController* s = Sound()) s->PlayLevelComplete();
    level_.OnLevelCompleted();
    return;
  }
  DepartFromStation();
}

// Uses _scrLevelData without a test, relying on CheckForLevelComplete having returned early on
// null.
void StationStops::DepartFromStation() {
  if (TrainMovementScript* train = Train()) train->CloseDoor();
  // A negative counter turns into a huge unsigned value and fails both range checks below.
  const auto station = static_cast<std::size_t>(level_._iStationNo);
  if (station < level_._StationTrigger.size() && level_._StationTrigger[station])
    level_._StationTrigger[station]->SetEnabled(false);
  if (station < level_._StationRoadBlocker.size()) Deactivate(level_._StationRoadBlocker[station]);
  // Everything above needs the old number, the timer below the new one: leaving station 0 disables
  // trigger 0 and blocker 0, then loads legs[1].
  level_._iStationNo += 1;
  level_.SetCameraBasedOnTag(level_.cameraOldTag);
  // The next leg starts with its full time: what was left of the finished one is dropped.
  const std::vector<std::int32_t>& legs = level_._scrLevelData->mf_TimeInSec;
  if (GameTimerHandler* timer = Timer(); timer && level_._iStationNo < static_cast<std::int32_t>(legs.size()))
    timer->UpdateTime(legs[static_cast<std::size_t>(level_._iStationNo)]);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level_.Invoke("GoAgain", 1.0f);
}

void StationStops::GoAgain() {
  level_.SetWarningText(level_.NextstationText.Current(), Color::White(), 3);
  const std::int32_t served = level_._iStationNo - 1;
  if (served < 0 || served >= static_cast<std::int32_t>(level_._StationTrigger.size())) return;
  Collider* zone = level_._StationTrigger[static_cast<std::size_t>(served)];
  // The departure disabled just the collider; this switches off the parent object with all its
  // children. A trigger without a parent is left as it is.
  if (zone && zone->transform().Parent()) zone->transform().Parent()->gameObject().SetActive(false);
}

void StationStops::DeleteCharactersAfterDelay() {
  // Looks the list up at the moment of the call, unlike deletechars, which works on its own copy.
  if (const std::vector<GameObject*>* passengers = CurrentPassengers())
    for (GameObject* p : *passengers) Deactivate(p);
}
