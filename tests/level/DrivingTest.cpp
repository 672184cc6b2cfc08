// The driving side of the level controller: speed readout and engine sound, accelerator, speed
// limit, floating messages, horn and signal XP, stars, the driving XP tick and track switches.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "train/TrackChangeHandler.h"

namespace {

using level_test::LevelOptions;
using level_test::LevelTest;

// Runs one frame per row and reads the text back. The warning colour needs a speed strictly above
// the limit: 25 at a limit of 25 stays normal, 26 does not.
TEST_F(LevelTest, SpeedReadoutShowsDirectionAndColoursOverTheLimit) {
  Build();
  struct Case {
    int direction;
    float v;
    int limit;
    const char* text;
    bool warning;
    bool reverseDone;
  };
  const Case cases[] = {
      {1, 0, 25, "0", false, false},    {1, 25, 25, "25", false, false}, {1, 26, 25, "26", true, false},
      {-1, 12, 25, "R12", false, false}, {-1, 0, 25, "R0", false, true}, {-1, 40, 30, "R40", true, false},
  };
  for (const Case& c : cases) {
    LevelEnabler::TrainDirection = c.direction;
    // Cleared for each row, because the frame sets it when a reversing train stands still; the
    // true from the R0 row would otherwise leak into the next one, which expects false.
    LevelEnabler::ReverseDone = false;
    train->m_fTrainSpeed = c.v;
    train->m_iSpeedLimiterValue = c.limit;
    Frame();
    EXPECT_EQ(speed->text, c.text);
    EXPECT_EQ(speed->color, c.warning ? kWarning : kNormal) << c.text;
    EXPECT_EQ(LevelEnabler::ReverseDone, c.reverseDone) << c.text;
  }

  // Without a train the readout shows 0.
  TrainMovementScript::Instance = nullptr;
  LevelEnabler::TrainDirection = -1;
  Frame();
  EXPECT_EQ(speed->text, "0");
}

// A clip starts when the speed enters another band: 30 and 49 are slow, 50 and 80 are fast.
// Repeated values add no entry, so the ten frames yield five engine starts after the crowd clip.
// The opening 0 starts no idle clip.
TEST_F(LevelTest, EngineSoundFollowsTheSpeedWithoutRestarting) {
  Build();
  StartDriving();
  for (float v : {0.0f, 30.0f, 49.0f, 49.0f, 50.0f, 80.0f, 0.0f, 0.0f, 12.0f, 60.0f}) {
    train->m_fTrainSpeed = v;
    Frame();
  }
  EXPECT_EQ(Plays("TrainSource"), (std::vector<std::string>{"crowd", "engine_slow", "engine_fast", "engine_idle",
                                                            "engine_slow", "engine_fast"}));

  // The flags outlive the run: the next run does not restart the fast sound it finds running.
  Engine::Get().Reset();
  recorder->Clear();
  // 70 lies in the fast band, yet no engine_fast is expected: goingSpeed is still true from the
  // closing 60 of the first run, as the fixture calls ResetStatics only in SetUp and TearDown.
  Build({.trainSpeed = 70.0f});
  RunFor(0.2f);
  EXPECT_EQ(Plays("TrainSource"), std::vector<std::string>{"crowd"});
  EXPECT_TRUE(GamePlayManager::goingSpeed);
}

TEST_F(LevelTest, AcceleratorFeedsTheTrainAndTeachesTheBrake) {
  Build();
  StartDriving();
  struct Case {
    bool tutorial;
    e_INSTRUCTION_STATE step;
    int direction;
    float slider;
    float expected;
    e_INSTRUCTION_STATE stepAfter;
  };
  using S = e_INSTRUCTION_STATE;
  // Outside the tutorial negative slider values are cut to 0, and reversing uses the same positive
  // range. In the acceleration step 0.4 only drives the train, while 0.6 also moves the tutorial
  // on to Break.
  const Case cases[] = {
      {false, S::NoInstruction, 1, 0.7f, 0.7f, S::NoInstruction},
      {false, S::NoInstruction, -1, -0.3f, 0.0f, S::NoInstruction},
      {false, S::NoInstruction, -1, 0.4f, 0.4f, S::NoInstruction},
      {true, S::Accelration, 1, 0.4f, 0.4f, S::Accelration},
      {true, S::Accelration, 1, 0.6f, 0.6f, S::Break},
      {true, S::Horn, 1, 0.9f, 0.25f, S::Horn},  // other steps ignore the slider
  };
  for (const Case& c : cases) {
    // A value that none of the sliders holds. The Horn row must still read 0.25 after the frame,
    // while the -0.3 row must read 0, which proves the value was really written.
    manager->f_DiffInSpeed = 0.25f;
    manager->ChangeInstructionState(c.step);
    LevelEnabler::TrainDirection = c.direction;
    accel->SetValue(c.slider);
    Frame();
    EXPECT_FLOAT_EQ(manager->f_DiffInSpeed, c.expected) << c.slider;
    EXPECT_EQ(GlobalVariables::mInsState, c.stepAfter) << c.slider;
    EXPECT_EQ(manager->IsInstructionAvlaiable, c.tutorial);
  }
}

// Makes its own small scene because Build ends by running a frame. Here no frame runs at all, so
// the readout must be found without any first-frame set-up.
TEST_F(LevelTest, SpeedLimitReadoutWorksBeforeTheFirstFrame) {
  Engine::Get().BeginBatch();
  GameObject* hud = Make("GamePlayUICanvas");
  Text* readout = MakeText("MaxSpeedText", hud);
  GamePlayManager* gm = Make("GamePlayManager")->AddComponent<GamePlayManager>();
  Engine::Get().EndBatch();
  gm->SetSpeedLimit(10);  // the train announces its first limit before the controller's first frame
  EXPECT_EQ(readout->text, "10");
  gm->SetSpeedLimit(45);
  EXPECT_EQ(readout->text, "45");
}

TEST_F(LevelTest, FloatingMessageRisesAndIsClearedAfterItsTime) {
  Build();
  const float rest = warning->transform().Position().y;

  manager->SetWarningText("Station Reached", Color::Green(), 0);
  EXPECT_EQ(warning->text, "Station Reached");
  EXPECT_EQ(warning->color, Color::Green());
  RunFor(0.76f);
  const float risen = warning->transform().Position().y - rest;
  EXPECT_GT(risen, 150.0f);
  EXPECT_LT(risen, 250.0f);
  RunFor(0.76f);
  EXPECT_EQ(warning->text, "");
  EXPECT_FLOAT_EQ(warning->rectTransform().anchoredPosition().y, 0.0f);

  // With a delay of 3 the message is gone before its rise would begin, and stays at rest.
  manager->SetWarningText("Go Ahead  for Next Station", Color::White(), 3);
  RunFor(1.0f);
  EXPECT_EQ(warning->text, "Go Ahead  for Next Station");
  EXPECT_FLOAT_EQ(warning->transform().Position().y, rest);
  RunFor(0.6f);
  EXPECT_EQ(warning->text, "");
  // Runs to 4.6 s after the call, well past the delay of 3, so a rise that the clearing had failed
  // to cancel would show up here.
  RunFor(3.0f);
  EXPECT_FLOAT_EQ(warning->transform().Position().y, rest);

  // A newer message replaces the earlier one; the earlier clear still fires on its own time.
  manager->SetWarningText("first", Color::White(), 0);
  RunFor(1.0f);
  manager->SetWarningText("second", Color::Red(), 0);
  EXPECT_FLOAT_EQ(warning->rectTransform().anchoredPosition().y, 0.0f);
  // This is 1.6 s after the first message but only 0.6 s after the second, so it is the first
  // message's clearing that empties the text.
  RunFor(0.6f);
  EXPECT_EQ(warning->text, "");
}

// OnResetHornBool(true) opens a zone and OnResetHornBool(false) closes it and settles the score.
// One horn in a zone earns 250 and a second adds nothing; closing a zone without a horn takes 100,
// but never below 0.
TEST_F(LevelTest, HornScoresOncePerZoneAndAMissedHornCostsXPDownToZero) {
  Build();
  StartDriving();
  manager->OnHornClick();  // outside a zone: nothing
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);

  manager->OnResetHornBool(true);
  manager->OnHornClick();
  manager->OnHornClick();  // held through the zone
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 250);
  EXPECT_EQ(warning->text, "250XP");
  EXPECT_EQ(warning->color, Color::White());
  manager->OnResetHornBool(false);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 250);
  EXPECT_EQ(xp->text, "250");

  manager->OnResetHornBool(true);
  manager->OnResetHornBool(false);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 150);
  EXPECT_EQ(warning->text, "- 100XP");
  EXPECT_EQ(warning->color, Color::Red());
  EXPECT_FALSE(manager->mb_HornEnabled);

  GamePlayManager::mi_XPPoint = 40;
  manager->OnResetHornBool(true);
  manager->OnResetHornBool(false);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
}

TEST_F(LevelTest, RedSignalCostsXPAndSaysSoInThePlayersLanguage) {
  Build();
  struct Case {
    int language;
    const char* text;
  };
  for (const Case& c : {Case{0, "Signal broke -100xp"}, Case{1, "Signal grillé -100xp"}, Case{7, "Signal überfahren -100xp"}}) {
    // Changed after Build and between calls, so the text has to be chosen when the signal is
    // broken and not once at set-up.
    languageSetup::CurrentlangIndex = c.language;
    GamePlayManager::mi_XPPoint = 130;
    manager->OnSignalBroke();
    EXPECT_EQ(GamePlayManager::mi_XPPoint, 30);
    EXPECT_EQ(warning->text, c.text);
    EXPECT_EQ(warning->color, Color::Red());
  }
  manager->OnSignalBroke();
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
}

TEST_F(LevelTest, MessageTablesHoldTwelveLanguages) {
  Build();
  EXPECT_EQ(manager->lf1_txt[0], "Crashed !");
  EXPECT_EQ(manager->lf1_txt[2], "¡Estrellado!");
  EXPECT_EQ(manager->lf1_txt[6], "Авария!");
  EXPECT_EQ(manager->lf1_txt[9], "脱線！");
  EXPECT_EQ(manager->NextstationText[0], "Go Ahead  for Next Station");
  EXPECT_EQ(manager->lf2_txt[0], "Time Out !");
  for (const LocalizedTexts* table : {&manager->signalbrokeText, &manager->stationReachedTxt, &manager->NextstationText,
                                      &manager->lf1_txt, &manager->lf2_txt})
    for (int i = 0; i < 12; ++i) EXPECT_FALSE((*table)[i].empty()) << table->All()[0] << " " << i;
  // The Arabic entry is stored shaped for display, so it differs from the authored letters.
  EXPECT_NE(manager->lf1_txt[11], "لقد اصطدمت!");
}

TEST_F(LevelTest, StarsFollowTheXPUntilThreeAreReached) {
  Build({.maxXP = 2500});  // thresholds 1250, 2125, 2500
  auto hud = [&] {
    return std::vector<bool>{hudStars[0]->enabled(), hudStars[1]->enabled(), hudStars[2]->enabled()};
  };
  GamePlayManager::mi_XPPoint = 2130;
  manager->calculateStarsCountInUpdate();
  EXPECT_EQ(manager->unlockedStars, 2);
  EXPECT_EQ(hud(), (std::vector<bool>{true, true, false}));

  // No frame runs before the checks, so the penalty itself has to recount the stars and refresh
  // both the images and the XP text.
  manager->OnSignalBroke();  // 2030
  EXPECT_EQ(manager->unlockedStars, 1);
  EXPECT_EQ(hud(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(xp->text, "2030");

  GamePlayManager::mi_XPPoint = 2500;
  manager->calculateStarsCountInUpdate();
  EXPECT_EQ(manager->unlockedStars, 3);
  EXPECT_EQ(hud(), (std::vector<bool>{true, true, true}));
  manager->OnSignalBroke();
  manager->OnSignalBroke();
  // By the thresholds 2300 would be worth two stars, being under 2500, but once three are reached
  // neither the count nor the images fall back.
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 2300);
  EXPECT_EQ(manager->unlockedStars, 3);
  EXPECT_EQ(hud(), (std::vector<bool>{true, true, true}));
}

TEST_F(LevelTest, DrivingTickPaysWithinTheLimitAndAboveWalkingPace) {
  struct Case {
    float v;
    int limit;
    int xp;
  };
  // The five points need a speed above 10 and no higher than the limit: 11 and 25 pay, 10 and 26
  // do not.
  for (const Case& c : {Case{25, 25, 5}, Case{11, 25, 5}, Case{10, 25, 0}, Case{26, 25, 0}, Case{0, 25, 0}}) {
    Engine::Get().Reset();
    Build();
    train->m_fTrainSpeed = c.v;
    train->m_iSpeedLimiterValue = c.limit;
    RunFor(1.1f);
    EXPECT_EQ(GamePlayManager::mi_XPPoint, c.xp) << c.v;
  }

  // Too fast for two seconds, then within the limit: the overdue tick pays on the first frame.
  Engine::Get().Reset();
  Build();
  train->m_fTrainSpeed = 30.0f;
  RunFor(2.0f);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 0);
  train->m_fTrainSpeed = 20.0f;
  Frame();
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 5);
  // Time spent over the limit is not paid in arrears: two overdue seconds bring 5 once, and the
  // next frame adds nothing.
  Frame();
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 5);

  // No ticks while time stands still.
  Time::timeScale = 0.0f;
  RunFor(3.0f);
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 5);
  Time::timeScale = 1.0f;
}

TEST_F(LevelTest, SwitchSliderThrowsOnlyTheArmedDirectionOnce) {
  Build();
  std::vector<GameObject*> arrows;
  for (int i = 0; i < 2; ++i) {
    GameObject* sw = Make("Switch" + std::to_string(i));
    arrows.push_back(Make("Arrow", sw));
    // Handlers are used in the order they are pushed, with mi_DirectionChangeArrayVal as the index
    // of the next one.
    manager->_scrTrackChangeHandlerInOrder.push_back(sw->AddComponent<TrackChangeHandler>());
  }

  switchSlider->SetValue(0.5f);
  Frame();  // nothing armed
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 0);

  manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::Right);
  // Right needs a value above 0.1: at 0.1 itself the switch stays armed with its arrow showing,
  // while 0.11 throws it, clears the direction and moves the index to 1.
  for (float v : {-0.5f, -0.1f, 0.1f}) {  // the wrong way, and the dead band
    switchSlider->SetValue(v);
    Frame();
  }
  EXPECT_EQ(manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Right);
  EXPECT_TRUE(arrows[0]->activeSelf());

  switchSlider->SetValue(0.11f);
  Frame();
  EXPECT_EQ(manager->mDirectionToChange, eDIRECTION_TO_CHANGE::None);
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 1);
  EXPECT_FALSE(arrows[0]->activeSelf());
  Frame();  // still held right: nothing armed any more
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 1);
  EXPECT_TRUE(arrows[1]->activeSelf());

  manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::Left);
  manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::None);  // the disarming trigger
  switchSlider->SetValue(-0.9f);
  Frame();
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 1);

  // The slider is still at -0.9 from before, so arming alone is enough for the next frame to throw
  // the switch to the left.
  manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::Left);
  Frame();
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 2);
  EXPECT_FALSE(arrows[1]->activeSelf());

  // Past the end of the list a swipe does nothing at all.
  manager->ResetDirectionChangeValue(eDIRECTION_TO_CHANGE::Left);
  // The index 2 equals the list size, so there is no handler left to throw. The armed Left is
  // kept, not cleared as it is after a real throw.
  Frame();
  EXPECT_EQ(manager->mi_DirectionChangeArrayVal, 2);
  EXPECT_EQ(manager->mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
}

}  // namespace
