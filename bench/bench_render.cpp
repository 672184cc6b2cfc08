// Frames per second of the railway fixture scene grown to 2,000 objects with the full
// twelve-language interface page on top, at 1280 x 720 in an offscreen GL ES context (Mesa's
// software rasterizer here; a phone's GPU is far faster), with the window's default settings.
// Each iteration is one whole frame: engine update, culling, drawing, interface, buffer swap.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "CanvasFixture.h"
#include "SceneFixture.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/DesktopApp.h"

namespace {

constexpr int kObjects = 2000;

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

BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame2000ObjectsStaticBatched)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Frame2000ObjectsStaticBatchedMsaa4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
