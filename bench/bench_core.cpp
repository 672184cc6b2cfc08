// One engine frame with 10,000 objects, each with a component that does a little work in Update.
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

}  // namespace
