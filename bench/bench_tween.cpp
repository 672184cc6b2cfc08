// The tween phase with many tweens running: 10,000 tweens advanced by one frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Tint : public Component, public ColorTarget {
 public:
  Color color;
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }
};

// Ping-pong tweens never end, so every iteration advances the same number of them.
void StartMoves(int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* g = Engine::Get().CreateObject("mover");
    Tween::MoveTo(g, {.position = glm::vec3(i, 1, 2), .time = 2, .ease = Ease::easeInOutSine, .loop = Loop::pingPong});
  }
}

// The kinds the interface uses at once: slides, pulses, fades and value-driven alphas.
void StartMixed(int count, float* sink) {
  for (int i = 0; i < count; ++i) {
    GameObject* g = Engine::Get().CreateObject("element");
    switch (i % 4) {
      case 0:
        Tween::MoveTo(g, {.y = 200, .time = 1, .ease = Ease::linear, .loop = Loop::pingPong, .isLocal = true});
        break;
      case 1:
        Tween::ScaleTo(g, {.scale = glm::vec3(0.8f), .time = 0.25f, .ease = Ease::easeOutBack, .loop = Loop::pingPong});
        break;
      case 2:
        g->AddComponent<Tint>();
        Tween::FadeTo(g, {.alpha = 0, .time = 0.5f, .ease = Ease::easeInOutQuad, .loop = Loop::pingPong});
        break;
      default:
        Tween::ValueTo(g, {.from = 0, .to = 1, .time = 0.9f, .ease = Ease::spring, .loop = Loop::restart,
                           .onUpdateFn = [sink](float v) { *sink += v; }});
        break;
    }
  }
}

template <class Setup>
void AdvanceOneFrame(benchmark::State& state, Setup setup) {
  Engine::Get().Reset();
  setup(static_cast<int>(state.range(0)));
  Engine::Get().Frame(kFrame);  // every tween has started
  auto& tweens = tween_detail::TweenSystem::Get();
  for (auto _ : state) tweens.OnTweens(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Get().Reset();
}

void BM_AdvanceMoves(benchmark::State& state) { AdvanceOneFrame(state, StartMoves); }

void BM_AdvanceMixed(benchmark::State& state) {
  float sink = 0;
  AdvanceOneFrame(state, [&sink](int n) { StartMixed(n, &sink); });
  benchmark::DoNotOptimize(sink);
}

// The whole frame, so the tween phase can be seen against the engine's own work.
void BM_FrameWithMoves(benchmark::State& state) {
  Engine::Get().Reset();
  StartMoves(static_cast<int>(state.range(0)));
  Engine::Get().Frame(kFrame);
  for (auto _ : state) Engine::Get().Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Get().Reset();
}

BENCHMARK(BM_AdvanceMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithMoves)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
