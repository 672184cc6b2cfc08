// The game's start: the headless executable from process start to its first finished frame (a
// whole process per iteration, so loading the program and its libraries counts too; counter
// "launch_ms" is the figure the game reports itself), and the theme scene's load on its own: the
// first read (parse and check) and a whole load from files not yet read (parse, check and build).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneFiles.h"

extern char** environ;

namespace {

const std::string kThemeScene = "GreenIland_theme";

std::filesystem::path TempFile(const char* what) {
  return std::filesystem::temp_directory_path() / ("ferrovale-bench-launch-" + std::to_string(::getpid()) + what);
}

// Runs the executable with `args` (stdout to `out`), waits, and returns its exit status.
int RunProcess(const std::vector<std::string>& args, const std::filesystem::path& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The last line of a file, parsed.
nlohmann::json LastLine(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return {};
  std::string text, line;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, f)) text += buf;
  std::fclose(f);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const auto nl = text.rfind('\n');
  return nlohmann::json::parse(nl == std::string::npos ? text : text.substr(nl + 1), nullptr, false);
}

// The executable timed: this build's, or the one named by FERROVALE_BENCH_EXE (an older build,
// to measure before and after side by side; it may not know --launch-time yet).
const char* OtherExecutable() {
  const char* other = std::getenv("FERROVALE_BENCH_EXE");
  return other && *other ? other : nullptr;
}

// The level run is the real start of play: the level and its train are set up before frame one.
void BM_HeadlessLaunch(benchmark::State& state, bool levelRun) {
  const auto prefs = TempFile(".sqlite");
  const auto out = TempFile(".out");
  double reported = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(prefs);
    std::vector<std::string> args = {OtherExecutable() ? OtherExecutable() : FERROVALE_EXE, "--headless", "--scene",
                                     kThemeScene, "--frames", "1", "--prefs", prefs.string()};
    if (!OtherExecutable()) args.push_back("--launch-time");
    if (levelRun) args.insert(args.end(), {"--level", "3", "--train", "1", "--autopilot"});
    state.ResumeTiming();
    const int status = RunProcess(args, out);
    state.PauseTiming();
    const nlohmann::json summary = LastLine(out);
    // One frame of a level is a level not finished: status 1 is expected there.
    if (status < 0 || status > 1 || !summary.is_object()) {
      state.SkipWithError("the game did not start");
      break;
    }
    reported += summary.value("launch_ms", 0.0);
    state.ResumeTiming();
  }
  std::filesystem::remove(prefs);
  std::filesystem::remove(out);
  if (state.iterations() > 0 && reported > 0.0) state.counters["launch_ms"] = reported / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_HeadlessLaunch, scene, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_HeadlessLaunch, level, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ThemeSceneFirstRead(benchmark::State& state) {
  Log::SetMinimumLevel(Log::Level::Error);
  SceneFiles::Install();
  for (auto _ : state) {
    SceneFiles::ClearCache();
    std::string error;
    if (!SceneFiles::Check(kThemeScene, error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    Engine::Get().Frame(0.0f);  // frees the check's stand-ins
    state.ResumeTiming();
  }
  Engine::Get().Reset();
  SceneManager::Reset();
}
BENCHMARK(BM_ThemeSceneFirstRead)->Unit(benchmark::kMillisecond);

void BM_ThemeSceneLoad(benchmark::State& state) {
  Log::SetMinimumLevel(Log::Level::Error);
  SceneFiles::Install();
  for (auto _ : state) {
    SceneFiles::ClearCache();
    if (!SceneManager::LoadSceneNow(kThemeScene)) state.SkipWithError(SceneManager::LastError().c_str());
  }
  Engine::Get().Reset();
  SceneManager::Reset();
}
BENCHMARK(BM_ThemeSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
