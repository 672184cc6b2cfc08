/*
 * Checks how the level catalogue is parsed, queried and reported when it is damaged. A loader
 * component reads the XML and sets the static ready flag and level count. GetMyLeveldata then
 * copies one level, numbered from 1, into further static fields. Because those statics outlive
 * both the component and the engine, tests reset them around each run. The last part reads the
 * real catalogue and holds its fifty levels to the limits the game is balanced for.
 */
#include "state/AllLevelsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StateTestSupport.h"
#include "platform/core/Engine.h"

namespace {

using state_test::LogCapture;

// Besides three levels, the text holds things the loader must pass over: an unknown attribute, a
// comment, a nested element and a foreign element. The comment sits between levels 1 and 2, so
// counting it would shift the numbers. Level 3 lists four times for two stops.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<tsleveldata totallevels="3" note="ignored">
  <leveldata numStop="3" maxrewards="1000" xptoearn="2500" themeNum="2" stationtime="120_95_140"/>
  <!-- a comment between the levels is not a level -->
  <leveldata numStop="1" maxrewards="700" xptoearn="900" themeNum="4" stationtime="180"/>
  <leveldata numStop="2" maxrewards="800" xptoearn="950" themeNum="1" stationtime="60_70_80_90"><extra/></leveldata>
  <other numStop="9"/>
</tsleveldata>)";

class AllLevelsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting the engine does not touch the catalogue's static fields, so they are reset
    // separately, both before and after a test.
    AllLevelsData::ResetStatics();
    Engine::Get().Reset();
  }
  void TearDown() override {
    Engine::Get().Reset();
    AllLevelsData::ResetStatics();
  }
  static AllLevelsData* MakeLoader() {
    return Engine::Get().CreateObject("AllLevelsData")->AddComponent<AllLevelsData>();
  }
};

TEST_F(AllLevelsDataTest, LoadsAndCountsTheCatalogue) {
  // Passing the text in directly needs neither a content folder nor a frame.
  MakeLoader()->loadXmlText(kCatalogue);
  EXPECT_TRUE(AllLevelsData::GameIsReadyToplay);
  EXPECT_EQ(AllLevelsData::TrainTotalLevels, 3);
}

TEST_F(AllLevelsDataTest, QueriesFillTheFieldsPerLevel) {
  MakeLoader()->loadXmlText(kCatalogue);

  ASSERT_TRUE(AllLevelsData::GetMyLeveldata(1));
  EXPECT_EQ(AllLevelsData::LevelStops, 3);
  EXPECT_EQ(AllLevelsData::MaxRewards, 1000);
  EXPECT_EQ(AllLevelsData::MaxXp, 2500);
  EXPECT_EQ(AllLevelsData::themeNum, 2);
  EXPECT_EQ(AllLevelsData::StopTimes, (std::vector<std::int32_t>{120, 95, 140}));
  // The total is the sum of the times that were read: 120 + 95 + 140 = 355.
  EXPECT_EQ(AllLevelsData::TotalMyLevelTime, 355);

  // One stop: a single number and no underscore. The query replaces the previous result.
  ASSERT_TRUE(AllLevelsData::GetMyLeveldata(2));
  EXPECT_EQ(AllLevelsData::LevelStops, 1);
  EXPECT_EQ(AllLevelsData::StopTimes, (std::vector<std::int32_t>{180}));
  EXPECT_EQ(AllLevelsData::TotalMyLevelTime, 180);

  // Only the first numStop times are read.
  ASSERT_TRUE(AllLevelsData::GetMyLeveldata(3));
  EXPECT_EQ(AllLevelsData::StopTimes, (std::vector<std::int32_t>{60, 70}));
  // 60 + 70 = 130. The surplus 80 and 90 enter neither the list nor the total.
  EXPECT_EQ(AllLevelsData::TotalMyLevelTime, 130);
}

TEST_F(AllLevelsDataTest, MalformedXmlLeavesTheCatalogueNotReady) {
  LogCapture log;
  // The level element is never closed, so the closing root tag does not match and the whole
  // document is rejected.
  MakeLoader()->loadXmlText("<tsleveldata totallevels=\"3\"><leveldata numStop=\"1\"></tsleveldata>");
  EXPECT_FALSE(AllLevelsData::GameIsReadyToplay);
  EXPECT_EQ(AllLevelsData::TrainTotalLevels, 0);
  EXPECT_TRUE(log.Has(Log::Level::Error, "not well-formed"));
  EXPECT_FALSE(AllLevelsData::GetMyLeveldata(1));
}

TEST_F(AllLevelsDataTest, ABadLevelCountStopsAfterTheCatalogueIsReady) {
  // The four texts are well-formed XML but have no usable count: the attribute is absent, has a
  // trailing letter, is empty, or sits on a root with another name.
  for (const char* text : {"<tsleveldata/>", "<tsleveldata totallevels=\"50x\"/>", "<tsleveldata totallevels=\"\"/>",
                           "<levels totallevels=\"5\"/>"}) {
    SCOPED_TRACE(text);
    AllLevelsData::ResetStatics();
    LogCapture log;
    MakeLoader()->loadXmlText(text);
    // The ready flag tells only that the XML was parsed. It is set before the count is read, so it
    // can be true while the count is still 0.
    EXPECT_TRUE(AllLevelsData::GameIsReadyToplay);
    EXPECT_EQ(AllLevelsData::TrainTotalLevels, 0);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
  }
}

TEST_F(AllLevelsDataTest, QueriesOutsideTheCatalogueFail) {
  MakeLoader()->loadXmlText(kCatalogue);
  // A good query comes first, so that the check in the loop can tell kept values from ones that
  // were never filled.
  ASSERT_TRUE(AllLevelsData::GetMyLeveldata(1));
  // Valid numbers are 1 to 3, so 0 and 4 are the nearest misses on either side.
  for (int level : {0, -1, 4}) {
    SCOPED_TRACE(level);
    LogCapture log;
    EXPECT_FALSE(AllLevelsData::GetMyLeveldata(level));
    EXPECT_TRUE(log.Has(Log::Level::Error, "no level"));
    EXPECT_EQ(AllLevelsData::LevelStops, 3);  // the last result stays
  }
}

// A query fills stops, rewards, XP, theme and times in that order and stops at the first bad
// value. In the first case the missing XP leaves 2 stops and 500 rewards from level 2, but 2500 XP
// and theme 2 from level 1.
TEST_F(AllLevelsDataTest, ABadValueStopsTheQueryKeepingWhatWasFilled) {
  struct Case {
    const char* level;
    int stops, rewards, xp, theme;
    // The times do not keep level 1's values as the numbers do: the list is emptied even when the
    // query fails before reaching them. With "10__30" it holds the 10 read before the empty second
    // entry.
    std::vector<std::int32_t> times;
    const char* message;
  };
  // Each query starts from a good level-1 result, so stale values show which fields were reached.
  const Case cases[] = {
      {R"(<leveldata numStop="2" maxrewards="500" themeNum="1" stationtime="10_20"/>)", 2, 500, 2500, 2, {},
       "no \"xptoearn\""},
      {R"(<leveldata numStop="2" maxrewards="5OO" xptoearn="1" themeNum="1" stationtime="10_20"/>)", 2, 1000, 2500,
       2, {}, "\"maxrewards\" is not a number"},
      {R"(<leveldata numStop="3" maxrewards="500" xptoearn="600" themeNum="5" stationtime="10_20"/>)", 3, 500, 600, 5,
       {10, 20}, "2 times for 3 stops"},
      {R"(<leveldata numStop="3" maxrewards="500" xptoearn="600" themeNum="5" stationtime="10__30"/>)", 3, 500, 600,
       5, {10}, "station time 2 is not a number"},
      {R"(<leveldata numStop="1" maxrewards="500" xptoearn="600" themeNum="5"/>)", 1, 500, 600, 5, {},
       "no \"stationtime\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    AllLevelsData::ResetStatics();
    MakeLoader()->loadXmlText(std::string("<tsleveldata totallevels=\"2\">") +
                              R"(<leveldata numStop="3" maxrewards="1000" xptoearn="2500" themeNum="2" stationtime="1_2_3"/>)" +
                              c.level + "</tsleveldata>");
    ASSERT_TRUE(AllLevelsData::GetMyLeveldata(1));
    // Capturing starts after the good query, so the message found must come from the failing one.
    LogCapture log;
    EXPECT_FALSE(AllLevelsData::GetMyLeveldata(2));
    EXPECT_TRUE(log.Has(Log::Level::Error, c.message));
    EXPECT_EQ(AllLevelsData::LevelStops, c.stops);
    EXPECT_EQ(AllLevelsData::MaxRewards, c.rewards);
    EXPECT_EQ(AllLevelsData::MaxXp, c.xp);
    EXPECT_EQ(AllLevelsData::themeNum, c.theme);
    EXPECT_EQ(AllLevelsData::StopTimes, c.times);
  }
}

// The resource is read on the component's first frame, not when it is created.
TEST_F(AllLevelsDataTest, TheResourceIsLoadedOnTheFirstFrame) {
  state_test::TempDir content;
  content.Write("LevelData.xml", kCatalogue);
  // The variable points the loader at the temporary folder, so it must be set before the frame
  // that reads the resource.
  state_test::ScopedEnv env("FERROVALE_CONTENT", content.path().string());
  MakeLoader();
  EXPECT_FALSE(AllLevelsData::GameIsReadyToplay);
  Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_TRUE(AllLevelsData::GameIsReadyToplay);
  EXPECT_EQ(AllLevelsData::TrainTotalLevels, 3);
}

TEST_F(AllLevelsDataTest, AMissingResourceIsLoggedAndLeavesTheCatalogueNotReady) {
  // The folder stays empty, so the resource cannot be found in it.
  state_test::TempDir content;
  state_test::ScopedEnv env("FERROVALE_CONTENT", content.path().string());
  LogCapture log;
  MakeLoader()->loadXmlData();
  EXPECT_FALSE(AllLevelsData::GameIsReadyToplay);
  EXPECT_TRUE(log.Has(Log::Level::Error, "is missing"));
  EXPECT_FALSE(AllLevelsData::GetMyLeveldata(1));
}

// --- The shipped catalogue -----------------------------------------------------------------------

// The theme scene each level is played in; themeNum numbers the scenes in this order from 1.
int ThemeOfLevel(int level) {
  // Each level from 1 to 50 stands in exactly one row. The result is the row's position counted
  // from 1: level 9 is in the fourth row and gives 4.
  const std::vector<std::vector<int>> scenes = {
      {2, 7, 13, 18, 22, 27, 32, 37, 42, 47},       // 1 "DesertTheme2"
      {1, 3, 6, 10, 14, 17, 23, 30, 33, 44, 45},    // 2 "GreenIland_theme"
      {4, 8, 12, 19, 24, 28, 34, 38, 43, 48},       // 3 "snowTheme"
      {5, 9, 15, 20, 25, 29, 35, 40, 50},           // 4 "City theme"
      {11, 16, 21, 26, 31, 36, 39, 41, 46, 49},     // 5 "Daytheme"
  };
  for (std::size_t s = 0; s < scenes.size(); ++s)
    if (std::find(scenes[s].begin(), scenes[s].end(), level) != scenes[s].end()) return static_cast<int>(s) + 1;
  // 0 is no scene number, so a level absent from the table cannot match a theme from 1 to 5.
  return 0;
}

TEST_F(AllLevelsDataTest, TheShippedCatalogueDescribesFiftyPlayableLevels) {
  LogCapture log;
  // No temporary content folder is set up here, so this reads the catalogue from the game's own
  // content.
  MakeLoader()->loadXmlData();
  ASSERT_TRUE(AllLevelsData::GameIsReadyToplay);
  EXPECT_EQ(AllLevelsData::TrainTotalLevels, 50);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);

  // Starting from 0 also makes level 1 prove that its rewards and XP are positive.
  int previousRewards = 0, previousXp = 0;
  for (int level = 1; level <= 50; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(AllLevelsData::GetMyLeveldata(level));
    EXPECT_GE(AllLevelsData::LevelStops, 2);
    EXPECT_LE(AllLevelsData::LevelStops, 5);
    EXPECT_EQ(AllLevelsData::themeNum, ThemeOfLevel(level));
    for (std::int32_t leg : AllLevelsData::StopTimes) {
      EXPECT_GE(leg, 60);
      EXPECT_LE(leg, 300);
    }
    // Rewards and XP grow with the level.
    EXPECT_GT(AllLevelsData::MaxRewards, previousRewards);
    EXPECT_GT(AllLevelsData::MaxXp, previousXp);
    previousRewards = AllLevelsData::MaxRewards;
    previousXp = AllLevelsData::MaxXp;
    // Three stars must be within reach of a driver who earns the +5 per second tick for a bit
    // over half the time allowed, without counting the horn bonuses.
    EXPECT_LE(AllLevelsData::MaxXp, 5 * AllLevelsData::TotalMyLevelTime * 55 / 100);
  }
}

}  // namespace
