// Frames per second of the railway fixture scene grown to 2,000 objects with the full
// twelve-language interface page on top, at 1280 x 720 in an offscreen GL ES context (Mesa's
// software rasterizer here; a phone's GPU is far faster), with the window's default settings.
// Each iteration is one whole frame: engine update, culling, drawing, interface, buffer swap, and
// the wait until the frame has really been drawn (the offscreen window finishes every frame).
//
// BM_DrivingFrame is the game as played: the real theme scene and level with the autopilot
// driving and the chase camera following the train, a few seconds into the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "CanvasFixture.h"
#include "SceneFixture.h"
#include "app/autopilot/LevelRun.h"
#include "app/runner/HeadlessRunner.h"
#include "platform/audio/Audio.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/DesktopApp.h"

namespace {

constexpr int kObjects = 2000;

// CPU time of the whole process, the rasterizer's threads included: on a machine shared with
// other work the wall time of a software-rasterized frame swings with the load, its CPU cost
// much less.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BuildScene(bool batched) {
  Engine::Get().Reset();
  RenderSettings::Reset();
  const int base = fixture::BuildRailwayScene().objects;
  Engine::Get().Reset();
  RenderSettings::Reset();
  const int extraTrees = (kObjects - base + 2) / 3;  // three objects per tree
  fixture::BuildRailwayScene(extraTrees, batched);
  fixture::BuildLanguageCanvas();
}

void RenderFrames(benchmark::State& state, bool batched, int multisamples = -1) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  DesktopOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.window.vsync = false;
  o.window.multisamples = multisamples;
  DesktopApp app;
  std::string error;
  if (!app.Open(o, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildScene(batched);
  for (int i = 0; i < 5; ++i) app.Step(1.0f / 60.0f);  // uploads and text happen in the first frames
  for (auto _ : state) app.Step(1.0f / 60.0f);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = app.renderer().stats().drawCalls;
  state.counters["triangles"] = app.renderer().stats().triangles;
  Engine::Get().Reset();
}

void BM_Frame2000Objects(benchmark::State& state) { RenderFrames(state, false); }
void BM_Frame2000ObjectsStaticBatched(benchmark::State& state) { RenderFrames(state, true); }
// With 4x edge smoothing forced on: what a software rasterizer pays for it (a graphics card
// gets it by default; the software rasterizer does not).
void BM_Frame2000ObjectsStaticBatchedMsaa4(benchmark::State& state) { RenderFrames(state, true, 4); }

void BM_DrivingFrame(benchmark::State& state, int level, float renderScale) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  DesktopOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.window.vsync = false;
  DesktopApp app;
  std::string error;
  if (!app.Open(o, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Audio::UseRecorder();
  const auto prefs =
      std::filesystem::temp_directory_path() / ("ferrovale-bench-render-" + std::to_string(::getpid()) + ".sqlite");
  RunOptions run;
  run.scene = "GreenIland_theme";
  run.level = level;
  run.train = 1;
  run.autopilot = true;
  run.prefsPath = prefs.string();
  autopilot::LevelSession session;
  if (std::string problem = PrepareRun(run, &session); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  RenderSettings::renderScale = renderScale;
  // Past the start: the train is under way and the chase camera behind it.
  for (int i = 0; i < 300; ++i) app.Step(kHeadlessFrameStep);
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) {
    app.Step(kHeadlessFrameStep);
    if (session.finished()) {
      state.SkipWithError("the level ended during the measurement");
      break;
    }
  }
  state.counters["cpu_ms_all_threads"] = (ProcessCpuSeconds() - cpuStart) * 1000.0 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = app.renderer().stats().drawCalls;
  state.counters["triangles"] = app.renderer().stats().triangles;
  Engine::Get().Reset();
  SceneManager::Reset();
  std::filesystem::remove(prefs);
}

BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame2000ObjectsStaticBatched)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame2000ObjectsStaticBatchedMsaa4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

BENCHMARK_CAPTURE(BM_DrivingFrame, GreenIland_theme_10, 10, 1.0f)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(BM_DrivingFrame, GreenIland_theme_10_scale_half, 10, 0.5f)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
