/*
 * Judges a driving level from outside: it polls LevelView after each frame, reduces what it reads
 * to an outcome, and writes that as JSON. A session stores the chosen level and train before the
 * scene loads, checks the scene afterwards, and then, once per render phase, lets the watch
 * observe, counts the frame and appends a trace line. The watch compares each frame with the one
 * before, so events are counted when they begin. The first result sticks, and the figures go on
 * refreshing until the closing delay has passed.
 */
#include "app/autopilot/LevelRun.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/RouteMap.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace autopilot {

namespace {

// Keeps three decimals, so 151.23456 becomes 151.235.
double Rounded(double x) { return std::round(x * 1000.0) / 1000.0; }

// A value of the dashboard, null where the scene has no such part.
template <class T>
nlohmann::ordered_json OrNull(const std::optional<T>& v) {
  // Tests whether the optional is set, not its value, so a speed of 0 or an empty message is
  // written as it is.
  return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// These strings are the trace's "state" values, so renaming one changes the trace format. A value
// outside the list gives "?".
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
  // Works on the signal list of the last Rebind: touching_ must have one entry per signal, in the
  // same order.
  LevelView::LocomotiveSolids(solids_);
  std::vector<OrientedBox>& locomotive = locomotiveBoxes_;
  locomotive.clear();
  for (const BoxCollider* c : solids_)
    if (const auto box = BoxOf(*c)) locomotive.push_back(*box);
  const std::vector<LevelView::Signal>& signals = view_.Signals();
  for (std::size_t i = 0; i < signals.size(); ++i) {
    const Collider* exit = signals[i].exit;
    // A switched-off volume (the signal has turned green) reports nothing.
    const bool on = exit && exit->enabled() && exit->gameObject().activeInHierarchy();
    bool touching = false;
    if (on)
      if (const auto volume = BoxOf(*exit))
        for (const OrientedBox& box : locomotive) touching = touching || Overlap(box, *volume);
    // Counts entries, not frames. Touching over five frames as no, yes, yes, no, yes adds 2.
    if (touching && !touching_[i]) ++outcome_.signalsPassedAtRed;
    // Stored for a switched-off volume too, as false, so one that comes on again around the
    // locomotive counts as a new entry.
    touching_[i] = touching;
  }
}

void LevelWatch::Observe() {
  if (!LevelView::HasLevel() || finished_) return;
  // Has to come before WatchSignals, which indexes touching_ by signal. All entries start false,
  // so a locomotive already inside a live volume counts once on the first frame.
  if (view_.Rebind()) touching_.assign(view_.Signals().size(), false);
  if (outcome_.result == LevelResult::Running) WatchSignals();
  outcome_.switchesThrown = LevelView::SwitchesThrown();
  const eGAME_STATE state = LevelView::GameState();
  // A stop is the level controller's station sequence, seen by its 6 s wait starting -- not the
  // Station state, which the pause popup also borrows while it comes up.
  const bool stopUnderWay = LevelView::StopUnderWay();
  // Adds one on the frame the wait begins; the frames that follow find stopUnderWay_ already set.
  if (stopUnderWay && !stopUnderWay_) ++outcome_.stations;
  stopUnderWay_ = stopUnderWay;
  if (outcome_.result == LevelResult::Running) {
    if (state == eGAME_STATE::LevelComplete) {
      outcome_.result = LevelResult::Complete;
    } else if (state == eGAME_STATE::LevelFailed) {
      outcome_.result = LevelResult::Failed;
      // The order decides: a crash outranks a countdown that has also run out, and a failure with
      // neither is put down to leaving.
      if (LevelView::Crashed()) outcome_.reason = "crash";
      else if (LevelView::LegTimeRanOut()) outcome_.reason = "timeout";
      else outcome_.reason = "exit";
    }
    // Set only on the frame the result appears, which starts the closing delay. The initial -1
    // means no result yet.
    if (outcome_.result != LevelResult::Running) resultAt_ = Engine::Get().GameTime();
  }
  // Read after the result as well, so the outcome holds the figures of the last observed frame.
  const LevelView::Score score = LevelView::ScoreNow();
  outcome_.xp = score.xp;
  outcome_.stars = score.stars;
  outcome_.coins = score.coins;
  // The small tolerance absorbs floating-point error: a difference of 0.9999999999 still counts as
  // the full second instead of costing another frame.
  if (resultAt_ >= 0.0 && Engine::Get().GameTime() - resultAt_ >= kAfterResult - 1e-9) finished_ = true;
}

// Keeps a result already reached. It finishes at once, without the closing delay, and later
// Observe calls then change nothing.
void LevelWatch::GiveUp() {
  if (outcome_.result == LevelResult::Running) {
    outcome_.result = LevelResult::Failed;
    outcome_.reason = "timeout";
  }
  finished_ = true;
}

std::string LevelSummaryLine(const std::string& scene, int level, int train, const LevelOutcome& outcome,
                             double gameSeconds, double wallSeconds, long long frames) {
  // The ordered JSON type keeps the fields in the order they are assigned here.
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

// The caller supplies the frame number; the rest is read at the moment of the call. Line breaks
// inside a message are escaped by dump, so one frame stays one line.
std::string TraceLine(long long frame) {
  const LevelView::Dashboard d = LevelView::DashboardNow();
  nlohmann::ordered_json j;
  j["frame"] = frame;
  j["t"] = Rounded(Engine::Get().GameTime());
  j["state"] = GameStateName(LevelView::GameState());
  j["speed"] = OrNull(d.speed);
  j["limit"] = OrNull(d.limit);
  j["countdown"] = OrNull(d.countdown);
  j["xp"] = d.xp;
  j["stars"] = OrNull(d.stars);
  j["station"] = OrNull(d.station);
  j["message"] = OrNull(d.message);
  j["camera"] = CameraModeName(LevelView::CameraMode());
  j["direction"] = d.direction;
  j["brake"] = OrNull(d.brake);
  // Rounding also hides the widening from float to double: 0.24f would otherwise print as
  // 0.23999999463558197.
  j["accelerator"] = d.accelerator ? nlohmann::ordered_json(Rounded(*d.accelerator)) : nlohmann::ordered_json(nullptr);
  return j.dump();
}

// --- LevelSession -----------------------------------------------------------------------------------

LevelSession::LevelSession() { Engine::Get().AddSystem(this); }

// Unregisters before the members are destroyed, so the engine keeps no pointer to a dead session.
LevelSession::~LevelSession() { Engine::Get().RemoveSystem(this); }

// Level and train are left as they are when not given. A trace file that cannot be opened ends the
// preparation before an autopilot is made.
std::string LevelSession::Prepare(const Setup& setup) {
  setup_ = setup;
  if (setup.level) LevelView::ChooseLevel(*setup.level);
  if (setup.train) LevelView::ChooseTrain(*setup.train);
  if (setup.traceFile) {
    trace_.open(*setup.traceFile, std::ios::out | std::ios::trunc);
    if (!trace_) return "cannot write the trace file \"" + *setup.traceFile + "\"";
  }
  if (setup.autopilot) autopilot_ = std::make_unique<Autopilot>();
  return {};
}

// The order matters: a missing level is named first, and the controller is checked before the
// train because ChosenTrainMissing also answers true without a controller.
std::string LevelSession::CheckScene() const {
  if (!setup_.levelRun) return {};
  const std::string scene = SceneManager::ActiveSceneName();
  if (LevelView::ChosenLevelMissing()) return "\"" + scene + "\" has no level " + std::to_string(level());
  if (!LevelView::HasLevel()) return "\"" + scene + "\" is not a driving scene (it has no level controller)";
  if (LevelView::ChosenTrainMissing()) return "\"" + scene + "\" has no train " + std::to_string(train());
  return {};
}

int LevelSession::level() const { return LevelView::Level(); }
int LevelSession::train() const { return LevelView::TrainNumber(); }

// Frames are counted with or without a trace, and the count rises before the line is written, so
// the first line says 1.
void LevelSession::OnRender() {
  if (setup_.levelRun) watch_.Observe();
  ++frames_;
  if (!trace_.is_open()) return;
  // Flushed per line so that a write error shows on the frame it belongs to, not when a buffer
  // later fills.
  trace_ << TraceLine(frames_) << '\n' << std::flush;
  if (!trace_) {
    // Closing the file makes the following frames return early, which keeps this first error and
    // its frame number.
    traceError_ = "could not write the trace file \"" + *setup_.traceFile + "\" at frame " + std::to_string(frames_);
    trace_.close();
  }
}

}  // namespace autopilot
