// The headless autopilot playing each authored level to its end, in game seconds per wall second
// (counter "game_s_per_wall_s"), with the lightest and the heaviest train. One run per level: a
// run is a whole level, many seconds of game.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/runner/HeadlessRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace {

// Plays a whole level per iteration through RunHeadless, which writes its report into a string
// stream instead of to a console. The report is parsed as JSON, and its game and wall seconds are
// summed to give the speed counter. Engine and SceneManager are global, so both are reset after a
// successful run, before another one starts. The preferences file carries the process id, which
// keeps simultaneous benchmark processes apart, and it is removed at the end.
void BM_AutopilotLevel(benchmark::State& state, const std::string& scene, int level, int train) {
  const auto prefs =
      std::filesystem::temp_directory_path() / ("ferrovale-bench-autopilot-" + std::to_string(::getpid()) + ".sqlite");
  double game = 0.0, wall = 0.0;
  for (auto _ : state) {
    RunOptions options;
    options.headless = true;
    options.scene = scene;
    options.level = level;
    options.train = train;
    options.autopilot = true;
    options.prefsPath = prefs.string();
    std::ostringstream out;
    const int status = RunHeadless(options, out);
    // With exceptions turned off, output that is not valid JSON gives a discarded value, which the
    // next test treats like a failed run.
    const auto summary = nlohmann::json::parse(out.str(), nullptr, false);
    if (status != 0 || summary.is_discarded()) {
      state.SkipWithError(("the autopilot did not complete the level: " + out.str()).c_str());
      break;
    }
    game += summary["game_seconds"].get<double>();
    wall += summary["wall_seconds"].get<double>();
    Engine::Get().Reset();
    SceneManager::Reset();
  }
  std::filesystem::remove(prefs);
  // Both sums come from the game's own report, not the benchmark timer: 120 game seconds in 4 wall
  // seconds would give 30. After a failed first run wall is still 0, so the counter is left out.
  if (wall > 0.0) state.counters["game_s_per_wall_s"] = game / wall;
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
}


BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_3_train1, std::string("GreenIland_theme"), 3, 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_6_train1, std::string("GreenIland_theme"), 6, 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_10_train1, std::string("GreenIland_theme"), 10, 1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_3_train20, std::string("GreenIland_theme"), 3, 20)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_6_train20, std::string("GreenIland_theme"), 6, 20)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_AutopilotLevel, GreenIland_theme_10_train20, std::string("GreenIland_theme"), 10, 20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
