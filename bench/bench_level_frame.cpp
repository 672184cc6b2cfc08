// One headless frame of a level in play: the autopilot driving train 1 through a level of the
// green island, measured after the run has settled (scene loaded, train rolling, first Starts
// done). Counters: heap allocations per frame (the steady state should make none) and game
// seconds per wall second of the measured frames.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/autopilot/LevelRun.h"
#include "app/runner/HeadlessRunner.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

// Every allocation of the program goes through here, so the benchmark can count the ones a frame
// makes. Counting is cheap enough not to move the timing.
namespace {
std::atomic<long long> gAllocations{0};

// Out of line, so the compiler does not pair a `new` it sees with this `free`.
[[gnu::noinline]] void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Release(void* p) { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

// Frames run before measuring: the level intro, the train leaving the platform.
constexpr int kSettleFrames = 900;

void BM_LevelFrame(benchmark::State& state, int level) {
  const auto prefs = std::filesystem::temp_directory_path() /
                     ("ferrovale-bench-level-frame-" + std::to_string(::getpid()) + ".sqlite");
  std::filesystem::remove(prefs);
  Audio::UseRecorder();
  {
    autopilot::LevelSession session;
    RunOptions options;
    options.headless = true;
    options.scene = "GreenIland_theme";
    options.level = level;
    options.train = 1;
    options.autopilot = true;
    options.prefsPath = prefs.string();
    if (std::string error = PrepareRun(options, &session); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    Engine& engine = Engine::Get();
    for (int i = 0; i < kSettleFrames && !session.finished(); ++i) engine.Frame(kHeadlessFrameStep);
    if (session.finished()) {
      state.SkipWithError("the level ended before the measured frames");
      return;
    }
    const long long allocationsBefore = gAllocations.load();
    const double gameBefore = engine.GameTime();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame(kHeadlessFrameStep);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - allocationsBefore) / frames;
    if (wall > 0.0) state.counters["game_s_per_wall_s"] = (engine.GameTime() - gameBefore) / wall;
    state.counters["level_ended"] = session.finished() ? 1.0 : 0.0;
  }
  Engine::Get().Reset();
  SceneManager::Reset();
  std::filesystem::remove(prefs);
}

// A fixed number of frames, so every run measures the same stretch of the level.
BENCHMARK_CAPTURE(BM_LevelFrame, GreenIland_theme_3, 3)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, GreenIland_theme_6, 6)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelFrame, GreenIland_theme_10, 10)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace
