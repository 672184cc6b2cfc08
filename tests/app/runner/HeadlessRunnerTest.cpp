/*
 * Runs the headless game inside the test process and checks its exit status and the JSON summary
 * it writes. Each test sets fields of a shared options object, then calls a helper that runs the
 * game and parses the output. The fixture gives each run a preferences file in a scratch folder
 * and resets the engine and scene manager afterwards, since both outlive a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace {

// Set during static initialisation, before main, so it comes close to the start of the process.
const std::chrono::steady_clock::time_point kTestProgramStart = std::chrono::steady_clock::now();

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("ferrovale-runner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    options_.headless = true;
    options_.prefsPath = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    std::filesystem::remove_all(dir_);
  }
  nlohmann::json Run(int expectedStatus) {
    std::ostringstream out;
    EXPECT_EQ(RunHeadless(options_, out), expectedStatus);
    const std::string text = out.str();
    // A refused run yields a null JSON value; its output is neither parsed nor checked.
    if (expectedStatus != 0) return {};
    // The first newline must also be the last character, so a second line fails here.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly one line: " << text;
    return nlohmann::json::parse(text);
  }
  std::filesystem::path dir_;
  RunOptions options_;
};

TEST_F(HeadlessRunnerTest, RunsTheFirstSceneForTheFramesAskedAndSummarises) {
  options_.frames = 30;
  const auto summary = Run(0);
  EXPECT_EQ(summary["scene"], SceneManager::BuildList().front());
  EXPECT_EQ(summary["frames"], 30);
  // 30 frames at 60 a second make 0.5 s.
  EXPECT_NEAR(summary["game_seconds"].get<double>(), 0.5, 1e-3);
  EXPECT_TRUE(summary.contains("wall_seconds"));
  EXPECT_FALSE(summary.contains("launch_ms")) << "the default line stays as it was";
}

// The launch figure runs from the program's start (this test's start, to within the static
// initialisers between them) to the end of the first frame, not from the start of the run.
TEST_F(HeadlessRunnerTest, LaunchTimeIsAddedWhenAsked) {
  using Ms = std::chrono::duration<double, std::milli>;
  constexpr double kStartSlackMs = 25.0;
  const double runStartMs = Ms(std::chrono::steady_clock::now() - kTestProgramStart).count();
  options_.frames = 3;
  options_.launchTime = true;
  const auto summary = Run(0);
  const double runEndMs = Ms(std::chrono::steady_clock::now() - kTestProgramStart).count();
  ASSERT_TRUE(summary.contains("launch_ms"));
  const double ms = summary["launch_ms"].get<double>();
  EXPECT_GT(ms, runStartMs - kStartSlackMs);
  EXPECT_LT(ms, runEndMs + kStartSlackMs);
  EXPECT_EQ(summary["frames"], 3);
}

TEST_F(HeadlessRunnerTest, StopsAtTheGameSecondsAsked) {
  options_.seconds = 1.0;
  const auto summary = Run(0);
  EXPECT_EQ(summary["frames"], 60);
}

// A scene without a level never ends by itself: a run of more than an hour of game time is refused
// before it starts.
TEST_F(HeadlessRunnerTest, ASceneWithoutALevelRefusesARunOfMoreThanAnHour) {
  options_.frames = 1'000'000'000'000LL;
  Run(2);
  options_.frames.reset();
  // One frame over the hour: 3600 s at 60 frames a second is 216,000.
  options_.frames = 216'001;
  Run(2);
  // Cleared so that the seconds alone must cause the next refusal.
  options_.frames.reset();
  options_.seconds = 3600.5;
  Run(2);
}

TEST_F(HeadlessRunnerTest, UnknownSceneAndBadInputFileEndWithStatusTwo) {
  options_.scene = "NoSuchScene";
  Run(2);
  // Without this the unknown scene could still cause the status 2 expected of the bad key name.
  options_.scene.reset();
  const auto script = dir_ / "bad.json";
  std::ofstream(script) << "[{\"t\": 1, \"key\": \"NoSuchKey\", \"action\": \"down\"}]";
  options_.inputFile = script.string();
  Run(2);
}

}  // namespace
