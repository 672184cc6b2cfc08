/*
 * Translates the game's own objects into plain values and engine pointers for the autopilot and
 * the level run. Most calls look up the level controller or the train afresh and answer with null,
 * an unset optional or a default when it is absent, so they can be polled before a scene is ready.
 * Signals, limit boards and obstacles are instead collected by Rebind when the controller changes,
 * and held as handles that are resolved again on use. Rebind therefore has to run before those
 * lists mean anything.
 */
#include "app/autopilot/LevelView.h"

#include <algorithm>

#include "app/autopilot/RouteMap.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "train/HornCheckScript.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"
#include "train/TriggerPropertiesForTrain.h"

namespace autopilot {

namespace {

// Looked up at each use instead of being kept, since a scene change can replace the object. The
// result may be null.
GamePlayManager* Controller() { return GamePlayManager::Instance.get(); }
TrainMovementScript* TheTrain() { return TrainMovementScript::Instance.get(); }

// A missing text object gives an unset value, while an existing but blank one gives an empty
// string.
std::optional<std::string> TextOf(const Text* t) { return t ? std::optional<std::string>(t->text) : std::nullopt; }

// The entry of `list` at `index`, or null when the index is outside it.
template <class T>
T* At(const std::vector<T*>& list, std::int32_t index) {
  // Negative indices are turned away before the cast to unsigned. An entry inside the range can
  // itself be null, so callers have one null check for both cases.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// The colliders of a route's first `count` pieces.
std::vector<const Collider*> PieceColliders(const Transform& route, int count) {
  // `count` must not exceed the route's child count. Pieces without a collider are skipped, so the
  // result can be shorter than `count`.
  std::vector<const Collider*> out;
  for (int i = 0; i < count; ++i)
    if (const Collider* c = route.GetChild(i)->gameObject().GetComponent<Collider>()) out.push_back(c);
  return out;
}

}  // namespace

// --- The scene --------------------------------------------------------------------------------------

bool LevelView::HasLevel() { return Controller() != nullptr; }
bool LevelView::HasTrain() { return TheTrain() != nullptr; }

// Compares the current controller with the bound one. Before the first level both are null, so the
// answer is false and the lists stay empty.
bool LevelView::Rebind() {
  GamePlayManager* gm = Controller();
  if (boundTo_.get() == gm) return false;
  boundTo_ = Handle<GamePlayManager>(gm);
  limitBoards_.clear();
  // Picks boards by their kind only; whether a board is up is asked later, in LimitBoards.
  for (TriggerPropertiesForTrain* t : LevelComponents<TriggerPropertiesForTrain>())
    if (t->mTriggerState == eTRIGGER_STATE::SpeedLimiter) limitBoards_.emplace_back(t);
  // The order found here fixes each signal's index until the next Rebind, and LevelWatch keeps its
  // per-signal state by that index.
  signals_.clear();
  for (TrainSignalController* s : LevelComponents<TrainSignalController>()) signals_.emplace_back(s);
  obstacles_.clear();
  const TrainMovementScript* train = TheTrain();
  // Without a train this stays null, and the parent walk below then claims no collider as the
  // train's own.
  const Transform* own = train ? &train->gameObject().transform() : nullptr;
  for (Collider* c : LevelComponents<Collider>()) {
    // A contact names the body's object where the collider has one, as the crash sees it.
    const Rigidbody* body = c->attachedRigidbody();
    const GameObject& named = body ? body->gameObject() : c->gameObject();
    // Triggers are passed over because they don't block. The tag counts on either object, so an
    // untagged collider under a body tagged "Obstacle" is kept.
    if (c->isTrigger || (named.tag != "Obstacle" && c->gameObject().tag != "Obstacle")) continue;
    bool ours = false;
    // Climbs from the collider to the root, so parts nested at any depth under the train are left
    // out.
    for (const Transform* t = &c->gameObject().transform(); t && !ours; t = t->Parent()) ours = t == own;
    if (!ours) obstacles_.emplace_back(c);
  }
  return true;
}

eGAME_STATE LevelView::GameState() { return GlobalVariables::mGameState; }
e_CAMERA_MODE LevelView::CameraMode() { return GlobalVariables::mCameraMode; }

void LevelView::ChooseLevel(int level) { GlobalVariables::iCurrentLevel = level; }
// The game stores a 0-based index: train 3 is kept as 2, and TrainNumber adds the 1 back.
void LevelView::ChooseTrain(int train) { GlobalVariables::i_CurrentTrainSelected = train - 1; }
int LevelView::Level() { return GlobalVariables::iCurrentLevel; }
int LevelView::TrainNumber() { return GlobalVariables::i_CurrentTrainSelected + 1; }

// Matches by name against the enabler's LevelName and skips null entries. Without an enabler
// nothing can be missing, so the answer is false.
bool LevelView::ChosenLevelMissing() {
  const LevelEnabler* enabler = LevelEnabler::mee.get();
  if (!enabler) return false;
  for (const GameObject* root : enabler->levels_all)
    if (root && root->name == enabler->LevelName) return false;
  return true;
}

// Also true without a controller. Train 0 gives index -1, which the unsigned cast turns into a
// huge number, so the size check rejects it along with numbers that are too high.
bool LevelView::ChosenTrainMissing() {
  const GamePlayManager* gm = Controller();
  const std::size_t index = static_cast<std::size_t>(GlobalVariables::i_CurrentTrainSelected);
  return !gm || index >= gm->_DiffTrains.size() || !gm->_DiffTrains[index];
}

// --- The train --------------------------------------------------------------------------------------

std::optional<LevelView::Train> LevelView::TrainNow() {
  const TrainMovementScript* train = TheTrain();
  // The first wheel is the one velocity is read from, so without it there is no reading at all.
  if (!train || train->_WheelRigidBodys.empty() || !train->_WheelRigidBodys[0]) return std::nullopt;
  Train out;
  out.velocity = train->_WheelRigidBodys[0]->velocity();
  const TrainCollisionHandler* engine = train->_scrEngineColliderScript;
  // Can be null even when the locomotive exists; the centre below then falls back to an object's
  // origin.
  out.body = engine ? engine->gameObject().GetComponent<BoxCollider>() : nullptr;
  // The box centre is in the object's local space, so it is transformed into world space to be
  // comparable with the two fallback positions.
  out.centre = out.body ? out.body->gameObject().transform().TransformPoint(out.body->center)
               : engine ? engine->gameObject().transform().Position()
                        : train->gameObject().transform().Position();
  const glm::vec3 forward = train->gameObject().transform().Forward();
  // The height is dropped and the direction sign applied: a forward of (0.6, 0.1, 0.8) with
  // direction -1 becomes (-0.6, 0, -0.8). Dropping the height shortens the vector on a slope, so
  // normalize it before using it as a unit direction.
  out.heading = glm::vec3(forward.x, 0.0f, forward.z) * static_cast<float>(LevelEnabler::TrainDirection);
  out.limit = train->m_iSpeedLimiterValue;
  out.topSpeed = train->_fMaxSpeedOfTrain;
  out.atPlatform = engine && engine->mb_IsStationTriggered;
  return out;
}

void LevelView::LocomotiveSolids(std::vector<const BoxCollider*>& out) {
  // Cleared before the checks, so without a train or locomotive the caller gets an empty list, not
  // last frame's boxes.
  out.clear();
  const TrainMovementScript* train = TheTrain();
  const TrainCollisionHandler* engine = train ? train->_scrEngineColliderScript : nullptr;
  if (!engine) return;
  // The object's components in their order, as GetComponents lists them, without a list made.
  for (const auto& component : engine->gameObject().Components())
    if (const auto* c = component->IsDestroying() ? nullptr : dynamic_cast<const BoxCollider*>(component.get()))
      if (c->enabled() && !c->isTrigger && c->gameObject().activeInHierarchy()) out.push_back(c);
}

// --- What lies along the line -----------------------------------------------------------------------

const Collider* LevelView::NextPlatform() {
  // Null as well once the station number has run past the end of the list.
  const GamePlayManager* gm = Controller();
  return gm ? At(gm->_StationTrigger, gm->_iStationNo) : nullptr;
}

// Refills one shared buffer and returns a reference to it, so copy whatever must outlive the next
// call.
const std::vector<LevelView::Signal>& LevelView::Signals() const {
  std::vector<Signal>& out = signalsNow_;
  out.clear();
  for (const auto& handle : signals_) {
    Signal s;
    if (const TrainSignalController* signal = handle.get()) {
      s.exit = signal->_trainAlertExitCollider;
      s.approach = signal->gameObject().GetComponent<BoxCollider>();
      s.redTimeRuns = signal->mb_IsEnableUpdate;
    }
    // Added even when the signal is gone, with null volumes, so the later signals keep their
    // indices.
    out.push_back(s);
  }
  return out;
}

// Unlike Signals, this leaves out boards that are gone, inactive or without a collider. An index
// therefore doesn't identify the same board from one call to the next.
const std::vector<LevelView::LimitBoard>& LevelView::LimitBoards() const {
  std::vector<LimitBoard>& out = limitBoardsNow_;
  out.clear();
  for (const auto& handle : limitBoards_) {
    const TriggerPropertiesForTrain* t = handle.get();
    if (!t || !t->gameObject().activeInHierarchy()) continue;
    if (const Collider* volume = t->gameObject().GetComponent<Collider>()) out.push_back({volume, t->SpeedLimit});
  }
  return out;
}

// --- Switches and the horn --------------------------------------------------------------------------

eDIRECTION_TO_CHANGE LevelView::SwitchWindow() {
  const GamePlayManager* gm = Controller();
  return gm ? gm->mDirectionToChange : eDIRECTION_TO_CHANGE::None;
}

// Also 0 without a controller, which can't be told apart from the first switch.
int LevelView::NextSwitch() {
  const GamePlayManager* gm = Controller();
  return gm ? gm->mi_DirectionChangeArrayVal : 0;
}

std::optional<LevelView::SwitchRoutes> LevelView::NextSwitchRoutes() {
  const GamePlayManager* gm = Controller();
  const TrackChangeHandler* handler = gm ? At(gm->_scrTrackChangeHandlerInOrder, gm->mi_DirectionChangeArrayVal) : nullptr;
  // Both routes are needed; a switch with only one gives no answer, and SwitchesThrown doesn't
  // count it either.
  if (!handler || !handler->_CurrentTrack || !handler->_NewTrack) return std::nullopt;
  // Thrown, the first three pieces of the through route are off; left, the whole branch is.
  SwitchRoutes out;
  // The minimum keeps PieceColliders within the children: a through route of two pieces asks for
  // 2, not 3.
  out.through = PieceColliders(*handler->_CurrentTrack, std::min(3, handler->_CurrentTrack->ChildCount()));
  out.branch = PieceColliders(*handler->_NewTrack, handler->_NewTrack->ChildCount());
  return out;
}

int LevelView::SwitchesThrown() {
  const GamePlayManager* gm = Controller();
  if (!gm) return 0;
  // A matching swipe throws the switch at the controller's pointer and moves the pointer on.
  int thrown = 0;
  // A negative pointer counts as 0, and the loop bound also stops at the list's end should the
  // pointer lie beyond it.
  const std::size_t passed = static_cast<std::size_t>(std::max(gm->mi_DirectionChangeArrayVal, 0));
  // Entries without both routes are passed over: with the pointer at 3 and one such entry before
  // it, the result is 2.
  for (std::size_t i = 0; i < std::min(passed, gm->_scrTrackChangeHandlerInOrder.size()); ++i)
    if (const TrackChangeHandler* h = gm->_scrTrackChangeHandlerInOrder[i]; h && h->_CurrentTrack && h->_NewTrack) ++thrown;
  return thrown;
}

bool LevelView::HornWanted() {
  const GamePlayManager* gm = Controller();
  return gm && gm->mb_HornEnabled;
}

// --- Progress and result ----------------------------------------------------------------------------

bool LevelView::StopUnderWay() {
  GamePlayManager* gm = Controller();
  // The pending call is looked up by name, so this text has to match the name the controller
  // schedules it under.
  static const std::string kCheck = "CheckForLevelComplete";  // made once: too long to be made for free
  return gm && gm->IsInvoking(kCheck);
}

bool LevelView::Crashed() {
  const GamePlayManager* gm = Controller();
  return gm && gm->mb_isCrashed;
}

bool LevelView::LegTimeRanOut() {
  const GameTimerHandler* timer = GameTimerHandler::Instance.get();
  // Strictly below zero: a timer standing at exactly 0 has not run out yet. Without a timer the
  // answer is false.
  return timer && timer->mf_LevelCompleteTimer < 0.0f;
}

LevelView::Score LevelView::ScoreNow() {
  Score out;
  // A static of the controller's class, so it is read even when no controller exists; stars and
  // coins need the instance.
  out.xp = GamePlayManager::mi_XPPoint;
  if (const GamePlayManager* gm = Controller()) {
    out.stars = gm->unlockedStars;
    out.coins = gm->coinsColledted;
  }
  return out;
}

// Each part is filled independently, so a scene with a train but no timer still reports speed and
// limit while the countdown stays unset.
LevelView::Dashboard LevelView::DashboardNow() {
  Dashboard out;
  if (const TrainMovementScript* train = TheTrain()) {
    // The cast drops the fraction: 12.9 reads as 12.
    out.speed = static_cast<int>(train->m_fTrainSpeed);
    out.limit = train->m_iSpeedLimiterValue;
  }
  // Unset both without a timer and when the timer's object carries no Text.
  if (const GameTimerHandler* timer = GameTimerHandler::Instance.get()) out.countdown = TextOf(timer->gameObject().GetComponent<Text>());
  out.xp = GamePlayManager::mi_XPPoint;
  if (const GamePlayManager* gm = Controller()) {
    out.stars = gm->unlockedStars;
    out.station = gm->_iStationNo;
    out.message = TextOf(gm->_WarningText);
    out.brake = gm->mb_IsBreak;
    out.accelerator = gm->f_DiffInSpeed;
  }
  // Static like the XP, so it has a value even with no train on the line.
  out.direction = LevelEnabler::TrainDirection;
  return out;
}

// --- The driving screen's controls ------------------------------------------------------------------

Slider* LevelView::Accelerator() {
  const GamePlayManager* gm = Controller();
  return gm ? gm->_gAccelSlider : nullptr;
}

Slider* LevelView::SwitchSlider() {
  const GamePlayManager* gm = Controller();
  return gm ? gm->_gDirectionChangeSlider : nullptr;
}

GameObject* LevelView::BrakeButton() {
  // The same script serves the reverse button, so the flag tells them apart. This searches the
  // scene on each call, so hold on to the result instead of asking every frame.
  for (TrainBreakScript* b : Engine::Get().FindObjectsOfType<TrainBreakScript>())
    if (!b->isReverse) return &b->gameObject();
  return nullptr;
}

GameObject* LevelView::HornButton() {
  // Found by its script, by another scene search; null when there is no such object.
  HornCheckScript* h = Engine::Get().FindObjectOfType<HornCheckScript>();
  return h ? &h->gameObject() : nullptr;
}

}  // namespace autopilot
