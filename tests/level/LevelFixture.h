/*
 * Puts a level test through a fixed cycle: known global state, a freshly built scene, frames
 * stepped by hand, then the old state back. After SetUp a test calls Build with its LevelOptions,
 * and from there the member pointers lead to the controller, the train and the interface objects.
 * Frame and RunFor move time on, so a slider or speed set by a test takes effect at the next
 * frame. A second Build in the same test replaces the pointers but does not reset the static game
 * fields.
 */
#pragma once
// A small driving scene built in code: the named interface objects the level controller looks up,
// the six popups on canvases of their own, a level root with its LevelData, the countdown text, a
// sound controller on the recording audio backend, and a stand-in train whose speed and limit the
// tests set directly (its object stays inactive, so nothing but the test moves it).
//
// Every test gets a fresh preference store in a scratch folder and the game-wide fields it
// touches put back afterwards.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/Scratch.h"
#include "audio/SoundController.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "localization/languageSetup.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/LevelData.h"
#include "train/TrainMovementScript.h"
#include "ui/ButtonAnims.h"

namespace level_test {

// The scene Build makes when a test names nothing else. stops and legSeconds are copied to
// LevelData separately and nothing here matches them up, so change them together.
struct LevelOptions {
  int level = 12;
  int stops = 2;
  std::vector<int> legSeconds{90, 60};
  int maxCoins = 100;  // coins 50 / 85 / 100 for one to three stars
  int maxXP = 2500;    // XP thresholds 1250 / 2125 / 2500
  int train = 0;       // i_CurrentTrainSelected
  float trainSpeed = 0.0f;  // the stand-in train's speed from the first frame on
};

class LevelTest : public ::testing::Test {
 protected:
  // Engine and static fields are reset here as well as in TearDown, so a test does not depend on
  // what ran before it. The level and train numbers are left to Build.
  void SetUp() override {
    PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
    recorder = &Audio::UseRecorder();
    Engine::Get().Reset();
    SceneManager::Reset();
    GamePlayManager::ResetStatics();
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
    GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
    languageSetup::CurrentlangIndex = 0;
  }

  // The scene is cleared while the preference store is still open, and the store is closed before
  // the fixture's destruction removes its folder.
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    PlayerPrefs::Close();
    GamePlayManager::ResetStatics();
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
    // Build pointed this at a train of the scene that is now gone; clearing it keeps the next test
    // from finding that train.
    TrainMovementScript::Instance = nullptr;
    GlobalVariables::mGameState = saved_.gameState;
    GlobalVariables::mCurrentScene = saved_.scene;
    GlobalVariables::mCameraMode = saved_.camera;
    GlobalVariables::mInsState = saved_.insState;
    GlobalVariables::mInsSubState = saved_.insSubState;
    GlobalVariables::iCurrentLevel = saved_.level;
    GlobalVariables::iNextLevelToUnlock = saved_.nextLevel;
    GlobalVariables::i_CurrentTrainSelected = saved_.train;
    GlobalVariables::sSceneToBeLoaded = saved_.sceneToLoad;
    languageSetup::CurrentlangIndex = saved_.language;
  }

  // --- Building the scene -------------------------------------------------------------------------

  static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return Engine::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  static Text* MakeText(const std::string& name, GameObject* parent, const std::string& text = "") {
    Text* t = Make(name, parent)->AddComponent<Text>();
    t->text = text;
    return t;
  }
  static Image* MakeImage(const std::string& name, GameObject* parent) {
    return Make(name, parent)->AddComponent<Image>();
  }
  // Gives each popup a Canvas of its own, whose enabled flag is what Shown reads.
  static ButtonAnims* MakePopup(const std::string& name) {
    GameObject* root = Make(name);
    root->AddComponent<Canvas>();
    return root->AddComponent<ButtonAnims>();
  }

  // Builds the scene as a load would (every object first, then Awake in creation order) and runs
  // the first frame, in which the controller sets itself up.
  void Build(const LevelOptions& o = {}) {
    // Set before any object exists, because code woken by EndBatch or run in the first frame may
    // read the chosen level and train.
    GlobalVariables::iCurrentLevel = o.level;
    GlobalVariables::i_CurrentTrainSelected = o.train;
    // A test may call Build more than once; without this the new stars would be appended behind
    // pointers to the old scene's images, and index 0 would be stale.
    hudStars.clear();
    lcStars.clear();
    Engine& e = Engine::Get();
    // Holds Awake back until EndBatch, so a component that looks up others while waking finds the
    // whole scene, whatever the order of creation.
    e.BeginBatch();

    GameObject* hud = Make("GamePlayUICanvas");
    hudCanvas = hud->AddComponent<Canvas>();
    accel = Make("Accelerometer", hud)->AddComponent<Slider>();
    // Both sliders reach down to -1: the accelerator is tested with -0.3, and the track switch
    // needs negative values for left.
    accel->minValue = -1.0f;
    switchSlider = Make("DirectionChangeSlider", hud)->AddComponent<Slider>();
    switchSlider->minValue = -1.0f;
    warning = MakeText("WarningText", hud);
    speed = MakeText("SpeedText", hud);
    limit = MakeText("MaxSpeedText", hud);
    xp = MakeText("XPGained", hud);
    soundButton = MakeImage("Sound", hud);
    for (const char* s : {"Star1", "Star2", "Star3"}) hudStars.push_back(MakeImage(s, hud));
    timerText = MakeText("TimerText", hud);
    timer = timerText->gameObject().AddComponent<GameTimerHandler>();
    timer->BaseColor = kBase;
    timer->AlertColor = kAlert;

    complete = MakePopup("LevelComplete");
    for (const char* s : {"LC_Star1", "LC_Star2", "LC_Star3"}) lcStars.push_back(MakeImage(s, &complete->gameObject()));
    for (const char* s : {"LC_XP1", "LC_XP2", "LC_XP3"}) MakeText(s, &complete->gameObject(), "1250");
    // Placeholder figures: a text that the controller never fills in would still read 999.
    lcXP = MakeText("LC_XPEarned", &complete->gameObject(), "999");
    lcRewards = MakeText("LC_RewardEarned", &complete->gameObject(), "999");
    lcLevel = MakeText("LC_LevleNo", &complete->gameObject(), "Level");
    failed = MakePopup("LevelFailed");
    lfLevel = MakeText("LF_LevelNo", &failed->gameObject(), "Level");
    lfTitle = MakeText("LF_Title", &failed->gameObject(), "title");
    pause = MakePopup("PausePopUp");
    pauseLevel = MakeText("CurrentLevel", &pause->gameObject(), "Current Level");
    exitPopup = MakePopup("ExitCanvas");
    rate = MakePopup("RateCanvas");
    share = MakePopup("ShareCanvas");

    // Two level roots, both authored active; the level set-up keeps only the chosen one.
    GameObject* setup = Make("LevelSetup");
    enabler = setup->AddComponent<LevelEnabler>();
    intad = Make("IntAd");
    intad->SetActive(false);
    int2ad = Make("Int2Ad");
    int2ad->SetActive(false);
    enabler->intad = intad;
    enabler->int2ad = int2ad;
    levelRoot = Make("Level" + std::to_string(o.level));
    GameObject* other = Make("Level" + std::to_string(o.level + 1));
    // The chosen root stands second, so with the default level 12 the first entry belongs to level
    // 13. Simply taking the first one would pick the wrong level; mi_Level in each root's
    // LevelData tells them apart.
    enabler->levels_all = {other, levelRoot};
    GameObject* trainPos = Make("TrainPos", levelRoot);
    trainPos->transform().SetPosition({5.0f, 0.5f, -20.0f});
    levelData = Make("LevelData", levelRoot)->AddComponent<LevelData>();
    levelData->mi_Level = o.level;
    levelData->mi_NoOfStops = o.stops;
    levelData->mf_TimeInSec = o.legSeconds;
    levelData->_iMaximumRewards = o.maxCoins;
    levelData->_iMaximumXPToGainForRewards = o.maxXP;
    Make("LevelData", other)->AddComponent<LevelData>()->mi_Level = o.level + 1;

    // Made before the controller: Awake follows creation order, so the sound controller has
    // already woken when GamePlayManager does.
    sound = MakeSound();

    GameObject* managerObject = Make("GamePlayManager");
    manager = managerObject->AddComponent<GamePlayManager>();
    manager->_cColorForNormalText = kNormal;
    manager->_cColorForWaringText = kWarning;
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Locomotive" + std::to_string(i + 1);
      // name is captured by copy because the factory outlives this pass of the loop; a reference
      // would be left pointing to a destroyed string.
      manager->_DiffTrains.push_back(std::make_shared<Prefab>(name, [name](Transform* parent) {
        return Engine::Get().CreateObject(name, parent);
      }));
    }
    manager->_SoundImgs = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};

    // The stand-in train: present through Instance, never updated.
    GameObject* trainObject = Make("StandInTrain");
    trainObject->SetActive(false);
    train = trainObject->AddComponent<TrainMovementScript>();
    train->m_iSpeedLimiterValue = 25;
    train->m_fTrainSpeed = o.trainSpeed;
    // Assigned while the batch is still open, so the controller's first frame already finds a
    // train with its speed and limit set.
    TrainMovementScript::Instance = train;

    e.EndBatch();
    // One frame of 0.02 s has therefore passed when Build returns, and the times in the tests are
    // counted from there.
    Frame();
  }

  SoundController* MakeSound() {
    auto source = [](const std::string& name) {
      AudioSource* s = Make(name)->AddComponent<AudioSource>();
      // With this on, a source could start by itself and add calls to the log that no controller
      // made.
      s->playOnAwake = false;
      return s;
    };
    SoundController* c = Make("SoundController")->AddComponent<SoundController>();
    c->_ButtonClick = AudioClips::Get("click");
    c->_LFClip = AudioClips::Get("level_failed");
    c->_LCClip = AudioClips::Get("level_complete");
    c->TrainCrowd = AudioClips::Get("crowd");
    c->TrainSlow = AudioClips::Get("engine_slow");
    c->TrainSpeed = AudioClips::Get("engine_fast");
    c->Trainidle = AudioClips::Get("engine_idle");
    c->_ButtonSource = source("ButtonSource");
    c->_TrainSource = source("TrainSource");
    c->_TrainSource->loop = true;
    c->_LevelFailed = source("LevelFailedSource");
    c->_LevelCompleted = source("LevelCompletedSource");
    return c;
  }

  // --- Running ------------------------------------------------------------------------------------

  static void Frame(float dt = 0.02f) { Engine::Get().Frame(dt); }
  static void RunFor(float seconds, float dt = 0.02f) {
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 0.76 / 0.02 gives 38 frames
    // even if the float division lands just under 38. A span shorter than half a step runs no
    // frame.
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Frame(dt);
  }
  // Driving begins as it does when the camera rig's opening views end.
  void StartDriving() { manager->StartGamePlayAfterInitialCameraPos(); }

  // The clips started on a source, in order.
  std::vector<std::string> Plays(const std::string& source) const {
    // Plain and one-shot starts both count and other recorded operations are left out, so a clip
    // started twice appears twice.
    std::vector<std::string> out;
    for (const AudioCall& c : recorder->CallsFor(source))
      if (c.op == AudioOp::Play || c.op == AudioOp::PlayOneShot) out.push_back(c.clip);
    return out;
  }

  static bool Shown(const ButtonAnims* popup) { return popup->gameObject().GetComponent<Canvas>()->enabled(); }

  static constexpr Color kNormal{0.1f, 0.9f, 0.1f, 1.0f};
  static constexpr Color kWarning{0.9f, 0.1f, 0.1f, 1.0f};
  static constexpr Color kBase{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kAlert{1.0f, 0.2f, 0.0f, 1.0f};

  // Apart from recorder, which SetUp fills, these pointers are null until Build runs. They are
  // borrowed from the engine's scene, so after Engine::Reset they must not be used until Build has
  // run again.
  AudioRecorder* recorder = nullptr;
  Canvas* hudCanvas = nullptr;
  Slider* accel = nullptr;
  Slider* switchSlider = nullptr;
  Text *warning = nullptr, *speed = nullptr, *limit = nullptr, *xp = nullptr, *timerText = nullptr;
  Image* soundButton = nullptr;
  std::vector<Image*> hudStars, lcStars;
  Text *lcXP = nullptr, *lcRewards = nullptr, *lcLevel = nullptr, *lfLevel = nullptr, *lfTitle = nullptr,
       *pauseLevel = nullptr;
  ButtonAnims *complete = nullptr, *failed = nullptr, *pause = nullptr, *exitPopup = nullptr, *rate = nullptr,
              *share = nullptr;
  GameTimerHandler* timer = nullptr;
  LevelEnabler* enabler = nullptr;
  GameObject *intad = nullptr, *int2ad = nullptr, *levelRoot = nullptr;
  LevelData* levelData = nullptr;
  SoundController* sound = nullptr;
  GamePlayManager* manager = nullptr;
  TrainMovementScript* train = nullptr;

 private:
  testsupport::TempDir scratch_;  // the store lives here; removed with the fixture
  // Refers into scratch_, which has to stay declared above it because members are initialised in
  // declaration order.
  const std::filesystem::path& dir_ = scratch_.path();
  // The initialisers read the globals when the fixture is constructed, which gtest does before
  // SetUp overwrites them. Another global changed by the fixture needs a field here and a line in
  // TearDown to be put back.
  struct Saved {
    eGAME_STATE gameState = GlobalVariables::mGameState;
    eCURRENT_SCENE scene = GlobalVariables::mCurrentScene;
    e_CAMERA_MODE camera = GlobalVariables::mCameraMode;
    e_INSTRUCTION_STATE insState = GlobalVariables::mInsState;
    e_INSTRUCTION_STATE insSubState = GlobalVariables::mInsSubState;
    std::int32_t level = GlobalVariables::iCurrentLevel;
    std::int32_t nextLevel = GlobalVariables::iNextLevelToUnlock;
    std::int32_t train = GlobalVariables::i_CurrentTrainSelected;
    std::string sceneToLoad = GlobalVariables::sSceneToBeLoaded;
    int language = languageSetup::CurrentlangIndex;
  } saved_;
};

}  // namespace level_test
