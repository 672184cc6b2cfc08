// The preference store's cost as the game pays it: durable single-key writes (each one a
// committed transaction), cached reads, and opening a store of a thousand keys at start-up.
// The store lives in the temp folder (TMPDIR), so the write figure is that disk's fsync cost.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace {

constexpr int kKeys = 1000;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrovale-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File() const { return path_.empty() ? std::string() : (path_ / "prefs.sqlite").string(); }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(fmt::format("StarsGainedInEachLevel{}", i));
  return keys;
}

void BM_SetInt1000(benchmark::State& state) {
  BenchDir dir;
  PrefsStore store(dir.File());
  if (store.IsInMemory()) state.SkipWithError("no store file in the temp folder");
  const auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) benchmark::DoNotOptimize(store.SetInt(keys[i], round + i));
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SetInt1000)->Unit(benchmark::kMillisecond);

void BM_GetInt1000(benchmark::State& state) {
  BenchDir dir;
  PrefsStore store(dir.File());
  const auto keys = Keys();
  for (int i = 0; i < kKeys; ++i) store.SetInt(keys[i], i);
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < kKeys; ++i) sum += store.GetInt(keys[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_GetInt1000)->Unit(benchmark::kMicrosecond);

void BM_OpenStoreOf1000Keys(benchmark::State& state) {
  BenchDir dir;
  const auto keys = Keys();
  {
    PrefsStore store(dir.File());
    for (int i = 0; i < kKeys; ++i) store.SetInt(keys[i], i);
  }
  for (auto _ : state) {
    PrefsStore store(dir.File());
    benchmark::DoNotOptimize(store.KeyCount());
  }
}
BENCHMARK(BM_OpenStoreOf1000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
