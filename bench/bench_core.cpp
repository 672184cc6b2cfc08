// Engine frames: 10,000 objects that each do a little work in Update; and a level-like scene where
// most components implement no per-frame phase and only a few do.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

struct Spinner : Component {
  float angle = 0.0f;
  void Update() override {
    angle += 90.0f * Time::deltaTime;
    transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
  }
};

void BM_FrameOf10000Updates(benchmark::State& state) {
  Engine& e = Engine::Get();
  e.Reset();
  e.BeginBatch();
  for (int i = 0; i < 10000; ++i) e.CreateObject("spinner")->AddComponent<Spinner>();
  e.EndBatch();
  e.Frame(1.0f / 60.0f);  // Start
  for (auto _ : state) e.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 10000);
  e.Reset();
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

// Scenery: colliders, renderers and markers with no per-frame work of their own.
struct Scenery : Component {
  int hits = 0;
  void OnEnable() override { ++hits; }
};

// A scene of 40,000 components of which one in `state.range(0)` updates: what a frame costs that
// should only visit the updating few.
void BM_FrameOfMostlyIdleComponents(benchmark::State& state) {
  const int every = static_cast<int>(state.range(0));
  Engine& e = Engine::Get();
  e.Reset();
  e.BeginBatch();
  for (int i = 0; i < 10000; ++i) {
    GameObject* g = e.CreateObject("scenery");
    for (int k = 0; k < 3; ++k) g->AddComponent<Scenery>();
    if (i % every == 0) {
      g->AddComponent<Spinner>();
    } else {
      g->AddComponent<Scenery>();
    }
  }
  e.EndBatch();
  e.Frame(1.0f / 60.0f);  // Start
  for (auto _ : state) e.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 40000);
  e.Reset();
}
BENCHMARK(BM_FrameOfMostlyIdleComponents)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
