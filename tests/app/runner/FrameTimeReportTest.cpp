#include "app/runner/FrameTimeReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/runner/WindowRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERRO_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FERRO_LEAK_CHECKED 1
#endif
#ifdef FERRO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Mesa's software GL driver keeps what it allocates while the window is open until the process
// ends, and the leak checker cannot always tell whose library that was. What the window run
// allocates is left out of the leak check; the address checks still watch it.
struct DriverAllocations {
#ifdef FERRO_LEAK_CHECKED
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  DriverAllocations() {}
  ~DriverAllocations() {}
#endif
};

TEST(FrameTimeReport, LeavesOutTheFirstSecondAndAveragesOverTime) {
  FrameTimeReport r;
  r.Add(0.5, 0.5);   // loading: not counted
  r.Add(0.99, 0.49);
  // 9 frames of 10 ms and one of 60 ms after the first second: 10 frames in 0.15 s.
  double t = 1.0;
  for (int i = 0; i < 9; ++i) r.Add(t += 0.01, 0.01);
  r.Add(t += 0.06, 0.06);
  EXPECT_EQ(r.frames(), 10);
  EXPECT_NEAR(r.MeanFps(), 10.0 / 0.15, 1e-9);  // not the mean of the rates (which would be ~91.7)
  // Fewer than 100 frames: the slowest single frame.
  EXPECT_NEAR(r.OnePercentLowFps(), 1.0 / 0.06, 1e-9);
}

TEST(FrameTimeReport, OnePercentLowIsTheSlowestHundredth) {
  FrameTimeReport r;
  // 300 frames: 297 of 5 ms, then 20, 30 and 40 ms; the slowest 3 average 30 ms.
  for (int i = 0; i < 297; ++i) r.Add(2.0, 0.005);
  for (double slow : {0.02, 0.04, 0.03}) r.Add(2.0, slow);
  EXPECT_EQ(r.frames(), 300);
  EXPECT_NEAR(r.OnePercentLowFps(), 1.0 / 0.03, 1e-9);
  EXPECT_LT(r.OnePercentLowFps(), r.MeanFps());
}

TEST(FrameTimeReport, NoFramesGiveZeroesInTheSameLine) {
  const FrameTimeReport r;
  EXPECT_EQ(r.MeanFps(), 0.0);
  EXPECT_EQ(r.OnePercentLowFps(), 0.0);
  EXPECT_EQ(r.SummaryLine(12.34), R"({"fps_frames":0,"fps_mean":0.0,"fps_1pct_low":0.0,"peak_rss_mb":12.3})");
  EXPECT_EQ(FrameTimeReport().SummaryLine(224.2), R"({"fps_frames":0,"fps_mean":0.0,"fps_1pct_low":0.0,"peak_rss_mb":224.2})");
}

// The real window (offscreen) with --fps: the frame-rate line is the last line printed.
TEST(FrameTimeReport, FpsFlagPrintsTheFrameRateAsTheLastLine) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto prefs = std::filesystem::temp_directory_path() / ("ferrovale-fps-" + std::to_string(::getpid()) + ".sqlite");
  RunOptions o;
  o.scene = "EngineFixture";
  o.frames = 2500;  // the fixture scene draws in about a millisecond: well past the first second
  o.fps = true;
  o.prefsPath = prefs.string();
  std::ostringstream out;
  std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
  int status = 0;
  {
    DriverAllocations driver;
    status = RunWindow(o);
  }
  std::cout.rdbuf(saved);
  Engine::Get().Reset();
  SceneManager::Reset();
  std::filesystem::remove(prefs);
  if (status == 2 && out.str().empty()) GTEST_SKIP() << "no offscreen GL context here";
  ASSERT_EQ(status, 0);

  std::string text = out.str();
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');
  text.pop_back();
  const std::string last = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  const auto j = nlohmann::json::parse(last);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.size(), 4u);
  ASSERT_TRUE(j["fps_frames"].is_number_integer());
  for (const char* key : {"fps_mean", "fps_1pct_low", "peak_rss_mb"}) EXPECT_TRUE(j[key].is_number()) << key;
  const int frames = j["fps_frames"].get<int>();
  EXPECT_LT(frames, 2500);  // the first second's frames are left out
  EXPECT_GT(frames, 0);
  EXPECT_GT(j["fps_mean"].get<double>(), 0.0);
  EXPECT_LE(j["fps_1pct_low"].get<double>(), j["fps_mean"].get<double>() + 0.01);
  EXPECT_GT(j["peak_rss_mb"].get<double>(), 1.0);
}

}  // namespace

// A window run whose screenshot cannot be written ends with status 2, never as a success.
TEST(WindowRun, AScreenshotThatCannotBeWrittenEndsWithStatusTwo) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto dir = std::filesystem::temp_directory_path() / ("ferrovale-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  RunOptions o;
  o.scene = "EngineFixture";
  o.frames = 3;
  o.screenshot = (dir / "no-such-folder" / "shot.png").string();
  o.prefsPath = (dir / "prefs.sqlite").string();
  int status = 0;
  {
    DriverAllocations driver;
    status = RunWindow(o);
  }
  Engine::Get().Reset();
  SceneManager::Reset();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(status, 2);
}
