#include "level/GamePlayManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "audio/SoundController.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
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
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/LevelData.h"
#include "state/SavedProgress.h"
#include "train/CharacterAnimSelector.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"
#include "tutorial/InstructionHandler.h"
#include "ui/ButtonAnims.h"

namespace {

// The neighbours publish themselves either as plain pointers or as handles; both read the same.
template <class T>
T* Live(T* p) {
  return p;
}
template <class T>
T* Live(const Handle<T>& h) {
  return h.get();
}

SoundController* Sound() { return Live(SoundController::Instance); }
CameraSmoothFollowWithRotation* Rig() { return Live(CameraSmoothFollowWithRotation::Instance); }
TrainMovementScript* Train() { return TrainMovementScript::Instance.get(); }
GameTimerHandler* Timer() { return GameTimerHandler::Instance.get(); }

Text* TextOf(GameObject* g) { return g ? g->GetComponent<Text>() : nullptr; }
void SetText(GameObject* g, const std::string& s) {
  if (Text* t = TextOf(g)) t->text = s;
}
template <class T>
T* FindComponent(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}
void ShowImage(GameObject* g, bool visible) {
  if (!g) return;
  if (Image* img = g->GetComponent<Image>()) img->SetEnabled(visible);
}
void Deactivate(GameObject* g) {
  if (g) g->SetActive(false);
}

// Camera view numbers and the rig modes they select; other numbers leave the mode as it is.
bool ModeForView(std::int32_t view, e_CAMERA_MODE& mode) {
  switch (view) {
    case 0: mode = e_CAMERA_MODE::FreeHandView; return true;
    case 1: mode = e_CAMERA_MODE::DriverView; return true;
    case 2: mode = e_CAMERA_MODE::StationView; return true;
    case 3: mode = e_CAMERA_MODE::TrainFullView; return true;
    case 10: mode = e_CAMERA_MODE::CrashView; return true;
    default: return false;
  }
}

// The message tables, shaped once per process and copied into every controller.
const LocalizedTexts& SignalBrokeTexts() {
  static const LocalizedTexts t{{"Signal broke -100xp", "Signal grillé -100xp", "Señal ignorada -100xp",
                                 "Sinal desrespeitado -100xp", "Segnale ignorato -100xp", "Sein genegeerd -100xp",
                                 "Сигнал нарушен -100xp", "Signal überfahren -100xp", "신호 위반 -100xp",
                                 "信号無視 -100xp", "闯红灯 -100xp", "تجاوزت الإشارة -100xp"}};
  return t;
}
const LocalizedTexts& StationReachedTexts() {
  static const LocalizedTexts t{{"Station Reached", "Gare atteinte", "Estación alcanzada", "Estação alcançada",
                                 "Stazione raggiunta", "Station bereikt", "Станция достигнута", "Bahnhof erreicht",
                                 "역 도착", "駅に到着", "到站了", "وصلت إلى المحطة"}};
  return t;
}
const LocalizedTexts& NextStationTexts() {
  static const LocalizedTexts t{{"Go Ahead  for Next Station", "En avant vers la prochaine gare",
                                 "Adelante hacia la próxima estación", "Siga para a próxima estação",
                                 "Avanti verso la prossima stazione", "Ga door naar het volgende station",
                                 "Вперёд к следующей станции", "Weiter zum nächsten Bahnhof", "다음 역으로 출발하세요",
                                 "次の駅へ進もう", "前往下一站", "تقدم إلى المحطة التالية"}};
  return t;
}
const LocalizedTexts& CrashedTexts() {
  static const LocalizedTexts t{{"Crashed !", "Écrasé !", "¡Estrellado!", "Acidentado!", "Si è schiantato !",
                                 "Gecrasht !", "Авария!", "Abgestürzt !", "탈선!", "脱線！", "脱轨！", "لقد اصطدمت!"}};
  return t;
}
const LocalizedTexts& TimeOutTexts() {
  static const LocalizedTexts t{{"Time Out !", "Temps écoulé !", "¡Se acabó el tiempo!", "Tempo esgotado!",
                                 "Tempo scaduto !", "Tijd is om !", "Время вышло!", "Zeit abgelaufen !", "시간 초과!",
                                 "時間切れ！", "时间到！", "انتهى الوقت!"}};
  return t;
}

constexpr const char* kStoreLink = "market://details?id=com.quorvane.ferrovale";

}  // namespace

void FieldCodec<StationCharacters>::Read(const nlohmann::json& j, FieldContext& ctx, StationCharacters& out) {
  if (!j.is_object()) {
    ctx.Error("a station's passengers are an object with _characterInStationLeftSide and _characterInStationRightSide");
    return;
  }
  if (auto it = j.find("_characterInStationLeftSide"); it != j.end())
    FieldCodec<std::vector<GameObject*>>::Read(*it, ctx, out._characterInStationLeftSide);
  if (auto it = j.find("_characterInStationRightSide"); it != j.end())
    FieldCodec<std::vector<GameObject*>>::Read(*it, ctx, out._characterInStationRightSide);
}

GamePlayManager::GamePlayManager()
    : signalbrokeText(SignalBrokeTexts()),
      stationReachedTxt(StationReachedTexts()),
      NextstationText(NextStationTexts()),
      lf1_txt(CrashedTexts()),
      lf2_txt(TimeOutTexts()) {}

void GamePlayManager::ResetStatics() {
  Instance = nullptr;
  mi_XPPoint = 0;
  goingSlow = goingSpeed = crowdSnd = false;
  InPlayArea = false;
}

void GamePlayManager::Awake() { Instance = this; }

void GamePlayManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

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

void GamePlayManager::SetDataOnStart() {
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

  for (ButtonAnims* popup : {_LevelComplete, _LevelFailed, _Pause, _ExitPopUp, _SharePopUp, _RatePopUp})
    if (popup) SetInviisbleLayer(&popup->transform());

  _scrLevelData = FindComponent<LevelData>("LevelData");
  if (_scrLevelData) {
    GlobalVariables::iCurrentLevel = _scrLevelData->mi_Level;
  } else {
    Log::Error("GamePlayManager: the scene has no \"LevelData\" object with its level's parameters");
  }

  GameTimerHandler* timer = Timer();
  if (timer && _scrLevelData && _iStationNo < static_cast<std::int32_t>(_scrLevelData->mf_TimeInSec.size()))
    timer->UpdateTime(_scrLevelData->mf_TimeInSec[static_cast<std::size_t>(_iStationNo)]);
  // On the first level the tutorial starts the countdown when it is done.
  if (timer && GlobalVariables::iCurrentLevel != 1) timer->isStartUpdate = true;

  if (_scrLevelData) {
    requiredXP1 = _scrLevelData->mi_XPRequired1;
    requiredXP2 = _scrLevelData->mi_XPRequired2;
    requiredXP3 = _scrLevelData->mi_XPRequired3;
  }

  const int train = GlobalVariables::i_CurrentTrainSelected;
  if (train >= 0 && train < static_cast<int>(_DiffTrains.size()) && _DiffTrains[static_cast<std::size_t>(train)]) {
    const glm::vec3 pos = _trainPos ? _trainPos->Position() : glm::vec3(0.0f);
    const glm::quat rot = _trainPos ? _trainPos->Rotation() : glm::quat(1, 0, 0, 0);
    _CurrentTrainObject = Engine::Get().Instantiate(*_DiffTrains[static_cast<std::size_t>(train)], pos, rot);
  } else {
    Log::Error("GamePlayManager: no locomotive template for train index {}", train);
  }

  for (GameObject* label : {_PauseLevelNo, _LF_LevelNo, _LC_LevelNo})
    if (Text* t = TextOf(label)) t->text = fmt::format("{} {}", t->text, GlobalVariables::iCurrentLevel);

  isLightsOn = false;
  CheckSoundImage();
}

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

void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE mState) {
  GlobalVariables::mInsState = mState;
  if (InstructionHandler* handler = InstructionHandler::Instance.get()) handler->ChangeInstructionState();
  IsInstructionAvlaiable = mState != e_INSTRUCTION_STATE::NoInstruction;
}

void GamePlayManager::Update() {
  UpdatedSpeed();
  OnAccelerometerSlider();
  OnUpdatedXPValues();
  OnDirectionChangeSlider();
}

// --- Camera views -------------------------------------------------------------------------------

void GamePlayManager::OnChangeCameraButtonClick() {
  if (isStaticCamera) return;
  iCameraCurrentView += 1;
  if (iCameraCurrentView > 3) iCameraCurrentView = 0;
  e_CAMERA_MODE mode{};
  if (ModeForView(iCameraCurrentView, mode)) GlobalVariables::mCameraMode = mode;
  if (CameraSmoothFollowWithRotation* rig = Rig()) rig->SetTargetForCameraToFollow();
}

void GamePlayManager::SetCameraBasedOnTag(std::int32_t tag) {
  iCameraCurrentView = tag;
  e_CAMERA_MODE mode{};
  if (ModeForView(tag, mode)) GlobalVariables::mCameraMode = mode;
  if (CameraSmoothFollowWithRotation* rig = Rig()) rig->SetTargetForCameraToFollow();
}

void GamePlayManager::OnStaticCameraEntry(Transform* _transform) {
  cameraOldTag = iCameraCurrentView;
  isStaticCamera = true;
  if (CameraSmoothFollowWithRotation* rig = Rig())
    rig->SetCameraToStatic(_transform, _transform ? e_CAMERA_MODE::BridgeView_1 : e_CAMERA_MODE::DriverView);
}

void GamePlayManager::OnStaticCameraExit() {
  isStaticCamera = false;
  SetCameraBasedOnTag(cameraOldTag);
}

// --- Layers -------------------------------------------------------------------------------------

void GamePlayManager::SetVisibleLayer(Transform* _ObjToChangeLayer) {
  if (!_ObjToChangeLayer) return;
  if (Canvas* c = _ObjToChangeLayer->gameObject().GetComponent<Canvas>()) c->SetEnabled(true);
}

void GamePlayManager::SetInviisbleLayer(Transform* _ObjToChangeLayer) {
  if (!_ObjToChangeLayer) return;
  if (Canvas* c = _ObjToChangeLayer->gameObject().GetComponent<Canvas>()) c->SetEnabled(false);
}

void GamePlayManager::CheckSoundImage() {
  if (!_SoundBtn || _SoundImgs.size() < 2) return;
  _SoundBtn->sprite = SavedProgress::IsSoundMuted() ? _SoundImgs[1] : _SoundImgs[0];
}

// --- Speed readout and engine sound ---------------------------------------------------------------

void GamePlayManager::UpdatedSpeed() {
  TrainMovementScript* train = Train();
  const float v = train ? train->m_fTrainSpeed : 0.0f;

  SoundController* sound = Sound();
  if (v >= 50.0f && !goingSpeed) {
    if (sound) sound->TrainFastSound();
    goingSpeed = true;
    goingSlow = false;
  } else if (v >= 1.0f && v <= 49.0f && !goingSlow) {
    if (sound) sound->TrainSlowSound();
    goingSlow = true;
    goingSpeed = false;
    crowdSnd = true;
  } else if (v <= 0.0f && crowdSnd) {
    crowdSnd = false;
    if (sound) sound->playTrainidle();
    goingSlow = false;
    goingSpeed = false;
  }

  if (!_gSpeed) return;
  if (!train) {
    _gSpeed->text.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in GCC 12)
    return;
  }
  const long long shown = static_cast<long long>(v);
  if (LevelEnabler::TrainDirection == 1) {
    _gSpeed->text = fmt::format("{}", shown);
  } else {
    _gSpeed->text = fmt::format("R{}", shown);
    if (v == 0.0f) LevelEnabler::ReverseDone = true;
  }
  _gSpeed->color = v > static_cast<float>(train->m_iSpeedLimiterValue) ? _cColorForWaringText : _cColorForNormalText;
}

void GamePlayManager::OnAccelerometerSlider() {
  if (!_gAccelSlider) return;
  if (IsInstructionAvlaiable && GlobalVariables::mInsState != e_INSTRUCTION_STATE::Accelration) return;
  f_DiffInSpeed = _gAccelSlider->value();
  if (LevelEnabler::TrainDirection == -1 && _gAccelSlider->value() <= 0.0f) f_DiffInSpeed = 0.0f;
  if (IsInstructionAvlaiable && f_DiffInSpeed > 0.5f) ChangeInstructionState(e_INSTRUCTION_STATE::Break);
}

void GamePlayManager::SetSpeedLimit(std::int32_t speedLimit) {
  // The train announces its first limit when it starts, which can be before this controller's
  // first frame, so the readout is looked up afresh.
  _SpeedLimitText = FindComponent<Text>("MaxSpeedText");
  if (_SpeedLimitText) _SpeedLimitText->text = fmt::format("{}", speedLimit);
}

// --- Floating message ---------------------------------------------------------------------------

void GamePlayManager::SetWarningText(const std::string& _str, const Color& _color, std::int32_t delay) {
  if (!_WarningText) return;
  GameObject& message = _WarningText->gameObject();
  // The new message takes over at once: the rise of an earlier one must not carry it off.
  Tween::StopAll(&message);
  _WarningText->text = _str;
  _WarningText->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
  OnWarningTextYPosition = message.transform().Position().y;
  Tween::MoveTo(&message, {.y = OnWarningTextYPosition + 400.0f,
                           .time = 1.5f,
                           .delay = static_cast<float>(delay),
                           .ease = Ease::linear});
  _WarningText->color = _color;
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

void GamePlayManager::TakeXP(std::int32_t amount) { mi_XPPoint = std::max(0, mi_XPPoint - amount); }

void GamePlayManager::OnHornClick() {
  if (!mb_HornEnabled) return;
  mb_HornEnabled = false;
  mi_XPPoint += 250;
  calculateStarsCountInUpdate();
  SetWarningText("250XP", Color::White(), 0);
}

void GamePlayManager::OnResetHornBool(bool isEnable) {
  if (isEnable) {
    mb_HornEnabled = true;
    return;
  }
  if (mb_HornEnabled) {
    SetWarningText("- 100XP", Color::Red(), 0);
    TakeXP(100);
    calculateStarsCountInUpdate();
  }
  mb_HornEnabled = false;
}

void GamePlayManager::OnSignalBroke() {
  SetWarningText(signalbrokeText.Current(), Color::Red(), 0);
  TakeXP(100);
  calculateStarsCountInUpdate();
}

// --- Track switches -------------------------------------------------------------------------------

void GamePlayManager::ResetDirectionChangeValue(eDIRECTION_TO_CHANGE changeInDirection) {
  mDirectionToChange = changeInDirection;
}

void GamePlayManager::OnDirectionChangeSlider() {
  if (mDirectionToChange == eDIRECTION_TO_CHANGE::None || !_gDirectionChangeSlider) return;
  const float v = _gDirectionChangeSlider->value();
  if (v > 0.1f) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Right);
  } else if (v < -0.1f) {
    CalculateDirectionChange(eDIRECTION_TO_CHANGE::Left);
  }
}

void GamePlayManager::OnDirectionChnageSliderClick() { OnDirectionChangeSlider(); }

void GamePlayManager::CalculateDirectionChange(eDIRECTION_TO_CHANGE swipedDirection) {
  if (swipedDirection != mDirectionToChange) return;
  if (mi_DirectionChangeArrayVal < 0 ||
      mi_DirectionChangeArrayVal >= static_cast<std::int32_t>(_scrTrackChangeHandlerInOrder.size()))
    return;
  if (TrackChangeHandler* handler = _scrTrackChangeHandlerInOrder[static_cast<std::size_t>(mi_DirectionChangeArrayVal)]) {
    handler->OnChangeTrackClick();
    if (handler->transform().ChildCount() > 0) handler->transform().GetChild(0)->gameObject().SetActive(false);
  }
  mDirectionToChange = eDIRECTION_TO_CHANGE::None;
  mi_DirectionChangeArrayVal += 1;
}

// --- Station stops --------------------------------------------------------------------------------

void GamePlayManager::OnStationStop() {
  cameraOldTag = iCameraCurrentView;
  SetWarningText(stationReachedTxt.Current(), Color::Green(), 0);
  SetCameraBasedOnTag(2);
  GlobalVariables::mGameState = eGAME_STATE::Station;
  if (TrainMovementScript* train = Train()) train->OpenDoor();
  OnStationReacheStartAniamtion();
  Invoke("CheckForLevelComplete", 6.0f);
}

void GamePlayManager::OnStationReacheStartAniamtion() {
  if (_iStationNo < 0 || _iStationNo >= static_cast<std::int32_t>(_StationCharacters.size())) return;
  const StationCharacters& station = _StationCharacters[static_cast<std::size_t>(_iStationNo)];
  TrainMovementScript* train = Train();
  if (!train) return;
  const std::vector<GameObject*>& passengers =
      mb_IsStationLeftSide ? station._characterInStationLeftSide : station._characterInStationRightSide;
  const std::vector<GameObject*>& doors = mb_IsStationLeftSide ? train->_LeftSideDoorPoints : train->_RightSideDoorPoints;
  if (doors.empty()) return;

  for (GameObject* passenger : passengers) {
    if (!passenger) continue;
    const glm::vec3 from = passenger->transform().Position();
    float best = 1000.0f;
    GameObject* nearest = nullptr;
    for (GameObject* door : doors) {
      if (!door) continue;
      const float d = glm::distance(from, door->transform().Position());
      if (d < best) {
        best = d;
        nearest = door;
      }
    }
    if (!nearest) continue;
    if (CharacterAnimSelector* anim = passenger->GetComponent<CharacterAnimSelector>()) {
      anim->run = anim->walk = anim->dead = anim->idle = anim->dancing = anim->sitting = anim->crouch = false;
      anim->climbingRope = anim->slowRun = anim->yelling = anim->talkingOnPhone = anim->girlTalking = false;
      anim->tellingSecret = anim->hanging = anim->NormalWalk = anim->shoot = anim->walkWithGun = false;
      anim->psycoRun = anim->sitOnRoad = false;
      anim->walk = true;
      anim->NormalWalk = true;
      anim->_changeState = true;
    }
    Tween::MoveTo(passenger, {.position = nearest->transform().Position(),
                              .time = 6.0f,
                              .delay = 0.1f,
                              .ease = Ease::linear,
                              .orientToPath = true});
  }
  StartCoroutine(deletechars(passengers));
}

Routine GamePlayManager::deletechars(std::vector<GameObject*> aa) {
  std::vector<Handle<GameObject>> passengers(aa.begin(), aa.end());
  co_await WaitForSeconds{12.0f};
  for (const Handle<GameObject>& p : passengers)
    if (GameObject* g = p.get()) g->SetActive(false);
}

void GamePlayManager::CheckForLevelComplete() {
  if (!_scrLevelData) return;
  _scrLevelData->mi_NoOfStops -= 1;
  if (_scrLevelData->mi_NoOfStops <= 0) {
    if (SoundController* s = Sound()) s->PlayLevelComplete();
    OnLevelCompleted();
    return;
  }
  if (TrainMovementScript* train = Train()) train->CloseDoor();
  const auto station = static_cast<std::size_t>(_iStationNo);
  if (station < _StationTrigger.size() && _StationTrigger[station]) _StationTrigger[station]->SetEnabled(false);
  if (station < _StationRoadBlocker.size()) Deactivate(_StationRoadBlocker[station]);
  _iStationNo += 1;
  SetCameraBasedOnTag(cameraOldTag);
  // The next leg starts with its full time: what was left of the finished one is dropped.
  if (GameTimerHandler* timer = Timer();
      timer && _iStationNo < static_cast<std::int32_t>(_scrLevelData->mf_TimeInSec.size()))
    timer->UpdateTime(_scrLevelData->mf_TimeInSec[static_cast<std::size_t>(_iStationNo)]);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Invoke("GoAgain", 1.0f);
}

void GamePlayManager::GoAgain() {
  SetWarningText(NextstationText.Current(), Color::White(), 3);
  const std::int32_t served = _iStationNo - 1;
  if (served < 0 || served >= static_cast<std::int32_t>(_StationTrigger.size())) return;
  Collider* zone = _StationTrigger[static_cast<std::size_t>(served)];
  if (zone && zone->transform().Parent()) zone->transform().Parent()->gameObject().SetActive(false);
}

void GamePlayManager::DeleteCharactersAfterDelay() {
  if (_iStationNo < 0 || _iStationNo >= static_cast<std::int32_t>(_StationCharacters.size())) return;
  const StationCharacters& station = _StationCharacters[static_cast<std::size_t>(_iStationNo)];
  for (GameObject* p :
       mb_IsStationLeftSide ? station._characterInStationLeftSide : station._characterInStationRightSide)
    Deactivate(p);
}

// --- XP and stars -----------------------------------------------------------------------------------

void GamePlayManager::OnUpdatedXPValues() {
  mf_TimerToCalculateXP += Time::deltaTime;
  if (mf_TimerToCalculateXP < mf_TimerTargetToCalculateXP) return;
  TrainMovementScript* train = Train();
  if (!train) return;
  const float v = train->m_fTrainSpeed;
  // Outside the band the timer keeps running, so the first frame back within it pays at once.
  if (v <= static_cast<float>(train->m_iSpeedLimiterValue) && v > 10.0f) {
    mf_TimerToCalculateXP = 0.0f;
    mi_XPPoint += 5;
    calculateStarsCountInUpdate();
  }
}

void GamePlayManager::ShowStars(GameObject* s1, GameObject* s2, GameObject* s3, std::int32_t stars) const {
  ShowImage(s1, stars >= 1);
  ShowImage(s2, stars >= 2);
  ShowImage(s3, stars >= 3);
}

void GamePlayManager::calculateStarsCountInUpdate() {
  if (_XPText) _XPText->text = fmt::format("{}", mi_XPPoint);
  // Three stars, once reached, stay for the rest of the run.
  if (previousStarsCount > 2) return;
  std::int32_t stars = 0;
  if (mi_XPPoint >= requiredXP3) {
    stars = 3;
  } else if (mi_XPPoint >= requiredXP2) {
    stars = 2;
  } else if (mi_XPPoint >= requiredXP1) {
    stars = 1;
  }
  previousStarsCount = stars;
  if (stars != unlockedStars) {
    unlockedStars = stars;
    ShowStars(_star1, _star2, _star3, stars);
  }
}

// --- Results ----------------------------------------------------------------------------------------

void GamePlayManager::OnLevelCompleted() {
  DeleteCharactersAfterDelay();
  calculateStarsAndCoinsGained();
  SavedProgress::AdvanceLevelPointer(GlobalVariables::iCurrentLevel);
  EnabledLevelCompletePopUp();
}

void GamePlayManager::calculateStarsAndCoinsGained() {
  // Keeps the better of the stored and the new stars, then recomputes the star total.
  SavedProgress::RecordLevelResult(GlobalVariables::iCurrentLevel, unlockedStars);
  coinsColledted = 0;
  if (_scrLevelData) {
    if (unlockedStars == 3) {
      coinsColledted = _scrLevelData->mi_CoinReward3;
    } else if (unlockedStars == 2) {
      coinsColledted = _scrLevelData->mi_CoinReward2;
    } else if (unlockedStars == 1) {
      coinsColledted = _scrLevelData->mi_CoinReward1;
    }
  }
  SavedProgress::AddCoins(coinsColledted);
  Invoke("SetXPandStarsCount", 0.5f);
}

void GamePlayManager::SetXPandStarsCount() {
  SetText(_LC_XP1, "");
  SetText(_LC_XP2, "");
  SetText(_LC_XP3, "");
  SetText(_LC_XP, fmt::format("{}", mi_XPPoint));
  SetText(_LC_Rewards, fmt::format("{}", coinsColledted));
  ShowStars(_LC_S1, _LC_S2, _LC_S3, unlockedStars);
  for (GameObject* star : {_LC_S1, _LC_S2, _LC_S3})
    if (star) Tween::ScaleFrom(star, {.scale = glm::vec3(1.5f, 1.5f, 0.5f), .time = 0.1f, .ease = Ease::spring});
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  if (_LevelComplete) SetVisibleLayer(&_LevelComplete->transform());
  SetInviisbleLayer(_GamePlayUI);
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  if (_LevelComplete) _LevelComplete->CallAllAnims();
  if (LevelEnabler* le = LevelEnabler::mee.get(); le && le->intad) le->intad->SetActive(true);
}

void GamePlayManager::OnLevelFailed() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  SetCameraBasedOnTag(10);
  if (SoundController* s = Sound()) s->PlayLevelFailed();
  Invoke("EnableLevelFailedPopUp", 0.5f);
  mb_IsBreak = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  _LF_Title = GameObject::Find("LF_Title");
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) return;
  if (Text* title = TextOf(_LF_Title)) {
    if (mb_isCrashed) {
      title->text = lf1_txt.Current();
    } else if (InPlayArea) {
      title->text = "Try Again !";
    } else {
      title->text = lf2_txt.Current();
    }
    title->fontSize = 40;
  }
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

void GamePlayManager::Click() const {
  if (SoundController* s = Sound()) s->OnButtonClick();
}

void GamePlayManager::ShowInterstitialAd() const {
  if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}

void GamePlayManager::OnButtonClick(const std::string& _str) { DispatchButton(_str, false); }

void GamePlayManager::OnCanvasButtonClick(const std::string& _str) { DispatchButton(_str, true); }

void GamePlayManager::DispatchButton(const std::string& name, bool canvasRoute) {
  using S = e_INSTRUCTION_STATE;
  const bool tutorial = IsInstructionAvlaiable;
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::GamePlay:
      if (name == "CameraButton") {
        if (tutorial && GlobalVariables::mInsState != S::CameraButton) return;
        Click();
        if (tutorial) {
          if (GlobalVariables::mInsSubState == S::CameraFreeHandMode) {
            GlobalVariables::mInsSubState = S::CameraDriverMode;
            ChangeInstructionState(S::CameraButton);
          } else {
            iCameraCurrentView = 3;
            GlobalVariables::mInsSubState = S::CameraFreeHandMode;
            ChangeInstructionState(S::TimeForLevels);
          }
        }
        OnChangeCameraButtonClick();
      } else if (name == "Horn") {
        if (!tutorial || GlobalVariables::mInsState == S::Horn) OnHornClick();
      } else if (name == "InsOkButton") {
        Click();
        switch (GlobalVariables::mInsState) {
          case S::Speed: ChangeInstructionState(S::XpPoints); break;
          case S::XpPoints: ChangeInstructionState(S::Accelration); break;
          case S::TimeForLevels: ChangeInstructionState(S::SpeedLimit); break;
          case S::SpeedLimit: ChangeInstructionState(S::Speed); break;
          case S::Reverse:
            if (!canvasRoute) {
              if (GameTimerHandler* timer = Timer()) timer->isStartUpdate = true;
              ChangeInstructionState(S::NoInstruction);
            }
            break;
          default: break;
        }
      } else if (name == "PauseButton") {
        if (!tutorial) {
          EnablePausePopUp();
          Click();
        }
      } else if (name == "Light") {
        if (!canvasRoute && !tutorial) {
          isLightsOn = !isLightsOn;
          Click();
          if (TrainMovementScript* train = Train()) train->SetLights(isLightsOn);
        }
      } else if (name == "KolbrinBackButton") {
        if (canvasRoute || !tutorial) {
          Click();
          OnShowExitPopUp(eGAME_STATE::GamePlay);
        }
      }
      return;

    case eGAME_STATE::LevelComplete:
      if (name == "NextLevel") {
        OnNextLevelClick();
        if (canvasRoute) ShowInterstitialAd();
        Click();
      } else if (name == "Retry") {
        if (canvasRoute) {
          ShowInterstitialAd();
          OnRetryClick();
          Click();
        } else {
          Click();
          OnRetryClick();
        }
      } else if (name == "Home") {
        if (canvasRoute) ShowInterstitialAd();
        OnHomeClick();
        Click();
      } else if (name == "KolbrinBackButton") {
        Click();
        if (!canvasRoute) OnShowExitPopUp(eGAME_STATE::LevelComplete);
      } else if (name == "Share") {
        Click();
        OnShareCancelClick();
      } else if (name == "WatchVideo") {
        if (canvasRoute) {
          if (LevelEnabler* le = LevelEnabler::mee.get()) le->WatchVideoClick();
          Click();
        }
      } else if (name == "MoreGames") {
        if (canvasRoute) Click();
      }
      return;

    case eGAME_STATE::LevelFailed:
      if (name == "Retry") {
        if (canvasRoute) ShowInterstitialAd();
        Click();
        OnRetryClick();
      } else if (name == "Home") {
        if (canvasRoute) ShowInterstitialAd();
        OnHomeClick();
        Click();
      } else if (name == "KolbrinBackButton") {
        Click();
        if (!canvasRoute) OnShowExitPopUp(eGAME_STATE::LevelFailed);
      } else if (name == "WatchVideo") {
        if (canvasRoute) {
          if (LevelEnabler* le = LevelEnabler::mee.get()) le->WatchVideoClick();
          Click();
        }
      } else if (name == "MoreGames") {
        if (canvasRoute) Click();
      }
      return;

    case eGAME_STATE::Pause:
      if (name == "Resume") {
        Click();
        ClosePausePopUp();
      } else if (name == "Retry") {
        if (canvasRoute) ShowInterstitialAd();
        Click();
        OnRetryClick();
      } else if (name == "Sound") {
        Click();
        if (SoundController* s = Sound()) {
          s->ChangeSoundState();
        } else {
          SavedProgress::ToggleSound();
        }
        CheckSoundImage();
      } else if (name == "Home") {
        if (canvasRoute) ShowInterstitialAd();
        Click();
        OnHomeClick();
      } else if (name == "MoreGames") {
        if (canvasRoute) Click();
      }
      return;

    case eGAME_STATE::Instruction:
      if (name == "InsOkButton" || name == "Halt") {
        Click();
        Time::timeScale = 1.0f;
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        ChangeInstructionState(S::NoInstruction);
      }
      return;

    case eGAME_STATE::ExitPopUp:
      if (name == "PlayOn") {
        if (InPlayArea) {
          CloseExit();
        } else {
          OnPlayOnClick();
        }
        Click();
      } else if (name == "Exit") {
        if (InPlayArea) ShowFailRef();
      } else if (name == "KolbrinBackButton") {
        Click();
        if (!InPlayArea) OnPlayOnClick();
      }
      return;

    case eGAME_STATE::Share:
      if (name == "KolbrinBackButton" || name == "Share" || name == "Cancel") {
        Click();
        OnShareCancelClick();
      }
      return;

    case eGAME_STATE::Rate:
      if (name == "KolbrinBackButton" || name == "Later") {
        Click();
        CloseRatePopUp();
      } else if (name == "Rate") {
        Click();
        OnRateClick();
      } else if (name == "Cancel") {
        Click();
        OnCancelRateClick();
      }
      return;

    default:
      return;  // InitialDelay, Station, Crash, ShareTrain, None: no button acts
  }
}

void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE _insState) {
  e_INSTRUCTION_STATE step = _insState;
  if (_insState == e_INSTRUCTION_STATE::ChangeDirection_Left || _insState == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = _insState;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  Invoke("SetDelayOnPause", 0.2f);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE mNextState) {
  if (mNextState == e_INSTRUCTION_STATE::NoInstruction) Time::timeScale = 1.0f;
  GlobalVariables::mInsState = mNextState;
  ChangeInstructionState(mNextState);
}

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
  _ExitState = _state;
  if (_ExitPopUp) SetVisibleLayer(&_ExitPopUp->transform());
  InPlayArea = false;
  if (_state == eGAME_STATE::GamePlay) {
    InPlayArea = true;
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
  if (SavedProgress::IsGameplayRatePopUpSuppressed()) return;
  OpenOverLevelComplete(_RatePopUp, eGAME_STATE::Rate);
}

void GamePlayManager::CloseRatePopUp() { BackToLevelComplete(_RatePopUp); }

void GamePlayManager::OnRateClick() {
  SavedProgress::ChooseToRate();
  Application::OpenURL(kStoreLink);
  CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
  SavedProgress::DeclineToRate();
  CloseRatePopUp();
}

void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

void GamePlayManager::OnSharePopUp() { OpenOverLevelComplete(_SharePopUp, eGAME_STATE::Share); }

void GamePlayManager::OnShareCancelClick() { BackToLevelComplete(_SharePopUp); }

void GamePlayManager::OnShareButtonInPopUpClick() { OnShareCancelClick(); }

// --- Leaving the scene ------------------------------------------------------------------------------

void GamePlayManager::OnNextLevelClick() {
  GlobalVariables::iCurrentLevel += 1;
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
  GlobalVariables::sSceneToBeLoaded = "TrainSelection";
  SceneManager::LoadScene("LoadingScene");
}

void GamePlayManager::OnRetryClick() {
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
