// The runner's level-run flags end to end: the chosen level and train reach the game state before
// the scene loads, a scene that cannot play the level is bad content (status 2), and --trace
// writes one line per frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "state/GlobalVariables.h"

namespace {

class LevelRunFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ferrovale-levelrun-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    options_.headless = true;
    options_.prefsPath = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    GlobalVariables::iCurrentLevel = 1;
    GlobalVariables::i_CurrentTrainSelected = 0;
    std::filesystem::remove_all(dir_);
  }
  int Run(std::string* out = nullptr) {
    std::ostringstream text;
    const int status = RunHeadless(options_, text);
    if (out) *out = text.str();
    return status;
  }
  std::vector<nlohmann::json> TraceLines(const std::filesystem::path& path) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::filesystem::path dir_;
  RunOptions options_;
};

TEST_F(LevelRunFlagsTest, ContentThatCannotPlayTheLevelEndsWithStatusTwo) {
  struct Case {
    const char* scene;
    int level;
    bool autopilot;
    const char* says;
  } cases[] = {
      {"EngineFixture", 7, false, "is not a driving scene"},
      {"EngineFixture", 3, true, "is not a driving scene"},
      {"GreenIland_theme", 7, true, "\"GreenIland_theme\" has no level 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    options_.scene = c.scene;
    options_.level = c.level;
    options_.train = 2;
    options_.autopilot = c.autopilot;
    std::string out;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(&out), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(out, "") << "no summary for bad content";
    // Chosen before the scene loaded, as level selection does.
    EXPECT_EQ(GlobalVariables::iCurrentLevel, c.level);
    EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 1);
    Engine::Get().Reset();
    SceneManager::Reset();
  }
}

TEST_F(LevelRunFlagsTest, TraceWritesOneLinePerFrame) {
  const auto trace = dir_ / "trace.jsonl";
  options_.scene = "EngineFixture";
  options_.frames = 5;
  options_.traceFile = trace.string();
  std::string out;
  ASSERT_EQ(Run(&out), 0);
  const auto lines = TraceLines(trace);
  ASSERT_EQ(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["frame"], i + 1);
    EXPECT_NEAR(lines[i]["t"].get<double>(), (i + 1) / 60.0, 1e-3);
    EXPECT_TRUE(lines[i]["speed"].is_null()) << "no train in this scene";
  }
  // Not a level run: the ordinary summary.
  EXPECT_FALSE(nlohmann::json::parse(out).contains("result"));

  options_.traceFile = (dir_ / "no-such-folder" / "trace.jsonl").string();
  EXPECT_EQ(Run(), 2);
}

// A trace that cannot be written ends the run as bad, however far it got: here a device that
// takes the file but refuses every byte of it.
TEST_F(LevelRunFlagsTest, ATraceThatCannotBeWrittenEndsTheRunWithStatusTwo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  options_.scene = "EngineFixture";
  options_.frames = 5;
  options_.traceFile = "/dev/full";
  std::string out;
  EXPECT_EQ(Run(&out), 2);
  EXPECT_EQ(out, "") << "no summary for a failed run";
}

}  // namespace
