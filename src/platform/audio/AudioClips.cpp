#include "platform/audio/AudioClips.h"

#include <array>
#include <future>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/synth/GameSounds.h"
#include "platform/core/Log.h"

namespace AudioClips {
namespace {

struct Maker {
  std::string_view name;
  AudioClipPtr (*make)();
};

constexpr std::array kMakers = {
    Maker{"horn", &synth::MakeHorn},
    Maker{"engine_idle", &synth::MakeEngineIdle},
    Maker{"engine_slow", &synth::MakeEngineSlow},
    Maker{"engine_fast", &synth::MakeEngineFast},
    Maker{"brake", &synth::MakeBrake},
    Maker{"click", &synth::MakeClick},
    Maker{"click2", &synth::MakeClick2},
    Maker{"crowd", &synth::MakeCrowd},
    Maker{"level_complete", &synth::MakeLevelComplete},
    Maker{"level_failed", &synth::MakeLevelFailed},
    Maker{"music_menu", &synth::MakeMenuMusic},
    Maker{"music_drive", &synth::MakeDriveMusic},
};

constexpr auto kNames = [] {
  std::array<std::string_view, kMakers.size()> names{};
  for (size_t i = 0; i < kMakers.size(); ++i) names[i] = kMakers[i].name;
  return names;
}();

const Maker* FindMaker(std::string_view name) {
  for (const Maker& m : kMakers)
    if (m.name == name) return &m;
  return nullptr;
}

struct Cache {
  std::mutex mutex;
  std::map<std::string_view, AudioClipPtr> clips;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

AudioClipPtr Synthesize(std::string_view name) {
  const Maker* maker = FindMaker(name);
  return maker ? maker->make() : nullptr;
}

AudioClipPtr Get(std::string_view name) {
  const Maker* maker = FindMaker(name);
  if (!maker) {
    Log::Warning("AudioClips: no sound named \"{}\"", name);
    return nullptr;
  }
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  AudioClipPtr& slot = cache.clips[maker->name];
  if (!slot) slot = maker->make();
  return slot;
}

std::span<const std::string_view> Names() { return kNames; }

void GenerateAll() {
  // The clips do not depend on each other: make the missing ones side by side.
  Cache& cache = TheCache();
  std::vector<std::pair<std::string_view, std::future<AudioClipPtr>>> jobs;
  {
    std::lock_guard lock(cache.mutex);
    for (const Maker& m : kMakers)
      if (!cache.clips[m.name]) jobs.emplace_back(m.name, std::async(std::launch::async, m.make));
  }
  for (auto& [name, job] : jobs) {
    AudioClipPtr clip = job.get();
    std::lock_guard lock(cache.mutex);
    if (!cache.clips[name]) cache.clips[name] = std::move(clip);
  }
}

}  // namespace AudioClips
