// Station stops with their timings on game time, passengers, level completion with its saved
// results, and level failure with nothing saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <ostream>

#include "LevelFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "state/SavedProgress.h"
#include "train/CharacterAnimSelector.h"

namespace {

using level_test::LevelOptions;
using level_test::LevelTest;

// Shared by the station, completion and failure tests. AddStations writes into the manager and
// train, so a test calls Build first, then AddStations, StartDriving and finally the arrival or
// failure. Time moves through RunFor, which lets a test stop just before and just after a wait
// ends.
class StationTest : public LevelTest {
 protected:
  // Stop zones (each under a station object), blockers and door points for a level of `stops`.
  void AddStations(int stops) {
    for (int i = 0; i < stops; ++i) {
      // Zone and blocker share the station's index, so zones[0] and blockers[0] belong to the
      // first stop. Both hang under one station object, whose active flag the tests read through
      // the zone's parent.
      GameObject* station = Make("Station" + std::to_string(i), levelRoot);
      zones.push_back(Make("StopZone", station)->AddComponent<BoxCollider>());
      zones.back()->isTrigger = true;
      blockers.push_back(Make("Blocker", station));
    }
    manager->_StationTrigger = zones;
    manager->_StationRoadBlocker = blockers;
    // Two left points ten units apart let a test tell nearest from first: a passenger at x = 8
    // belongs to the second, one at x = 5 is equally far from both.
    for (float x : {0.0f, 10.0f}) {
      GameObject* point = Make("LeftDoorPoint");
      point->transform().SetPosition({x, 0.0f, 0.0f});
      train->_LeftSideDoorPoints.push_back(point);
    }
    GameObject* right = Make("RightDoorPoint");
    right->transform().SetPosition({0.0f, 0.0f, -5.0f});
    train->_RightSideDoorPoints.push_back(right);
    // One compartment; its left leaves slide out when the doors open.
    leftLeaf = Make("DoorLF");
    rightLeaf = Make("DoorRF");
    train->_CompartmentDoors.push_back({._DoorLF = leftLeaf, ._DoorRF = rightLeaf});
    // A leaf slides to 1.0 when open, so the tests take an offset above 0.5 as open and one below
    // it as closing.
    train->_fDoorOpenXVal = 1.0f;
  }

  GameObject* Passenger(const std::string& name, glm::vec3 at) {
    GameObject* p = Make(name);
    p->transform().SetPosition(at);
    // Passengers begin with the run flag set, so a cleared flag later proves that the stop
    // switched their animation.
    p->AddComponent<CharacterAnimSelector>()->run = true;
    return p;
  }

  // The train halts in the zone with the countdown having run for a while.
  void ArriveAfter(float drivingSeconds) {
    // The stop is reported by a direct call, so the train need not reach a trigger and the arrival
    // time is simply drivingSeconds.
    RunFor(drivingSeconds);
    manager->OnStationStop();
  }

  std::vector<Collider*> zones;
  std::vector<GameObject*> blockers;
  GameObject* leftLeaf = nullptr;
  GameObject* rightLeaf = nullptr;
};

// Follows one stop from arrival to the next leg. Of the first leg's 90 s, 10.1 s are used, and the
// remaining 79.9 s show as 01:20, so the display does not cut the fraction down to 01:19.
TEST_F(StationTest, StopWaitsSixSecondsThenStartsTheNextLegWithItsFullTime) {
  Build({.stops = 2, .legSeconds = {90, 40}});
  AddStations(2);
  StartDriving();
  manager->OnChangeCameraButtonClick();  // driving in the driver view
  ArriveAfter(10.1f);

  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  // The stop takes over the camera with view 2. View 1, chosen by the button above, has to come
  // back at departure.
  EXPECT_EQ(manager->iCameraCurrentView, 2);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::StationView);
  EXPECT_EQ(warning->text, "Station Reached");
  EXPECT_EQ(warning->color, Color::Green());
  EXPECT_EQ(timerText->text, "01:20");
  RunFor(1.0f);
  EXPECT_GT(std::abs(leftLeaf->transform().LocalPosition().x), 0.5f);  // platform side opened
  EXPECT_FLOAT_EQ(rightLeaf->transform().LocalPosition().x, 0.0f);

  RunFor(4.9f);  // 5.9 s: still standing, countdown held
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_EQ(timerText->text, "01:20");
  // 1.0 + 4.9 + 0.12 = 6.02 s since arrival, just past the six-second wait.
  RunFor(0.12f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(timerText->text, "00:40");  // the rest of the first leg is dropped
  EXPECT_EQ(manager->_iStationNo, 1);
  // The count of stops still to serve falls to 1 in a level built with two, while the station
  // number moves on to index 1.
  EXPECT_EQ(levelData->mi_NoOfStops, 1);
  // The served zone is switched off at departure, and its blocker opens the road. The second
  // blocker stays up until its own stop is served.
  EXPECT_FALSE(zones[0]->enabled());
  EXPECT_FALSE(blockers[0]->activeSelf());
  EXPECT_TRUE(blockers[1]->activeSelf());
  EXPECT_EQ(manager->iCameraCurrentView, 1);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::DriverView);
  RunFor(0.6f);
  EXPECT_LT(std::abs(leftLeaf->transform().LocalPosition().x), 0.5f);  // closing again

  // One second after departure: the next-station message, and the served station goes away.
  EXPECT_TRUE(zones[0]->transform().Parent()->gameObject().activeSelf());
  // 6.02 + 0.6 + 0.42 = 7.04 s since arrival, so the one-second delay after the departure at 6 s
  // has just passed.
  RunFor(0.42f);
  EXPECT_EQ(warning->text, "Go Ahead  for Next Station");
  EXPECT_FALSE(zones[0]->transform().Parent()->gameObject().activeSelf());
  EXPECT_TRUE(zones[1]->transform().Parent()->gameObject().activeSelf());
}

// The stop must wait on game time. 3.0 s run before the pause and 2.9 s after it, 5.9 s in total,
// so the train still stands although ten paused seconds went by; another 0.2 s makes 6.1 s and it
// leaves.
TEST_F(StationTest, PausingDuringAStopStretchesItsWaits) {
  Build({.stops = 2, .legSeconds = {90, 40}});
  AddStations(2);
  StartDriving();
  ArriveAfter(1.0f);
  RunFor(3.0f);
  Time::timeScale = 0.0f;
  RunFor(10.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  Time::timeScale = 1.0f;
  RunFor(2.9f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  RunFor(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(StationTest, PassengersWalkToTheNearestDoorAndVanishAfterTwelveSeconds) {
  Build({.stops = 2, .legSeconds = {90, 40}});
  AddStations(2);
  GameObject* near = Passenger("Near", {8.0f, 0.0f, 3.0f});   // nearer the second left door point
  GameObject* tie = Passenger("Tie", {5.0f, 0.0f, 0.0f});     // as near to both: the first wins
  GameObject* far = Passenger("Far", {0.0f, 0.0f, 1000.0f});  // 1000 from the first point: none
  GameObject* right = Passenger("RightSide", {0.0f, 0.0f, -8.0f});
  // One entry per station, holding the left platform's passengers first and the right platform's
  // second. mb_IsStationLeftSide decides which of the two lists moves.
  manager->_StationCharacters = {{{near, tie, far}, {right}}};
  StartDriving();
  manager->mb_IsStationLeftSide = true;
  ArriveAfter(0.5f);

  auto* anim = near->GetComponent<CharacterAnimSelector>();
  EXPECT_FALSE(anim->run);
  EXPECT_TRUE(anim->walk);
  EXPECT_TRUE(anim->NormalWalk);
  EXPECT_TRUE(anim->_changeState);
  EXPECT_TRUE(far->GetComponent<CharacterAnimSelector>()->run);  // no door point within reach
  EXPECT_FALSE(right->GetComponent<CharacterAnimSelector>()->walk);

  // 0.1 s delay plus 6 s of walking ends at 6.1 s, so at 6.2 s both walkers stand on their door
  // points.
  RunFor(6.2f);  // the walk takes 6 s after 0.1 s
  EXPECT_NEAR(glm::distance(near->transform().Position(), glm::vec3(10, 0, 0)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(tie->transform().Position(), glm::vec3(0, 0, 0)), 0.0f, 1e-3f);
  EXPECT_EQ(far->transform().Position(), glm::vec3(0.0f, 0.0f, 1000.0f));
  EXPECT_EQ(right->transform().Position(), glm::vec3(0.0f, 0.0f, -8.0f));

  RunFor(5.6f);  // 11.8 s after arrival
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(far->activeSelf());
  // 11.8 + 0.3 = 12.1 s since arrival. The train left at 6 s, so the clearing outlasts the stop.
  // It also takes Far, who found no door and never walked.
  RunFor(0.3f);
  EXPECT_FALSE(near->activeSelf());
  EXPECT_FALSE(tie->activeSelf());
  EXPECT_FALSE(far->activeSelf());
  EXPECT_TRUE(right->activeSelf());  // the other platform's passengers stay
}

TEST_F(StationTest, StationWithoutPassengersOrDoorPointsStillStops) {
  Build({.stops = 2, .legSeconds = {90, 40}});
  AddStations(2);
  GameObject* p = Passenger("P", {1.0f, 0.0f, 0.0f});
  manager->_StationCharacters = {{{}, {p}}};
  train->_RightSideDoorPoints.clear();
  // The right side is chosen, so P in the second list is the one affected, and the cleared right
  // door points leave it no target.
  manager->mb_IsStationLeftSide = false;
  StartDriving();
  ArriveAfter(0.1f);
  // 13 s covers both the six-second stop and the twelve-second clearing, so a passenger still
  // active here was really left alone.
  RunFor(13.0f);
  EXPECT_TRUE(p->activeSelf());  // no door points: nobody walks, nobody is cleared
  EXPECT_EQ(manager->_iStationNo, 1);
}

// One result and what it should store for level 12, with 2500 XP and 100 coins as the maximum.
// Coins are not a plain share of the XP: 1300 XP is 52 % but pays 50 coins, and 2200 XP is 88 %
// but pays 85.
struct CompletionCase {
  int xp;
  int stars;
  int coins;
  int storedBefore;  // -1: no record yet
  int storedAfter;   // -1: still no record
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << c.xp << " XP, " << c.stars << " stars, " << c.coins << " coins, stored " << c.storedBefore << " -> "
      << c.storedAfter;
}

// StationTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class CompletionTest : public StationTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, LastStopSavesStarsCoinsAndTheNextLevel) {
  const CompletionCase c = GetParam();
  PlayerPrefs::SetInt("CoinsAvalaibleInGame", 1000);
  // Level 3 already holds two stars, which shows that the total is summed over the levels and not
  // taken from this one.
  PlayerPrefs::SetInt("StarsGainedInEachLevel3", 2);
  // With -1 the key is left out, since a stored 0 would make HasKey true and hide the no-record
  // case.
  if (c.storedBefore >= 0) PlayerPrefs::SetInt("StarsGainedInEachLevel12", c.storedBefore);
  Build({.level = 12, .stops = 1, .legSeconds = {90}, .maxCoins = 100, .maxXP = 2500});
  AddStations(1);
  GameObject* waiting = Passenger("Waiting", {1.0f, 0.0f, 1.0f});
  manager->_StationCharacters = {{{waiting}, {}}};
  StartDriving();
  GamePlayManager::mi_XPPoint = c.xp;
  // Turns the XP set directly above into the star count before the train arrives at its last stop.
  manager->calculateStarsCountInUpdate();
  ArriveAfter(0.5f);

  RunFor(5.9f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  // Nothing may be saved while the train still stands. The result is written when the six seconds
  // are over, at 6.02 s here.
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalLevelsToUnlock"));
  RunFor(0.12f);

  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_EQ(Plays("LevelCompletedSource"), std::vector<std::string>{"level_complete"});
  // At the last stop the passengers go when the level completes, without the twelve-second wait of
  // an ordinary stop.
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_GT(std::abs(leftLeaf->transform().LocalPosition().x), 0.5f);  // the doors stay open
  EXPECT_TRUE(Shown(complete));
  EXPECT_FALSE(hudCanvas->enabled());
  EXPECT_TRUE(intad->activeSelf());
  EXPECT_FALSE(int2ad->activeSelf());

  if (c.storedAfter < 0) {
    EXPECT_FALSE(PlayerPrefs::HasKey("StarsGainedInEachLevel12"));
  } else {
    EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel12"), c.storedAfter);
  }
  // The total uses the stored record, not this run's stars: the 2200 XP replay earns two, keeps
  // three, and the total is 2 + 3 = 5.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 2 + std::max(c.storedAfter, 0));
  EXPECT_EQ(manager->coinsColledted, c.coins);
  // Coins are added on each completion, even when the star record stays: the same replay ends at
  // 1000 + 85 = 1085.
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame"), 1000 + c.coins);
  // The next level opens even in the case with 0 XP and no star.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelsToUnlock"), 13);
  EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, 13);

  // Half a second later the popup's figures.
  EXPECT_EQ(lcXP->text, "");
  RunFor(0.52f);
  EXPECT_EQ(lcXP->text, std::to_string(c.xp));
  EXPECT_EQ(lcRewards->text, std::to_string(c.coins));
  for (const char* name : {"LC_XP1", "LC_XP2", "LC_XP3"}) EXPECT_EQ(GameObject::Find(name)->GetComponent<Text>()->text, "");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lcStars[i]->enabled(), i < c.stars) << i;
  RunFor(0.3f);  // the stars' pop lands back on their own scale
  EXPECT_NEAR(lcStars[0]->transform().LocalScale().x, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stars, CompletionTest,
                         ::testing::Values(CompletionCase{0, 0, 0, -1, -1},       // no star: nothing stored
                                           CompletionCase{1300, 1, 50, -1, 1},    // first record
                                           CompletionCase{2200, 2, 85, 3, 3},     // a worse replay keeps the record
                                           CompletionCase{2500, 3, 100, 1, 3}));  // a better one replaces it

// Level 50 is the last one, so completing it must leave the pointer at 50 and not move it to 51.
TEST_F(StationTest, CompletingTheLastLevelKeepsThePointerOnIt) {
  Build({.level = 50, .stops = 1, .legSeconds = {90}});
  AddStations(1);
  StartDriving();
  ArriveAfter(0.1f);
  RunFor(6.1f);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelsToUnlock"), 50);
}

// A level result is one save: when the store cannot take one of its writes (here the next-level
// pointer, the last of them), none of the others is kept either.
TEST_F(StationTest, AResultTheStoreRefusesIsNotHalfSaved) {
  PlayerPrefs::SetInt("CoinsAvalaibleInGame", 1000);
  {
    // A second connection to the same file plants the trigger. It is part of the database schema,
    // so it stays in force after this connection is closed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(PlayerPrefs::Store().Path().c_str(), &db), SQLITE_OK);
    // RAISE(ABORT) undoes just the refused statement and leaves earlier writes of the transaction
    // standing, so the others vanish only if the saving code rolls the whole result back.
    EXPECT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'TotalLevelsToUnlock' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  Build({.level = 12, .stops = 1, .legSeconds = {90}, .maxCoins = 100, .maxXP = 2500});
  AddStations(1);
  StartDriving();
  // Full XP would otherwise store three stars, 1100 coins and level 13, so each of the checked
  // keys has something to lose.
  GamePlayManager::mi_XPPoint = 2500;
  manager->calculateStarsCountInUpdate();
  ArriveAfter(0.5f);
  RunFor(6.1f);

  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_EQ(manager->coinsColledted, 100);  // the popup still shows what was earned
  EXPECT_FALSE(PlayerPrefs::HasKey("StarsGainedInEachLevel12"));
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalStarsGainedInAllLevels"));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame"), 1000);
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalLevelsToUnlock"));
}

// `how` picks the branch in the test: "crash", "exit", or anything else for running out of time.
// `title` is the text expected in that language.
struct FailureCase {
  const char* how;
  int language;
  const char* title;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.how << " in language " << c.language; }

class FailureTest : public StationTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, FailedPopupSaysWhyAndNothingIsSaved) {
  const FailureCase c = GetParam();
  languageSetup::CurrentlangIndex = c.language;
  Build({.level = 12, .stops = 2, .legSeconds = {3, 40}});
  AddStations(2);
  StartDriving();
  GamePlayManager::mi_XPPoint = 2500;
  // Full XP and stars are earned before the failure, so the missing keys at the end show that
  // failing discards them.
  manager->calculateStarsCountInUpdate();
  RunFor(1.0f);

  const std::string how = c.how;
  if (how == "crash") {
    // The state has to be set before the call, because OnLevelFailed does nothing in another
    // state.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    manager->mb_isCrashed = true;
    manager->OnLevelFailed();
  } else if (how == "exit") {
    manager->OnButtonClick("KolbrinBackButton");
    manager->OnButtonClick("Exit");
  } else {
    // 1.0 + 2.1 = 3.1 s, just past the first leg's 3 s.
    RunFor(2.1f);  // the countdown runs out
  }
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_TRUE(manager->mb_IsBreak);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  EXPECT_EQ(Plays("LevelFailedSource"), std::vector<std::string>{"level_failed"});
  EXPECT_FALSE(Shown(failed));

  // The popup follows the failure by half a second, which is why it was still hidden just above.
  RunFor(0.52f);
  EXPECT_TRUE(Shown(failed));
  EXPECT_FALSE(hudCanvas->enabled());
  EXPECT_EQ(lfTitle->text, c.title);
  EXPECT_EQ(lfTitle->fontSize, 40);
  EXPECT_TRUE(int2ad->activeSelf());
  EXPECT_FALSE(intad->activeSelf());
  EXPECT_FALSE(GamePlayManager::InPlayArea);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_EQ(manager->_ExitState, eGAME_STATE::LevelFailed);

  RunFor(10.0f);  // the countdown does not run on after the end
  for (const char* key : {"StarsGainedInEachLevel12", "TotalStarsGainedInAllLevels", "CoinsAvalaibleInGame",
                          "TotalLevelsToUnlock"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// Languages are numbered without the table's key column, so 7 is German and 9 Japanese. The exit
// case runs in French and still expects the English title.
INSTANTIATE_TEST_SUITE_P(Ways, FailureTest,
                         ::testing::Values(FailureCase{"crash", 0, "Crashed !"}, FailureCase{"crash", 9, "脱線！"},
                                           FailureCase{"timeout", 0, "Time Out !"},
                                           FailureCase{"timeout", 7, "Zeit abgelaufen !"},
                                           FailureCase{"exit", 1, "Try Again !"}));

TEST_F(StationTest, FailureIsIgnoredUnlessTheStateSaysSo) {
  Build();
  StartDriving();
  manager->mb_isCrashed = true;
  manager->OnLevelFailed();  // still GamePlay
  RunFor(1.0f);
  EXPECT_FALSE(manager->mb_IsBreak);
  EXPECT_FALSE(Shown(failed));
  EXPECT_TRUE(Plays("LevelFailedSource").empty());

  // A failure overtaken before its popup comes up shows no popup.
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  manager->OnLevelFailed();
  // The state changes back before the half second is over, so the pending popup has to check it
  // again when it comes due.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  RunFor(1.0f);
  EXPECT_FALSE(Shown(failed));
}

}  // namespace
