/*
 * Runs a level from its first frame to its result. Start looks up the driving interface, reads the
 * scene's LevelData and creates the chosen train; Update then refreshes the speed display, polls
 * both sliders and pays XP for driving. Horn, signal, switch and station events adjust the XP,
 * from which the stars follow, and the stars decide the coins at the end.
 * GlobalVariables::mGameState selects which buttons respond, so the popup methods change it
 * together with the canvases they show and hide. Delayed steps run through Invoke with a method
 * name, and _ExitState carries the state that a delayed pause will enter.
 */
#include "level/GamePlayManager.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "level/GameTimerHandler.h"
#include "level/LevelButtons.h"
#include "level/LevelEnabler.h"
#include "level/LevelMessages.h"
#include "level/LevelNeighbours.h"
#include "level/LevelScoring.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/system/Application.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteField.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/LevelData.h"
#include "state/SavedProgress.h"
#include "train/TrackChangeHandler.h"
#include "tutorial/InstructionHandler.h"
#include "ui/ButtonAnims.h"

using namespace level_neighbours;
namespace scoring = level_scoring;

namespace {

// Camera view numbers and the rig modes they select; other numbers leave the mode as it is.
bool ModeForView(std::int32_t view, e_CAMERA_MODE& mode) {
  // Views 0 to 3 form the cycle of OnChangeCameraButtonClick; 10 lies outside that cycle and is
  // the number OnLevelFailed passes.
  switch (view) {
    case 0: mode = e_CAMERA_MODE::FreeHandView; return true;
    case 1: mode = e_CAMERA_MODE::DriverView; return true;
    case 2: mode = e_CAMERA_MODE::StationView; return true;
    case 3: mode = e_CAMERA_MODE::TrainFullView; return true;
    case 10: mode = e_CAMERA_MODE::CrashView; return true;
    // The mode argument is left untouched here, so a caller must test the result before it uses
    // the mode.
    default: return false;
  }
}

constexpr const char* kStoreLink = "market://details?id=com.quorvane.ferrovale";

}  // namespace

GamePlayManager::GamePlayManager()
    : signalbrokeText(level_messages::SignalBroke()),
      stationReachedTxt(level_messages::StationReached()),
      NextstationText(level_messages::NextStation()),
      lf1_txt(level_messages::Crashed()),
      lf2_txt(level_messages::TimeOut()) {}

void GamePlayManager::ResetStatics() {
  Instance = nullptr;
  mi_XPPoint = 0;
  goingSlow = goingSpeed = crowdSnd = false;
  InPlayArea = false;
}

void GamePlayManager::Awake() { Instance = this; }

void GamePlayManager::OnDestroy() {
  // Clears the handle only while it still points here, so a controller that has already registered
  // itself in Awake is not wiped out by the destruction of an older one.
  if (Instance.get() == this) Instance = nullptr;
}

// The order matters: _trainPos has to be known before SetDataOnStart, because CreateTrain places
// the train there, and the warning text can only be cleared after FindInterface has looked it up.
void GamePlayManager::Start() {
  if (GameObject* pos = GameObject::Find("TrainPos")) _trainPos = &pos->transform();
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
  SetDataOnStart();
  f_DiffInSpeed = 0.0f;
  disableWaringingText();
  if (SoundController* s = Sound()) s->playTrainCrowd();
  mi_XPPoint = 0;
}

// FindInterface has to come first, since the popups, the labels and the sound button handled below
// are the pointers it fills in.
void GamePlayManager::SetDataOnStart() {
  FindInterface();
  for (ButtonAnims* popup : {_LevelComplete, _LevelFailed, _Pause, _ExitPopUp, _SharePopUp, _RatePopUp})
    if (popup) SetInviisbleLayer(&popup->transform());

  _scrLevelData = FindComponent<LevelData>("LevelData");
  if (_scrLevelData) {
    // The scene's own number replaces whatever level was selected before, and it does so ahead of
    // the countdown test and the label texts, which both read it. Without LevelData the earlier
    // number stays in force.
    GlobalVariables::iCurrentLevel = _scrLevelData->mi_Level;
  } else {
    Log::Error("GamePlayManager: the scene has no \"LevelData\" object with its level's parameters");
  }

  GameTimerHandler* timer = Timer();
  // The station number is the index into the list of times. A number past the end of the list
  // leaves the timer's time as it was.
  if (timer && _scrLevelData && _iStationNo < static_cast<std::int32_t>(_scrLevelData->mf_TimeInSec.size()))
    timer->UpdateTime(_scrLevelData->mf_TimeInSec[static_cast<std::size_t>(_iStationNo)]);
  // On the first level the tutorial starts the countdown when it is done.
  if (timer && GlobalVariables::iCurrentLevel != 1) timer->isStartUpdate = true;

  // These three thresholds are what calculateStarsCountInUpdate compares the XP with; without
  // LevelData they keep the values they already had.
  if (_scrLevelData) {
    requiredXP1 = _scrLevelData->mi_XPRequired1;
    requiredXP2 = _scrLevelData->mi_XPRequired2;
    requiredXP3 = _scrLevelData->mi_XPRequired3;
  }

  CreateTrain();

  // The number is appended to the text the label already holds, so "Level" on level 7 becomes
  // "Level 7". Running this a second time on the same labels would append the number again.
  for (GameObject* label : {_PauseLevelNo, _LF_LevelNo, _LC_LevelNo})
    if (Text* t = TextOf(label)) t->text = fmt::format("{} {}", t->text, GlobalVariables::iCurrentLevel);

  isLightsOn = false;
  CheckSoundImage();
}

// The driving interface by name; the result popup's figures start empty and its stars unlit.
void GamePlayManager::FindInterface() {
  // The methods that use these pointers test them first, so a scene may lack one of the named
  // objects and simply go without that part of the interface.
  _gAccelSlider = FindComponent<Slider>("Accelerometer");
  _gDirectionChangeSlider = FindComponent<Slider>("DirectionChangeSlider");
  _WarningText = FindComponent<Text>("WarningText");
  _gSpeed = FindComponent<Text>("SpeedText");
  _SpeedLimitText = FindComponent<Text>("MaxSpeedText");
  _XPText = FindComponent<Text>("XPGained");
  _SoundBtn = FindComponent<Image>("Sound");
  _LevelComplete = FindComponent<ButtonAnims>("LevelComplete");
  _LevelFailed = FindComponent<ButtonAnims>("LevelFailed");
  _Pause = FindComponent<ButtonAnims>("PausePopUp");
  _ExitPopUp = FindComponent<ButtonAnims>("ExitCanvas");
  _RatePopUp = FindComponent<ButtonAnims>("RateCanvas");
  _SharePopUp = FindComponent<ButtonAnims>("ShareCanvas");
  if (GameObject* ui = GameObject::Find("GamePlayUICanvas")) _GamePlayUI = &ui->transform();
  _star1 = GameObject::Find("Star1");
  _star2 = GameObject::Find("Star2");
  _star3 = GameObject::Find("Star3");
  _LC_S1 = GameObject::Find("LC_Star1");
  _LC_S2 = GameObject::Find("LC_Star2");
  _LC_S3 = GameObject::Find("LC_Star3");

  // The result stars stay dark until SetXPandStarsCount lights the earned ones.
  ShowImage(_LC_S1, false);
  ShowImage(_LC_S2, false);
  ShowImage(_LC_S3, false);

  _LC_XP1 = GameObject::Find("LC_XP1");
  _LC_XP2 = GameObject::Find("LC_XP2");
  _LC_XP3 = GameObject::Find("LC_XP3");
  SetText(_LC_XP1, "");
  SetText(_LC_XP2, "");
  SetText(_LC_XP3, "");
  _LC_XP = GameObject::Find("LC_XPEarned");
  _LC_Rewards = GameObject::Find("LC_RewardEarned");
  _LC_LevelNo = GameObject::Find("LC_LevleNo");
  SetText(_LC_XP, "");
  SetText(_LC_Rewards, "");
  _LF_LevelNo = GameObject::Find("LF_LevelNo");
  _LF_Title = GameObject::Find("LF_Title");
  _PauseLevelNo = GameObject::Find("CurrentLevel");
}

void GamePlayManager::CreateTrain() {
  const int train = GlobalVariables::i_CurrentTrainSelected;
  // The index is checked at both ends and the template for null before anything is created. If
  // either check fails, only the log entry is made and _CurrentTrainObject keeps its previous
  // value.
  if (train >= 0 && train < static_cast<int>(_DiffTrains.size()) && _DiffTrains[static_cast<std::size_t>(train)]) {
    // Without a "TrainPos" object the train is created at the world origin; glm::quat takes w
    // first, so (1, 0, 0, 0) means no rotation.
    const glm::vec3 pos = _trainPos ? _trainPos->Position() : glm::vec3(0.0f);
    const glm::quat rot = _trainPos ? _trainPos->Rotation() : glm::quat(1, 0, 0, 0);
    _CurrentTrainObject = Engine::Get().Instantiate(*_DiffTrains[static_cast<std::size_t>(train)], pos, rot);
  } else {
    Log::Error("GamePlayManager: no locomotive template for train index {}", train);
  }
}

// Until the opening views are over the level is not in the GamePlay state, so this call is what
// opens the driving buttons to DispatchButton. Level 1 begins with the Accelration step of the
// tutorial, the other levels with no instruction.
void GamePlayManager::StartGamePlayAfterInitialCameraPos() {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  if (GlobalVariables::iCurrentLevel == 1) {
    ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
    IsInstructionAvlaiable = true;
  } else {
    ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
    IsInstructionAvlaiable = false;
  }
}

// The handler is called without an argument, so the new step must be in mInsState before the call.
// IsInstructionAvlaiable is derived from the same value, which keeps the flag and the step in
// agreement.
void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE mState) {
  GlobalVariables::mInsState = mState;
  if (InstructionHandler* handler = InstructionHandler::Instance.get()) handler->ChangeInstructionState();
  IsInstructionAvlaiable = mState != e_INSTRUCTION_STATE::NoInstruction;
}

// Both sliders are polled, so their methods must cope with a slider that has not moved:
// OnAccelerometerSlider stores the same value again, and OnDirectionChangeSlider does nothing
// unless a switch is pending.
void GamePlayManager::Update() {
  UpdatedSpeed();
  OnAccelerometerSlider();
  OnUpdatedXPValues();
  OnDirectionChangeSlider();
}

// --- Camera views -------------------------------------------------------------------------------

void GamePlayManager::OnChangeCameraButtonClick() {
  // While a static camera is on, a press is dropped entirely. The view number stays as it was at
  // entry, which is the one OnStaticCameraExit returns to.
  if (isStaticCamera) return;
  iCameraCurrentView += 1;
  // The test also brings numbers from outside the cycle back into it: 3 becomes 4 and wraps to 0,
  // and after the crash view 10 becomes 11 and wraps to 0 as well.
  if (iCameraCurrentView > 3) iCameraCurrentView = 0;
  e_CAMERA_MODE mode{};
  if (ModeForView(iCameraCurrentView, mode)) GlobalVariables::mCameraMode = mode;
  // The rig takes the mode from GlobalVariables::mCameraMode, so the mode has to be written before
  // the rig is asked to retarget.
  if (CameraSmoothFollowWithRotation* rig = Rig()) rig->SetTargetForCameraToFollow();
}

void GamePlayManager::SetCameraBasedOnTag(std::int32_t tag) {
  // The number is stored even if ModeForView knows no mode for it. The camera then keeps its mode,
  // and the next button press counts on from this number.
  iCameraCurrentView = tag;
  e_CAMERA_MODE mode{};
  if (ModeForView(tag, mode)) GlobalVariables::mCameraMode = mode;
  if (CameraSmoothFollowWithRotation* rig = Rig()) rig->SetTargetForCameraToFollow();
}

void GamePlayManager::OnStaticCameraEntry(Transform* _transform) {
  // Only the view number is saved, and iCameraCurrentView itself is not changed. A second entry
  // before the exit therefore stores the same number again instead of losing the player's view.
  cameraOldTag = iCameraCurrentView;
  isStaticCamera = true;
  // A null transform selects the cab view in place of the bridge anchor.
  if (CameraSmoothFollowWithRotation* rig = Rig())
    rig->SetCameraToStatic(_transform, _transform ? e_CAMERA_MODE::BridgeView_1 : e_CAMERA_MODE::DriverView);
}

// Returns to the view saved by OnStaticCameraEntry, so an exit needs an entry before it. The flag
// is cleared to let the camera button work again.
void GamePlayManager::OnStaticCameraExit() {
  isStaticCamera = false;
  SetCameraBasedOnTag(cameraOldTag);
}

// --- Layers -------------------------------------------------------------------------------------

void GamePlayManager::SetVisibleLayer(Transform* _ObjToChangeLayer) {
  // Visibility is the enabled flag of the Canvas, not a layer: the object itself stays active. A
  // null transform, or an object without a Canvas, is passed over without effect.
  if (!_ObjToChangeLayer) return;
  if (Canvas* c = _ObjToChangeLayer->gameObject().GetComponent<Canvas>()) c->SetEnabled(true);
}

void GamePlayManager::SetInviisbleLayer(Transform* _ObjToChangeLayer) {
  if (!_ObjToChangeLayer) return;
  if (Canvas* c = _ObjToChangeLayer->gameObject().GetComponent<Canvas>()) c->SetEnabled(false);
}

void GamePlayManager::CheckSoundImage() {
  // Sprite 0 stands for sound on and sprite 1 for muted, so both must be present. The picture
  // follows the saved setting and has to be refreshed through this method after that setting
  // changes.
  if (!_SoundBtn || _SoundImgs.size() < 2) return;
  _SoundBtn->sprite = SavedProgress::IsSoundMuted() ? _SoundImgs[1] : _SoundImgs[0];
}

// --- Speed display and accelerator ---------------------------------------------------------------

void GamePlayManager::UpdatedSpeed() { speedDisplay_.UpdatedSpeed(); }

void GamePlayManager::OnAccelerometerSlider() {
  if (!_gAccelSlider) return;
  // During the tutorial the slider is read only in the Accelration step. In the other steps
  // f_DiffInSpeed keeps the last value it was given.
  if (IsInstructionAvlaiable && GlobalVariables::mInsState != e_INSTRUCTION_STATE::Accelration) return;
  f_DiffInSpeed = _gAccelSlider->value();
  // With TrainDirection at -1, zero and negative slider values count as no acceleration: -0.4 is
  // stored as 0, while 0.4 is stored unchanged.
  if (LevelEnabler::TrainDirection == -1 && _gAccelSlider->value() <= 0.0f) f_DiffInSpeed = 0.0f;
  // Pushing the slider beyond 0.5 completes the Accelration step; exactly 0.5 does not. From the
  // next frame the test above stops reading the slider, so the value that completed the step, say
  // 0.6, stays in f_DiffInSpeed.
  if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::SetSpeedLimit(std::int32_t speedLimit) { speedDisplay_.SetSpeedLimit(speedLimit); }

// --- Floating message ---------------------------------------------------------------------------

void GamePlayManager::SetWarningText(const std::string& _str, const Color& _color, std::int32_t delay) {
  if (!_WarningText) return;
  GameObject& message = _WarningText->gameObject();
  // The new message takes over at once: the rise of an earlier one must not carry it off.
  Tween::StopAll(&message);
  _WarningText->text = _str;
  _WarningText->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
  // The height is read only after the text is back at its rest position. Read earlier, it could be
  // a height part of the way up, and each message would start higher than the one before. A rest
  // height of 300 gives a rise to 700.
  OnWarningTextYPosition = message.transform().Position().y;
  Tween::MoveTo(&message, {.y = OnWarningTextYPosition + 400.0f,
                           .time = 1.5f,
                           .delay = static_cast<float>(delay),
                           .ease = Ease::linear});
  _WarningText->color = _color;
  // The time counts from this call. With a delay of 0 the text is cleared just as its 1.5 second
  // rise ends.
  Invoke("disableWaringingText", 1.5f);
}

void GamePlayManager::disableWaringingText() {
  if (!_WarningText) return;
  // A rise still waiting for its delay must not carry the cleared message off its rest position.
  Tween::StopAll(&_WarningText->gameObject());
  _WarningText->text = "";
  _WarningText->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
}

// --- Horn and signals -----------------------------------------------------------------------------

void GamePlayManager::TakeXP(std::int32_t amount) { mi_XPPoint = scoring::DeductXP(mi_XPPoint, amount); }

void GamePlayManager::OnHornClick() {
  if (!mb_HornEnabled) return;
  // Disarming before the reward means one reward per arming: further presses earn nothing until
  // OnResetHornBool(true) arms the horn again.
  mb_HornEnabled = false;
  mi_XPPoint += scoring::kHornXP;
  calculateStarsCountInUpdate();
  // The text is a fixed string and does not follow scoring::kHornXP, so a change to the reward has
  // to be made in both places.
  SetWarningText("250XP", Color::White(), 0);
}

// True arms the horn and false ends its time. If the horn is still armed at the end, OnHornClick
// was not used and the penalty is due; after a successful press the flag is already false and
// ending costs nothing.
void GamePlayManager::OnResetHornBool(bool isEnable) {
  if (isEnable) {
    mb_HornEnabled = true;
    return;
  }
  if (mb_HornEnabled) {
    // Also a fixed text, to be kept in step with scoring::kMissedHornXP.
    SetWarningText("- 100XP", Color::Red(), 0);
    TakeXP(scoring::kMissedHornXP);
    calculateStarsCountInUpdate();
  }
  mb_HornEnabled = false;
}

void GamePlayManager::OnSignalBroke() {
  SetWarningText(signalbrokeText.Current(), Color::Red(), 0);
  TakeXP(scoring::kRedSignalXP);
  calculateStarsCountInUpdate();
}

// --- Track switches -------------------------------------------------------------------------------

void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE changeInDirection) {
  // Any value but None makes a switch pending, and only then does OnDirectionChangeSlider read its
  // slider.
  mDirectionToChange = changeInDirection;
}

void GamePlayManager::OnDirectionChangeSlider() {
  if (mDirectionToChange == eDIRECTION_TO_CHANGE::None || !_gDirectionChangeSlider) return;
  const float v = _gDirectionChangeSlider->value();
  // Values from -0.1 to 0.1 count as the slider at rest: 0.05 does nothing, 0.3 asks for Right and
  // -0.3 for Left.
  if (v > 0.1f) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Right);
  } else if (v < -0.1f) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Left);
  }
}

// The slider's own event takes the same path as the polling in Update. A swipe seen by both is
// acted on once, because CalculateDirectionChange sets the pending direction to None.
void GamePlayManager::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection) {
  // A swipe the wrong way is ignored and the switch stays pending, so the player can still swipe
  // the right way.
  if (swipedDirection != mDirectionToChange) return;
  // mi_DirectionChangeArrayVal is the next switch in driving order. Once the list is used up,
  // swipes have no further effect.
  if (mi_DirectionChangeArrayVal < 0 ||
      mi_DirectionChangeArrayVal >= static_cast<std::int32_t>(_scrTrackChangeHandlerInOrder.size()))
    return;
  // A null entry changes no track but still uses up its place in the order, so the handlers after
  // it keep their turn.
  if (TrackChangeHandler* handler = _scrTrackChangeHandlerInOrder[static_cast<std::size_t>(mi_DirectionChangeArrayVal)]) {
    handler->OnChangeTrackClick();
    if (handler->transform().ChildCount() > 0) handler->transform().GetChild(0)->gameObject().SetActive(false);
  }
  // Without this reset a slider still held beyond 0.1 would work the next handler in the list on
  // the very next frame.
  mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  mi_DirectionChangeArrayVal += 1;
}

// --- Station stops --------------------------------------------------------------------------------

void GamePlayManager::OnStationStop() { stations_.OnStationStop(); }
// The station methods only forward to stations_. They remain members here because several of them
// are registered by name at the end of the file.
void GamePlayManager::OnStationReacheStartAniamtion() { stations_.OnStationReacheStartAniamtion(); }
Routine GamePlayManager::deletechars(std::vector<GameObject*> aa) { return StationStops::deletechars(std::move(aa)); }
void GamePlayManager::CheckForLevelComplete() { stations_.CheckForLevelComplete(); }
void GamePlayManager::GoAgain() { stations_.GoAgain(); }
void GamePlayManager::DeleteCharactersAfterDelay() { stations_.DeleteCharactersAfterDelay(); }

// --- XP and stars -----------------------------------------------------------------------------------

void GamePlayManager::OnUpdatedXPValues() {
  // Time is added before the train is looked up, so it also accumulates while there is no train.
  mf_TimerToCalculateXP += Time::deltaTime;
  TrainMovementScript* train = Train();
  if (!train) return;
  if (scoring::DrivingTickPays(mf_TimerToCalculateXP, mf_TimerTargetToCalculateXP, train->m_fTrainSpeed,
                               train->m_iSpeedLimiterValue)) {
    // The timer restarts only when a tick has paid, and from zero: with a target of 1 second, a
    // tick paid at 1.02 drops the extra 0.02.
    mf_TimerToCalculateXP = 0.0f;
    mi_XPPoint += scoring::kDrivingTickXP;
    calculateStarsCountInUpdate();
  }
}

// Each image is switched on or off explicitly, so calling this again with a lower count also
// darkens stars.
void GamePlayManager::ShowStars(GameObject* s1, GameObject* s2, GameObject* s3, std::int32_t stars) const {
  ShowImage(s1, scoring::StarLit(stars, 1));
  ShowImage(s2, scoring::StarLit(stars, 2));
  ShowImage(s3, scoring::StarLit(stars, 3));
}

// Has to follow a change of mi_XPPoint, since the XP label and the star count are brought up to
// date here. UpdateStars works on a copy of the two counters, which are written back whether or
// not it reports a change; the star images are redrawn only when it does.
void GamePlayManager::calculateStarsCountInUpdate() {
  if (_XPText) _XPText->text = fmt::format("{}", mi_XPPoint);
  scoring::StarProgress stars{unlockedStars, previousStarsCount};
  const bool changed = scoring::UpdateStars(stars, mi_XPPoint, {requiredXP1, requiredXP2, requiredXP3});
  unlockedStars = stars.unlocked;
  previousStarsCount = stars.previous;
  if (changed) ShowStars(_star1, _star2, _star3, unlockedStars);
}

// --- Results ----------------------------------------------------------------------------------------

void GamePlayManager::OnLevelCompleted() {
  // The result is recorded before the popup is opened, so the popup's buttons cannot act on a
  // result that has not been recorded yet.
  DeleteCharactersAfterDelay();
  // The best stars, the total, the coins and the next-level pointer of this result are one save.
  SavedProgress::AllOrNothing([this] {
    calculateStarsAndCoinsGained();
    SavedProgress::AdvanceLevelPointer(GlobalVariables::iCurrentLevel);
  });
  EnabledLevelCompletePopUp();
}

void GamePlayManager::calculateStarsAndCoinsGained() {
  // Keeps the better of the stored and the new stars, then recomputes the star total.
  SavedProgress::RecordLevelResult(GlobalVariables::iCurrentLevel, unlockedStars);
  // Without LevelData the reward stays 0. Otherwise it depends on the stars of this run and not on
  // the stored best, so replaying a level pays again.
  coinsColledted = 0;
  if (_scrLevelData) {
    const LevelData& d = *_scrLevelData;
    coinsColledted = scoring::CoinsForStars(unlockedStars, {d.mi_CoinReward1, d.mi_CoinReward2, d.mi_CoinReward3});
  }
  SavedProgress::AddCoins(coinsColledted);
  // OnLevelCompleted opens the popup right after this, so its figures stay blank for the first
  // half second and are then filled in.
  Invoke("SetXPandStarsCount", 0.5f);
}

void GamePlayManager::SetXPandStarsCount() {
  const scoring::LevelResultFigures result = scoring::ResultFigures(mi_XPPoint, unlockedStars, coinsColledted);
  SetText(_LC_XP1, "");
  SetText(_LC_XP2, "");
  SetText(_LC_XP3, "");
  SetText(_LC_XP, result.xp);
  SetText(_LC_Rewards, result.coins);
  GameObject* const stars[] = {_LC_S1, _LC_S2, _LC_S3};
  // The array above has three entries, so result.stars must not hold more than three.
  for (std::size_t i = 0; i < result.stars.size(); ++i) ShowImage(stars[i], result.stars[i]);
  for (GameObject* star : stars)
    if (star) Tween::ScaleFrom(star, {.scale = glm::vec3(1.5f, 1.5f, 0.5f), .time = 0.1f, .ease = Ease::spring});
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  if (_LevelComplete) SetVisibleLayer(&_LevelComplete->transform());
  SetInviisbleLayer(_GamePlayUI);
  // From here on DispatchButton looks for the buttons of the LevelComplete state, and the driving
  // buttons no longer match through the GamePlay state.
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  if (_LevelComplete) _LevelComplete->CallAllAnims();
  if (LevelEnabler* le = LevelEnabler::mee.get(); le && le->intad) le->intad->SetActive(true);
}

void GamePlayManager::OnLevelFailed() {
  // The caller must already have set the state to LevelFailed, as ShowFailRef does; in any other
  // state the call has no effect.
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  // View 10 is the crash view. SetCameraBasedOnTag does not look at isStaticCamera, so the change
  // also takes place while a bridge camera is on.
  SetCameraBasedOnTag(10);
  if (SoundController* s = Sound()) s->PlayLevelFailed();
  Invoke("EnableLevelFailedPopUp", 0.5f);
  mb_IsBreak = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  _LF_Title = GameObject::Find("LF_Title");
  // Half a second has passed since OnLevelFailed scheduled this, so the state is checked again; if
  // the level has left LevelFailed meanwhile, the popup stays closed.
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  if (Text* title = TextOf(_LF_Title)) {
    // A crash takes precedence over the other titles. InPlayArea is still true when the player
    // gave up through an exit popup opened while driving, which gives "Try Again !"; what remains
    // is shown as running out of time.
    if (mb_isCrashed) {
      title->text = lf1_txt.Current();
    } else if (InPlayArea) {
      title->text = "Try Again !";
    } else {
      title->text = lf2_txt.Current();
    }
    title->fontSize = 40;
  }
  // Cleared only after the title has been chosen from it.
  InPlayArea = false;
  if (_LevelFailed) SetVisibleLayer(&_LevelFailed->transform());
  SetInviisbleLayer(_GamePlayUI);
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  _ExitState = eGAME_STATE::LevelFailed;
  if (_LevelFailed) _LevelFailed->CallAllAnims();
  if (LevelEnabler* le = LevelEnabler::mee.get(); le && le->int2ad) le->int2ad->SetActive(true);
  GlobalVariables::mGameState = _ExitState;
}

// --- Buttons ----------------------------------------------------------------------------------------

void GamePlayManager::OnButtonClick(const std::string& _str) { DispatchButton(_str, ButtonRoute::Controller); }

void GamePlayManager::OnCanvasButtonClick(const std::string& _str) { DispatchButton(_str, ButtonRoute::Canvas); }

// The table row is found from the current state, the button's name and the route the click came
// by. A button without a row for that combination is ignored, which is how one name can act
// differently from state to state.
void GamePlayManager::DispatchButton(const std::string& name, ButtonRoute route) {
  const ButtonRow* row = FindLevelButton(GlobalVariables::mGameState, name, route);
  if (!row) return;
  const bool tutorial = IsInstructionAvlaiable;
  switch (row->guard) {
    case ButtonGuard::Always: break;
    case ButtonGuard::OutsideTutorial:
      if (tutorial) return;
      break;
    case ButtonGuard::OutsideTutorialOrItsStep:
      // During the tutorial such a button works only in the step its row names; outside the
      // tutorial it is free.
      if (tutorial && GlobalVariables::mInsState != row->step) return;
      break;
  }
  // The row and the guard are settled before the first step runs. A step that changes the game
  // state therefore does not stop the steps after it.
  for (ButtonStep step : row->steps) buttonSteps_.Run(step);
}

void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE _insState) {
  e_INSTRUCTION_STATE step = _insState;
  // The tutorial has a single ChangeDirection step for both sides, and the side is kept in
  // mInsSubState: ChangeDirection_Left gives the sub-state Left and the step ChangeDirection.
  if (_insState == e_INSTRUCTION_STATE::ChangeDirection_Left || _insState == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = _insState;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  // SetDelayOnPause copies this into mGameState when it stops time 0.2 seconds later.
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  Invoke("SetDelayOnPause", 0.2f);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState) {
  // Only the end of the instructions restarts time. Moving on to another step leaves it stopped if
  // SetDelayOnPause had stopped it.
  if (mNextState == e_INSTRUCTION_STATE::NoInstruction) Time::timeScale = 1.0f;
  GlobalVariables::mInsState = mNextState;
  ChangeInstructionState(mNextState);
}

// Registered below under the name without "ByNumber", so a call by name passes a plain integer. It
// is cast unchecked and must be a value of e_INSTRUCTION_STATE; the same holds for the method
// after this one.
void GamePlayManager::OnInstructionOkButtonClickByNumber(int mNextState) {
  OnInstructionOkButtonClick(static_cast<e_INSTRUCTION_STATE>(mNextState));
}

void GamePlayManager::SetInstructionVisibleOnTriggerByNumber(int insState) {
  SetInstructionVisibleOnTrigger(static_cast<e_INSTRUCTION_STATE>(insState));
}

// --- Pause ----------------------------------------------------------------------------------------

void GamePlayManager::EnablePausePopUp() {
  if (_Pause) {
    _Pause->CallAllAnims();
    SetVisibleLayer(&_Pause->transform());
  }
  SetInviisbleLayer(_GamePlayUI);
  // Station while the popup comes up, so no button acts until time stops.
  GlobalVariables::mGameState = eGAME_STATE::Station;
  _ExitState = eGAME_STATE::Pause;
  Invoke("SetDelayOnPause", 0.8f);
}

// Shared by the pause popup and the tutorial. Each sets _ExitState before scheduling this, and the
// value read is the one present when the delay ends, so _ExitState must not be reused in between.
void GamePlayManager::SetDelayOnPause() {
  Time::timeScale = 0.0f;
  GlobalVariables::mGameState = _ExitState;
}

void GamePlayManager::ClosePausePopUp() {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Time::timeScale = 1.0f;
  SetVisibleLayer(_GamePlayUI);
  if (_Pause) {
    SetInviisbleLayer(&_Pause->transform());
    _Pause->ReverseAll();
  }
}

// --- Exit popup -----------------------------------------------------------------------------------

void GamePlayManager::OnShowExitPopUp(eGAME_STATE _state) {
  // Remembers where the popup was opened, so that OnPlayOnClick can bring back the result popup
  // hidden below.
  _ExitState = _state;
  if (_ExitPopUp) SetVisibleLayer(&_ExitPopUp->transform());
  InPlayArea = false;
  if (_state == eGAME_STATE::GamePlay) {
    InPlayArea = true;
    // Only a popup opened while driving stops time, half a second later; for the two result states
    // it merely takes the place of their popup.
    Invoke("makedelaypause", 0.5f);
  } else if (_state == eGAME_STATE::LevelFailed) {
    if (_LevelFailed) SetInviisbleLayer(&_LevelFailed->transform());
  } else if (_state == eGAME_STATE::LevelComplete) {
    if (_LevelComplete) SetInviisbleLayer(&_LevelComplete->transform());
  }
  GlobalVariables::mGameState = eGAME_STATE::ExitPopUp;
  if (_ExitPopUp) _ExitPopUp->CallAllAnims();
}

void GamePlayManager::makedelaypause() { Time::timeScale = 0.0f; }

// Returns to driving whatever _ExitState says, whereas OnPlayOnClick is the way back to a result
// popup.
void GamePlayManager::CloseExit() {
  // Leaving within the half second must not let the pending pause stop time after the popup is gone.
  CancelInvoke("makedelaypause");
  if (_ExitPopUp) {
    SetInviisbleLayer(&_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  InPlayArea = false;
  Time::timeScale = 1.0f;
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
}

void GamePlayManager::OnPlayOnClick() {
  if (_ExitPopUp) {
    SetInviisbleLayer(&_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  if (_ExitState == eGAME_STATE::LevelFailed) {
    if (_LevelFailed) SetVisibleLayer(&_LevelFailed->transform());
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  } else if (_ExitState == eGAME_STATE::LevelComplete) {
    if (_LevelComplete) SetVisibleLayer(&_LevelComplete->transform());
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  }
}

void GamePlayManager::ShowFailRef() {
  CancelInvoke("makedelaypause");
  Time::timeScale = 1.0f;
  if (_ExitPopUp) {
    SetInviisbleLayer(&_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  // OnLevelFailed returns at once in any other state, so this must come before the call. Clearing
  // mb_isCrashed keeps the crash title away, and InPlayArea is deliberately not cleared here,
  // because EnableLevelFailedPopUp still chooses its title from it.
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  mb_isCrashed = false;
  OnLevelFailed();
}

// --- Rate and share -------------------------------------------------------------------------------

// The rate and share popups open over the level-complete popup and hand back to it.
void GamePlayManager::OpenOverLevelComplete(ButtonAnims* popup, eGAME_STATE state) {
  if (popup) SetVisibleLayer(&popup->transform());
  if (_LevelComplete) SetInviisbleLayer(&_LevelComplete->transform());
  if (popup) popup->CallAllAnims();
  GlobalVariables::mGameState = state;
}

void GamePlayManager::BackToLevelComplete(ButtonAnims* popup) {
  if (_LevelComplete) SetVisibleLayer(&_LevelComplete->transform());
  if (popup) {
    SetInviisbleLayer(&popup->transform());
    popup->ReverseAll();
  }
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
}

void GamePlayManager::OnShowRatePopUp() {
  // Leaves at once, with the level-complete popup and its state untouched.
  if (SavedProgress::IsGameplayRatePopUpSuppressed()) return;
  OpenOverLevelComplete(_RatePopUp, eGAME_STATE::Rate);
}

void GamePlayManager::CloseRatePopUp() { BackToLevelComplete(_RatePopUp); }

void GamePlayManager::OnRateClick() {
  // The choice is recorded before the store page opens, so it does not depend on the player coming
  // back to the game.
  SavedProgress::ChooseToRate();
  Application::OpenURL(kStoreLink);
  CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
  SavedProgress::DeclineToRate();
  CloseRatePopUp();
}

// Records no choice, unlike the other two answers, so this answer by itself does not suppress the
// popup next time.
void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

void GamePlayManager::OnSharePopUp() { OpenOverLevelComplete(_SharePopUp, eGAME_STATE::Share); }

void GamePlayManager::OnShareCancelClick() { BackToLevelComplete(_SharePopUp); }

void GamePlayManager::OnShareButtonInPopUpClick() { OnShareCancelClick(); }

// --- Leaving the scene ------------------------------------------------------------------------------

void GamePlayManager::OnNextLevelClick() {
  GlobalVariables::iCurrentLevel += 1;
  // Past the last level the count starts over: with 20 levels, 20 becomes 21 and then 1.
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
  GlobalVariables::sSceneToBeLoaded = "TrainSelection";
  SceneManager::LoadScene("LoadingScene");
}

void GamePlayManager::OnRetryClick() {
  // The level may be left while time is stopped by SetDelayOnPause or makedelaypause. The scale is
  // global and not part of the scene, so it is set back to 1 first.
  Time::timeScale = 1.0f;
  // The theme scene of the current level is the one being played.
  GlobalVariables::sSceneToBeLoaded = SceneManager::ActiveSceneName();
  SceneManager::LoadScene("LoadingScene");
}

void GamePlayManager::OnHomeClick() {
  Time::timeScale = 1.0f;
  GlobalVariables::sSceneToBeLoaded = "MenuScene";
  SceneManager::LoadScene("LoadingScene");
}

// The field names tie scene data to the members, and the method names are what Invoke and calls by
// name look for. The strings passed to Invoke above must match these exactly, odd spellings such
// as "disableWaringingText" included, so a rename has to be made in both places.
FERRO_COMPONENT(GamePlayManager) {
  type.Field("_cColorForNormalText", &GamePlayManager::_cColorForNormalText)
      .Field("_cColorForWaringText", &GamePlayManager::_cColorForWaringText)
      .Field("_DiffTrains", &GamePlayManager::_DiffTrains)
      .Field("mb_IsStationLeftSide", &GamePlayManager::mb_IsStationLeftSide)
      .Field("_SoundImgs", &GamePlayManager::_SoundImgs)
      .Field("_scrTrackChangeHandlerInOrder", &GamePlayManager::_scrTrackChangeHandlerInOrder)
      .Field("_StationTrigger", &GamePlayManager::_StationTrigger)
      .Field("_StationRoadBlocker", &GamePlayManager::_StationRoadBlocker)
      .Field("_StationCharacters", &GamePlayManager::_StationCharacters)
      .Field("mf_TimerTargetToCalculateXP", &GamePlayManager::mf_TimerTargetToCalculateXP)
      .Method("StartGamePlayAfterInitialCameraPos", &GamePlayManager::StartGamePlayAfterInitialCameraPos)
      .Method("OnStationStop", &GamePlayManager::OnStationStop)
      .Method("SetSpeedLimit", &GamePlayManager::SetSpeedLimit)
      .Method("OnResetHornBool", &GamePlayManager::OnResetHornBool)
      .Method("OnHornClick", &GamePlayManager::OnHornClick)
      .Method("OnSignalBroke", &GamePlayManager::OnSignalBroke)
      .Method("OnStaticCameraExit", &GamePlayManager::OnStaticCameraExit)
      .Method("OnLevelFailed", &GamePlayManager::OnLevelFailed)
      .Method("OnButtonClick", &GamePlayManager::OnButtonClick)
      .Method("SetCameraBasedOnTag", &GamePlayManager::SetCameraBasedOnTag)
      .Method("OnChangeCameraButtonClick", &GamePlayManager::OnChangeCameraButtonClick)
      .Method("OnDirectionChnageSliderClick", &GamePlayManager::OnDirectionChnageSliderClick)
      .Method("disableWaringingText", &GamePlayManager::disableWaringingText)
      .Method("CheckForLevelComplete", &GamePlayManager::CheckForLevelComplete)
      .Method("GoAgain", &GamePlayManager::GoAgain)
      .Method("DeleteCharactersAfterDelay", &GamePlayManager::DeleteCharactersAfterDelay)
      .Method("OnLevelCompleted", &GamePlayManager::OnLevelCompleted)
      .Method("SetXPandStarsCount", &GamePlayManager::SetXPandStarsCount)
      .Method("EnableLevelFailedPopUp", &GamePlayManager::EnableLevelFailedPopUp)
      .Method("SetInstructionVisibleOnTrigger", &GamePlayManager::SetInstructionVisibleOnTriggerByNumber)
      .Method("OnInstructionOkButtonClick", &GamePlayManager::OnInstructionOkButtonClickByNumber)
      .Method("EnablePausePopUp", &GamePlayManager::EnablePausePopUp)
      .Method("SetDelayOnPause", &GamePlayManager::SetDelayOnPause)
      .Method("ClosePausePopUp", &GamePlayManager::ClosePausePopUp)
      .Method("makedelaypause", &GamePlayManager::makedelaypause)
      .Method("CloseExit", &GamePlayManager::CloseExit)
      .Method("OnPlayOnClick", &GamePlayManager::OnPlayOnClick)
      .Method("ShowFailRef", &GamePlayManager::ShowFailRef)
      .Method("OnShowRatePopUp", &GamePlayManager::OnShowRatePopUp)
      .Method("CloseRatePopUp", &GamePlayManager::CloseRatePopUp)
      .Method("OnRateClick", &GamePlayManager::OnRateClick)
      .Method("OnCancelRateClick", &GamePlayManager::OnCancelRateClick)
      .Method("OnLaterClick", &GamePlayManager::OnLaterClick)
      .Method("OnSharePopUp", &GamePlayManager::OnSharePopUp)
      .Method("OnShareCancelClick", &GamePlayManager::OnShareCancelClick)
      .Method("OnShareButtonInPopUpClick", &GamePlayManager::OnShareButtonInPopUpClick)
      .Method("OnNextLevelClick", &GamePlayManager::OnNextLevelClick)
      .Method("OnRetryClick", &GamePlayManager::OnRetryClick)
      .Method("OnHomeClick", &GamePlayManager::OnHomeClick)
      .Method("CheckSoundImage", &GamePlayManager::CheckSoundImage);
}
