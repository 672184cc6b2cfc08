// The leg countdown: its display, when it runs, its alert blinking and its expiry.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"

namespace {

using level_test::LevelTest;

class TimerTest : public LevelTest {
 protected:
  void MakeTimer() {
    Engine::Get().BeginBatch();
    text = MakeText("TimerText", Make("GamePlayUICanvas"), "--");
    clock = text->gameObject().AddComponent<GameTimerHandler>();
    clock->BaseColor = kBase;
    clock->AlertColor = kAlert;
    Engine::Get().EndBatch();
    Frame();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }
  Text* text = nullptr;
  GameTimerHandler* clock = nullptr;
};

TEST(GameTimerFormat, MinutesAndSecondsFromTheCeilingOfTheTimeLeft) {
  struct Case {
    float t;
    const char* shown;
  };
  for (const Case& c : {Case{90.0f, "01:30"}, Case{89.01f, "01:30"}, Case{89.0f, "01:29"}, Case{59.5f, "01:00"},
                        Case{0.4f, "00:01"}, Case{0.0f, "00:00"}, Case{-0.01f, "00:00"}, Case{-3.0f, "00:00"},
                        Case{600.0f, "10:00"}, Case{6000.0f, "100:00"}})
    EXPECT_EQ(GameTimerHandler::FormatTime(c.t), c.shown) << c.t;
}

TEST_F(TimerTest, ShowsZeroUntilALegIsLoadedAndRunsOnlyWhenStartedInGamePlay) {
  MakeTimer();
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(GameTimerHandler::Instance.get(), clock);
  clock->UpdateTime(90);
  EXPECT_EQ(text->text, "01:30");
  EXPECT_EQ(clock->min, 1);
  EXPECT_EQ(clock->sec, 30);
  RunFor(1.0f);
  EXPECT_EQ(text->text, "01:30");  // not started

  clock->isStartUpdate = true;
  RunFor(0.5f);
  EXPECT_EQ(text->text, "01:30");  // a whole second has not run down yet
  RunFor(0.52f);
  EXPECT_EQ(text->text, "01:29");

  for (eGAME_STATE held : {eGAME_STATE::InitialDelay, eGAME_STATE::Station, eGAME_STATE::Pause,
                           eGAME_STATE::Instruction, eGAME_STATE::ExitPopUp, eGAME_STATE::LevelComplete}) {
    GlobalVariables::mGameState = held;
    const float before = clock->mf_LevelCompleteTimer;
    RunFor(2.0f);
    EXPECT_EQ(clock->mf_LevelCompleteTimer, before) << static_cast<int>(held);
  }

  // Loading a leg replaces what was left.
  clock->UpdateTime(40);
  EXPECT_FLOAT_EQ(clock->mf_LevelCompleteTimer, 40.0f);
  EXPECT_EQ(text->text, "00:40");
}

TEST_F(TimerTest, ExpiresBelowZeroAndFailsTheLevel) {
  MakeTimer();
  clock->UpdateTime(1);
  clock->isStartUpdate = true;
  RunFor(0.6f);
  EXPECT_EQ(text->text, "00:01");  // 0.4 s left
  RunFor(0.38f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  RunFor(0.04f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_EQ(text->text, "00:00");
  const float left = clock->mf_LevelCompleteTimer;
  RunFor(1.0f);
  EXPECT_EQ(clock->mf_LevelCompleteTimer, left);
  EXPECT_TRUE(clock->isStartUpdate);  // never cleared by the countdown itself
}

TEST_F(TimerTest, BlinksInTheLastFiveSecondsAndStopsWhenANewLegIsLoaded) {
  MakeTimer();
  clock->UpdateTime(7);
  clock->isStartUpdate = true;
  RunFor(1.9f);
  EXPECT_FALSE(clock->isColorChange);
  EXPECT_EQ(text->color, kBase);
  RunFor(0.12f);  // 4.98 s left: the alert shows at once
  EXPECT_TRUE(clock->isColorChange);
  EXPECT_EQ(text->color, kAlert);
  RunFor(0.9f);
  EXPECT_EQ(text->color, kAlert);
  RunFor(0.12f);  // a blink period later: the base colour
  EXPECT_EQ(text->color, kBase);
  RunFor(1.04f);
  EXPECT_EQ(text->color, kAlert);

  // Reaching a station with seconds left: the next, longer leg ends the blinking.
  clock->UpdateTime(40);
  Frame();
  EXPECT_FALSE(clock->isColorChange);
  EXPECT_EQ(text->color, kBase);
  RunFor(3.0f);
  EXPECT_EQ(text->color, kBase);
}

}  // namespace
