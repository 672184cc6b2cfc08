// Scene files of the size the game's levels reach (thousands of objects): the first read (parse and
// check) and a load of a scene already read (expand and build, the old scene destroyed).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneFiles.h"

namespace {

// Generates a scene on disk, installs its folder as the content source and times two ways of
// bringing it in: checking it with the cache emptied each time, and loading it again once it has
// been read. The component here gives the reader numbers, a vector and an object reference to fill
// in. Each benchmark writes its own content first, and at the end resets the engine and deletes
// the folder.
class BenchSleeper : public Component {
 public:
  float m_fSpeed = 0;
  int m_iIndex = 0;
  glm::vec3 m_vOffset{0};
  GameObject* m_Next = nullptr;
};

}  // namespace

// These strings are the type name and keys that MakeContent writes into the JSON, so a rename must
// be made in both places.
FERRO_COMPONENT(BenchSleeper) {
  type.Field("m_fSpeed", &BenchSleeper::m_fSpeed)
      .Field("m_iIndex", &BenchSleeper::m_iIndex)
      .Field("m_vOffset", &BenchSleeper::m_vOffset)
      .Field("m_Next", &BenchSleeper::m_Next);
}

namespace {

// A content folder with scene "Track<n>": n/10 sections of one root and nine sleepers, each
// sleeper carrying values and a reference to the next one.
std::filesystem::path MakeContent(int objects) {
  const auto dir = std::filesystem::temp_directory_path() / ("ferrovale-bench-scene-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "scenes");
  nlohmann::json roots = nlohmann::json::array();
  // Each section is one root plus nine children, so 1000 objects make 100 sections. The division
  // drops a remainder: 1005 would still build 1000 objects while the benchmarks count 1005 items,
  // so keep the arguments multiples of ten.
  for (int s = 0; s < objects / 10; ++s) {
    nlohmann::json children = nlohmann::json::array();
    const std::string section = "Section" + std::to_string(s);
    for (int i = 0; i < 9; ++i) {
      // The references form a ring within a section: sleeper 0 points to sleeper 1, which comes
      // later in the file, and sleeper 8 wraps round to sleeper 0 because (8 + 1) % 9 is 0.
      children.push_back({{"name", "Sleeper" + std::to_string(i)},
                          {"position", {0, 0, i * 0.6}},
                          {"components",
                           {{{"type", "BenchSleeper"},
                             {"m_fSpeed", 1.5},
                             {"m_iIndex", i},
                             {"m_vOffset", {0, 0.1, 0}},
                             {"m_Next", "@" + section + "/Sleeper" + std::to_string((i + 1) % 9)}}}}});
    }
    roots.push_back({{"name", section}, {"position", {0, 0, s * 6}}, {"children", children}});
  }
  const std::string name = "Track" + std::to_string(objects);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything reads it.
  std::ofstream(dir / "scenes" / (name + ".json")) << nlohmann::json{{"objects", roots}}.dump(1);
  std::ofstream(dir / "scenes" / "SceneList.json") << nlohmann::json::array({name}).dump();
  return dir;
}

void BM_SceneFirstRead(benchmark::State& state) {
  Log::SetMinimumLevel(Log::Level::Warning);
  const auto dir = MakeContent(static_cast<int>(state.range(0)));
  SceneFiles::Install(dir);
  // The list holds just the one name MakeContent wrote, such as Track1000.
  const std::string name = SceneManager::BuildList().front();
  for (auto _ : state) {
    // Emptying the cache inside the loop makes every iteration a first read; otherwise later ones
    // could reuse the earlier result.
    SceneFiles::ClearCache();
    std::string error;
    if (!SceneFiles::Check(name, error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    Engine::Get().Frame(0.0f);  // frees the check's stand-ins
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Get().Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneFirstRead)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SceneLoadAgain(benchmark::State& state) {
  Log::SetMinimumLevel(Log::Level::Warning);
  const auto dir = MakeContent(static_cast<int>(state.range(0)));
  SceneFiles::Install(dir);
  const std::string name = SceneManager::BuildList().front();
  // This untimed load does the reading, so the loop measures only repeat loads, each replacing the
  // scene before it.
  SceneManager::LoadSceneNow(name);
  for (auto _ : state) {
    if (!SceneManager::LoadSceneNow(name)) state.SkipWithError(SceneManager::LastError().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Get().Reset();
  SceneManager::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SceneLoadAgain)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
