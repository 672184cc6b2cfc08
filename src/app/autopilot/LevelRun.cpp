#include "app/autopilot/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/RouteMap.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalController.h"

namespace autopilot {

namespace {

double Rounded(double x) { return std::round(x * 1000.0) / 1000.0; }

nlohmann::json TextOf(const Text* t) { return t ? nlohmann::json(t->text) : nlohmann::json(nullptr); }

}  // namespace

const char* GameStateName(eGAME_STATE state) {
  switch (state) {
    case eGAME_STATE::InitialDelay: return "InitialDelay";
    case eGAME_STATE::GamePlay: return "GamePlay";
    case eGAME_STATE::LevelComplete: return "LevelComplete";
    case eGAME_STATE::LevelFailed: return "LevelFailed";
    case eGAME_STATE::Pause: return "Pause";
    case eGAME_STATE::Station: return "Station";
    case eGAME_STATE::Crash: return "Crash";
    case eGAME_STATE::Instruction: return "Instruction";
    case eGAME_STATE::ExitPopUp: return "ExitPopUp";
    case eGAME_STATE::Share: return "Share";
    case eGAME_STATE::ShareTrain: return "ShareTrain";
    case eGAME_STATE::Rate: return "Rate";
    case eGAME_STATE::None: return "None";
  }
  return "?";
}

const char* CameraModeName(e_CAMERA_MODE mode) {
  switch (mode) {
    case e_CAMERA_MODE::InitialView: return "InitialView";
    case e_CAMERA_MODE::FreeHandView: return "FreeHandView";
    case e_CAMERA_MODE::DriverView: return "DriverView";
    case e_CAMERA_MODE::StationView: return "StationView";
    case e_CAMERA_MODE::CrashView: return "CrashView";
    case e_CAMERA_MODE::LevelCompleteView: return "LevelCompleteView";
    case e_CAMERA_MODE::BridgeView_1: return "BridgeView_1";
    case e_CAMERA_MODE::TrainFullView: return "TrainFullView";
    case e_CAMERA_MODE::FrontView: return "FrontView";
    case e_CAMERA_MODE::BridgeView_2: return "BridgeView_2";
  }
  return "?";
}

// --- LevelWatch -------------------------------------------------------------------------------------

void LevelWatch::WatchSignals() {
  const TrainMovementScript* train = TrainMovementScript::Instance.get();
  const TrainCollisionHandler* engine = train ? train->_scrEngineColliderScript : nullptr;
  std::vector<OrientedBox> locomotive;
  if (engine)
    for (const BoxCollider* c : engine->gameObject().GetComponents<BoxCollider>())
      if (c->enabled() && !c->isTrigger && c->gameObject().activeInHierarchy())
        if (const auto box = BoxOf(*c)) locomotive.push_back(*box);
  for (SignalWatch& w : signals_) {
    const TrainSignalController* signal = w.signal.get();
    const Collider* exit = signal ? signal->_trainAlertExitCollider : nullptr;
    // A switched-off volume (the signal has turned green) reports nothing.
    const bool on = exit && exit->enabled() && exit->gameObject().activeInHierarchy();
    bool touching = false;
    if (on)
      if (const auto volume = BoxOf(*exit))
        for (const OrientedBox& box : locomotive) touching = touching || Overlap(box, *volume);
    if (touching && !w.touching) ++outcome_.signalsPassedAtRed;
    w.touching = touching;
  }
}

void LevelWatch::Observe() {
  GamePlayManager* gm = GamePlayManager::Instance.get();
  if (!gm || finished_) return;
  if (boundTo_.get() != gm) {
    boundTo_ = Handle<GamePlayManager>(gm);
    signals_.clear();
    for (TrainSignalController* s : LevelComponents<TrainSignalController>()) signals_.push_back({s, false});
  }
  if (outcome_.result == LevelResult::Running) WatchSignals();
  // A matching swipe throws the switch at the controller's pointer and moves the pointer on.
  std::int32_t thrown = 0;
  const std::size_t passed = static_cast<std::size_t>(std::max(gm->mi_DirectionChangeArrayVal, 0));
  for (std::size_t i = 0; i < std::min(passed, gm->_scrTrackChangeHandlerInOrder.size()); ++i)
    if (const TrackChangeHandler* h = gm->_scrTrackChangeHandlerInOrder[i]; h && h->_CurrentTrack && h->_NewTrack) ++thrown;
  outcome_.switchesThrown = thrown;
  const eGAME_STATE state = GlobalVariables::mGameState;
  // A stop is the level controller's station sequence, seen by its 6 s wait starting -- not the
  // Station state, which the pause popup also borrows while it comes up.
  const bool stopUnderWay = gm->IsInvoking("CheckForLevelComplete");
  if (stopUnderWay && !stopUnderWay_) ++outcome_.stations;
  stopUnderWay_ = stopUnderWay;
  if (outcome_.result == LevelResult::Running) {
    if (state == eGAME_STATE::LevelComplete) {
      outcome_.result = LevelResult::Complete;
    } else if (state == eGAME_STATE::LevelFailed) {
      outcome_.result = LevelResult::Failed;
      const GameTimerHandler* timer = GameTimerHandler::Instance.get();
      if (gm->mb_isCrashed) outcome_.reason = "crash";
      else if (timer && timer->mf_LevelCompleteTimer < 0.0f) outcome_.reason = "timeout";
      else outcome_.reason = "exit";
    }
    if (outcome_.result != LevelResult::Running) resultAt_ = Engine::Get().GameTime();
  }
  outcome_.xp = GamePlayManager::mi_XPPoint;
  outcome_.stars = gm->unlockedStars;
  outcome_.coins = gm->coinsColledted;
  if (resultAt_ >= 0.0 && Engine::Get().GameTime() - resultAt_ >= kAfterResult - 1e-9) finished_ = true;
}

void LevelWatch::GiveUp() {
  if (outcome_.result == LevelResult::Running) {
    outcome_.result = LevelResult::Failed;
    outcome_.reason = "timeout";
  }
  finished_ = true;
}

std::string LevelSummaryLine(const std::string& scene, int level, int train, const LevelOutcome& outcome,
                             double gameSeconds, double wallSeconds, long long frames) {
  nlohmann::ordered_json j;
  j["scene"] = scene;
  j["level"] = level;
  j["train"] = train;
  j["result"] = outcome.result == LevelResult::Complete ? "complete" : "failed";
  j["reason"] = outcome.reason.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(outcome.reason);
  j["stars"] = outcome.stars;
  j["xp"] = outcome.xp;
  j["coins"] = outcome.coins;
  j["stations"] = outcome.stations;
  j["signals_passed_at_red"] = outcome.signalsPassedAtRed;
  j["switches_thrown"] = outcome.switchesThrown;
  j["game_seconds"] = Rounded(gameSeconds);
  j["wall_seconds"] = Rounded(wallSeconds);
  j["frames"] = frames;
  return j.dump();
}

int LevelExitStatus(const LevelOutcome& outcome) { return outcome.result == LevelResult::Complete ? 0 : 1; }

std::string TraceLine(long long frame) {
  nlohmann::ordered_json j;
  j["frame"] = frame;
  j["t"] = Rounded(Engine::Get().GameTime());
  j["state"] = GameStateName(GlobalVariables::mGameState);
  const TrainMovementScript* train = TrainMovementScript::Instance.get();
  const GamePlayManager* gm = GamePlayManager::Instance.get();
  const GameTimerHandler* timer = GameTimerHandler::Instance.get();
  j["speed"] = train ? nlohmann::ordered_json(static_cast<int>(train->m_fTrainSpeed)) : nlohmann::ordered_json(nullptr);
  j["limit"] = train ? nlohmann::ordered_json(train->m_iSpeedLimiterValue) : nlohmann::ordered_json(nullptr);
  j["countdown"] = timer ? TextOf(timer->gameObject().GetComponent<Text>()) : nlohmann::json(nullptr);
  j["xp"] = GamePlayManager::mi_XPPoint;
  j["stars"] = gm ? nlohmann::ordered_json(gm->unlockedStars) : nlohmann::ordered_json(nullptr);
  j["station"] = gm ? nlohmann::ordered_json(gm->_iStationNo) : nlohmann::ordered_json(nullptr);
  j["message"] = gm ? TextOf(gm->_WarningText) : nlohmann::json(nullptr);
  j["camera"] = CameraModeName(GlobalVariables::mCameraMode);
  j["direction"] = LevelEnabler::TrainDirection;
  j["brake"] = gm ? nlohmann::ordered_json(gm->mb_IsBreak) : nlohmann::ordered_json(nullptr);
  j["accelerator"] = gm ? nlohmann::ordered_json(Rounded(gm->f_DiffInSpeed)) : nlohmann::ordered_json(nullptr);
  return j.dump();
}

// --- LevelSession -----------------------------------------------------------------------------------

LevelSession::LevelSession() { Engine::Get().AddSystem(this); }

LevelSession::~LevelSession() { Engine::Get().RemoveSystem(this); }

std::string LevelSession::Prepare(const Setup& setup) {
  setup_ = setup;
  if (setup.level) GlobalVariables::iCurrentLevel = *setup.level;
  if (setup.train) GlobalVariables::i_CurrentTrainSelected = *setup.train - 1;
  if (setup.traceFile) {
    trace_.open(*setup.traceFile, std::ios::out | std::ios::trunc);
    if (!trace_) return "cannot write the trace file \"" + *setup.traceFile + "\"";
  }
  if (setup.autopilot) autopilot_ = std::make_unique<Autopilot>();
  return {};
}

std::string LevelSession::CheckScene() const {
  if (!setup_.levelRun) return {};
  const std::string scene = SceneManager::ActiveSceneName();
  if (const LevelEnabler* enabler = LevelEnabler::mee.get()) {
    bool found = false;
    for (const GameObject* root : enabler->levels_all) found = found || (root && root->name == enabler->LevelName);
    if (!found) return "\"" + scene + "\" has no level " + std::to_string(level());
  }
  GamePlayManager* gm = GamePlayManager::Instance.get();
  if (!gm) return "\"" + scene + "\" is not a driving scene (it has no level controller)";
  const std::size_t index = static_cast<std::size_t>(GlobalVariables::i_CurrentTrainSelected);
  if (index >= gm->_DiffTrains.size() || !gm->_DiffTrains[index])
    return "\"" + scene + "\" has no train " + std::to_string(train());
  return {};
}

int LevelSession::level() const { return GlobalVariables::iCurrentLevel; }
int LevelSession::train() const { return GlobalVariables::i_CurrentTrainSelected + 1; }

void LevelSession::OnRender() {
  if (setup_.levelRun) watch_.Observe();
  ++frames_;
  if (trace_.is_open()) trace_ << TraceLine(frames_) << '\n' << std::flush;
}

}  // namespace autopilot
