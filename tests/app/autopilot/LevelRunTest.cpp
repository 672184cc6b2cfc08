// A level run seen from outside: the watch's result, reason and figures, the summary line and
// its exit status, and the trace line -- on the level controller's small scene built in code.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/autopilot/LevelRun.h"
#include "level/LevelFixture.h"

using namespace autopilot;

namespace {

// Runs the level fixture's scene with a LevelWatch looking on. The tests push the level controller
// into a state, let time pass through Watch, and read the outcome the watch has gathered.
class LevelRunTest : public level_test::LevelTest {
 protected:
  // Frames of the watch: each frame, then a look, as the runner does.
  void Watch(float seconds) {
    // A frame is 0.02 s, so 1 s is 50 frames. Adding 0.5 rounds to the nearest count, as a
    // quotient just under 5 would otherwise be cut to 4.
    const int frames = static_cast<int>(seconds / 0.02f + 0.5f);
    // Stops early once the watch has finished, so the seconds given are an upper limit and a
    // further call does nothing.
    for (int i = 0; i < frames && !watch.finished(); ++i) {
      Frame();
      watch.Observe();
    }
  }
  LevelWatch watch;
};

TEST_F(LevelRunTest, TwoStopsToCompletionCountStationsAndFinishAfterThePopup) {
  Build({.level = 12, .stops = 2, .legSeconds = {90, 60}, .maxXP = 2500});
  StartDriving();
  Watch(1.0f);
  EXPECT_EQ(watch.outcome().result, LevelResult::Running);

  manager->OnStationStop();
  Watch(0.1f);
  EXPECT_EQ(watch.outcome().stations, 1);
  // The pause popup borrows the Station state without a stop.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  // The watch has to see GamePlay between the two Station spells, or it would notice no change at
  // all. Counting every entry into Station would give 2 here.
  Watch(0.1f);
  GlobalVariables::mGameState = eGAME_STATE::Station;
  Watch(0.1f);
  EXPECT_EQ(watch.outcome().stations, 1);
  Watch(6.5f);  // the stop's 6 s: on to the next leg
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);

  GamePlayManager::mi_XPPoint = 2200;  // two stars
  manager->calculateStarsCountInUpdate();
  manager->OnStationStop();
  // 6.2 s takes in the 6 s stop and about 0.2 s of the result popup, which is too little to
  // finish. The 1.5 s that follow carry it past the popup's second.
  Watch(6.2f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_EQ(watch.outcome().result, LevelResult::Complete);
  EXPECT_FALSE(watch.finished()) << "the result popup gets its second";
  Watch(1.5f);
  EXPECT_TRUE(watch.finished());
  const LevelOutcome& o = watch.outcome();
  EXPECT_EQ(o.stations, 2);
  EXPECT_EQ(o.stars, 2);
  EXPECT_EQ(o.xp, 2200);
  EXPECT_EQ(o.coins, 85);
  EXPECT_EQ(o.reason, "");
  EXPECT_EQ(LevelExitStatus(o), 0);
}

// Crash and exit go through the same calls and differ only in mb_isCrashed, so that flag alone
// decides which reason is reported.
TEST_F(LevelRunTest, FailuresSayWhy) {
  struct Case {
    const char* reason;
    void (*fail)(GamePlayManager&);
  } cases[] = {
      {"timeout", [](GamePlayManager&) {}},  // the 2 s leg runs out by itself
      {"crash",
       [](GamePlayManager& gm) {
         GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
         gm.mb_isCrashed = true;
         gm.OnLevelFailed();
       }},
      {"exit",
       [](GamePlayManager& gm) {
         GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
         gm.mb_isCrashed = false;
         gm.OnLevelFailed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Each case needs a fresh level. The pair leaves one SetUp outstanding, which gtest's own
    // TearDown then matches.
    TearDown();
    SetUp();
    // A finished watch would make Watch return at once, and the next case would be judged by the
    // previous outcome.
    watch = LevelWatch();
    Build({.level = 12, .stops = 1, .legSeconds = {2}});
    StartDriving();
    Watch(0.5f);
    c.fail(*manager);
    // With the 0.5 s before it this makes up to 4.5 s, enough for the 2 s leg to run out and the
    // failure to settle.
    Watch(4.0f);
    EXPECT_TRUE(watch.finished());
    EXPECT_EQ(watch.outcome().result, LevelResult::Failed);
    EXPECT_EQ(watch.outcome().reason, c.reason);
    EXPECT_EQ(LevelExitStatus(watch.outcome()), 1);
  }
}

TEST_F(LevelRunTest, ARunThatStopsBeforeTheEndFailedByTime) {
  Build();
  StartDriving();
  Watch(1.0f);
  // The level is still running here, so giving up ends the watch at once, with no popup to wait
  // for, and reports the same reason as a countdown that ran out.
  watch.GiveUp();
  EXPECT_TRUE(watch.finished());
  EXPECT_EQ(watch.outcome().result, LevelResult::Failed);
  EXPECT_EQ(watch.outcome().reason, "timeout");
}

TEST_F(LevelRunTest, SummaryLineHasEveryFieldInOrder) {
  LevelOutcome o;
  o.result = LevelResult::Complete;
  o.stars = 3;
  o.xp = 2610;
  o.coins = 500;
  o.stations = 2;
  o.signalsPassedAtRed = 1;
  o.switchesThrown = 3;
  // Compared as text, because parsing would lose the order of the keys. Seconds are rounded to
  // three decimals, 151.23456 to 151.235, and an empty reason is written as null.
  EXPECT_EQ(LevelSummaryLine("GreenIland_theme", 3, 1, o, 151.23456, 1.98765, 9074),
            R"({"scene":"GreenIland_theme","level":3,"train":1,"result":"complete","reason":null,"stars":3,)"
            R"("xp":2610,"coins":500,"stations":2,"signals_passed_at_red":1,"switches_thrown":3,)"
            R"("game_seconds":151.235,"wall_seconds":1.988,"frames":9074})");
  o.result = LevelResult::Failed;
  o.reason = "crash";
  const auto j = nlohmann::json::parse(LevelSummaryLine("S", 6, 2, o, 1, 1, 60));
  EXPECT_EQ(j["result"], "failed");
  EXPECT_EQ(j["reason"], "crash");
}

TEST_F(LevelRunTest, TraceLineShowsWhatThePlayerSeesAndTheStateBehindIt) {
  Build({.level = 12, .legSeconds = {90, 60}, .trainSpeed = 12.0f});
  StartDriving();
  manager->SetWarningText("250XP", Color::White(), 0);
  manager->mb_IsBreak = true;
  // The trace reads the scene as a frame leaves it, so the message and the brake are set first.
  // The 90 s leg still shows as 01:30 after this frame.
  Frame();
  const auto j = nlohmann::json::parse(TraceLine(7));
  EXPECT_EQ(j["frame"], 7);
  EXPECT_EQ(j["state"], "GamePlay");
  EXPECT_EQ(j["speed"], 12);
  EXPECT_EQ(j["limit"], 25);
  EXPECT_EQ(j["countdown"], "01:30");
  EXPECT_EQ(j["station"], 0);
  EXPECT_EQ(j["message"], "250XP");
  EXPECT_EQ(j["camera"], "FreeHandView");
  EXPECT_EQ(j["direction"], 1);
  EXPECT_EQ(j["brake"], true);
  for (const char* key : {"t", "xp", "stars", "accelerator"}) EXPECT_TRUE(j.contains(key)) << key;

  // Outside a driving scene the scene's fields read null.
  Engine::Get().Reset();
  // The parsed object is const, and looking up a missing key in a const json object is not
  // allowed, so these keys must be present in the line with a null value.
  const auto empty = nlohmann::json::parse(TraceLine(1));
  for (const char* key : {"speed", "limit", "countdown", "stars", "station", "message", "brake"})
    EXPECT_TRUE(empty[key].is_null()) << key;
}

}  // namespace
