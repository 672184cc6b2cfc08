// The autopilot plays levels of the green island scene from start to end, headless, through the
// runner: it completes the level with every station served, keeps within the limits, pays the
// horn, runs no red signal, takes the switches onto the line, and a second run follows the first
// frame for frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "level/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "state/GlobalVariables.h"

namespace {

class AutopilotLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ferrovale-autopilot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::i_CurrentTrainSelected = 0;
    std::filesystem::remove_all(dir_);
  }
  RunOptions Options(const std::string& trace) const {
    RunOptions o;
    o.headless = true;
    o.scene = "GreenIland_theme";
    o.level = 3;
    o.train = 1;
    o.autopilot = true;
    o.prefsPath = (dir_ / "prefs.sqlite").string();
    o.traceFile = (dir_ / trace).string();
    return o;
  }
  static std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir_;
};

// Level 6 has a signal that holds the train while another train crosses the line, and a switch
// whose window takes the swipe opposite to its arrow.
TEST_F(AutopilotLevelTest, CompletesLevel6WaitingAtItsSignalsAndTakingItsSwitches) {
  RunOptions o = Options("level6.jsonl");
  o.level = 6;
  std::ostringstream out;
  ASSERT_EQ(RunHeadless(o, out), 0) << out.str();
  const auto summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary["result"], "complete");
  ASSERT_NE(GamePlayManager::Instance.get(), nullptr);
  EXPECT_EQ(summary["stations"], GamePlayManager::Instance->_StationTrigger.size());
  EXPECT_EQ(summary["signals_passed_at_red"], 0);
  EXPECT_EQ(summary["switches_thrown"], GamePlayManager::Instance->_scrTrackChangeHandlerInOrder.size());
}

TEST_F(AutopilotLevelTest, CompletesLevel3WithinTheLimitsAndTheSameWayTwice) {
  std::ostringstream out;
  ASSERT_EQ(RunHeadless(Options("first.jsonl"), out), 0) << out.str();
  const auto summary = nlohmann::json::parse(out.str());
  EXPECT_EQ(summary["scene"], "GreenIland_theme");
  EXPECT_EQ(summary["level"], 3);
  EXPECT_EQ(summary["train"], 1);
  EXPECT_EQ(summary["result"], "complete");
  EXPECT_TRUE(summary["reason"].is_null());
  ASSERT_NE(GamePlayManager::Instance.get(), nullptr);
  EXPECT_EQ(summary["stations"], GamePlayManager::Instance->_StationTrigger.size()) << "every platform served";
  EXPECT_GE(summary["stars"].get<int>(), 1);
  EXPECT_GT(summary["coins"].get<int>(), 0);
  EXPECT_EQ(summary["signals_passed_at_red"], 0);
  // Each of level 3's switches turns onto the line to the terminus.
  EXPECT_EQ(summary["switches_thrown"], GamePlayManager::Instance->_scrTrackChangeHandlerInOrder.size());

  const std::vector<std::string> first = Lines(dir_ / "first.jsonl");
  ASSERT_EQ(first.size(), summary["frames"].get<std::size_t>());
  int overLimit = 0, horns = 0, missedHorns = 0;
  std::string lastMessage;
  for (const std::string& line : first) {
    const auto j = nlohmann::json::parse(line);
    if (j["state"] == "GamePlay" && j["speed"].get<int>() > j["limit"].get<int>()) {
      ++overLimit;
      EXPECT_LE(j["speed"].get<int>(), j["limit"].get<int>() + 1) << line;
    }
    const std::string message = j["message"].is_string() ? j["message"].get<std::string>() : "";
    if (message != lastMessage && message == "250XP") ++horns;
    if (message != lastMessage && message == "- 100XP") ++missedHorns;
    lastMessage = message;
  }
  EXPECT_LT(overLimit, 30) << "at most a few frames a unit over, as a lower limit begins";
  EXPECT_GE(horns, 1);
  EXPECT_EQ(missedHorns, 0);

  // The same arguments again: the same frames, in part -- the first minute, line for line.
  Engine::Get().Reset();
  SceneManager::Reset();
  RunOptions again = Options("second.jsonl");
  again.seconds = 60.0;
  std::ostringstream out2;
  EXPECT_EQ(RunHeadless(again, out2), 1) << "cut short: failed by time";
  const std::vector<std::string> second = Lines(dir_ / "second.jsonl");
  ASSERT_EQ(second.size(), 3600u);
  for (std::size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], first[i]) << "frame " << i + 1;
}

}  // namespace
