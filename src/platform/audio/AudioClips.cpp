#include "platform/audio/AudioClips.h"

#include <future>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace AudioClips {
namespace {

struct Entry {
  Maker make;
  AudioClipPtr made;
};

// Built on first use: registrations run from static initialisers of any library, in any order.
// Names are added while nothing else looks them up (as the program starts); the made clips are
// guarded by the mutex.
struct Table {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
  std::vector<std::string_view> names;
};

Table& TheTable() {
  static Table table;
  return table;
}

const Entry* Find(std::string_view name) {
  const Table& t = TheTable();
  auto it = t.entries.find(name);
  return it == t.entries.end() ? nullptr : &it->second;
}

}  // namespace

void Register(std::string name, Maker make) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto [it, added] = t.entries.try_emplace(std::move(name));
  if (!added) Log::Warning("AudioClips: sound \"{}\" registered twice; the later one is used", it->first);
  it->second = Entry{std::move(make), nullptr};
  t.names.clear();
  for (const auto& [n, e] : t.entries) t.names.push_back(n);
}

AudioClipPtr Synthesize(std::string_view name) {
  const Entry* e = Find(name);
  return e ? e->make() : nullptr;
}

AudioClipPtr Get(std::string_view name) {
  Table& t = TheTable();
  auto it = t.entries.find(name);
  if (it == t.entries.end()) {
    Log::Warning("AudioClips: no sound named \"{}\"", name);
    return nullptr;
  }
  std::lock_guard lock(t.mutex);
  AudioClipPtr& slot = it->second.made;
  if (!slot) slot = it->second.make();
  return slot;
}

std::span<const std::string_view> Names() { return TheTable().names; }

void GenerateAll() {
  // The clips do not depend on each other: make the missing ones side by side.
  Table& t = TheTable();
  std::vector<std::pair<Entry*, std::future<AudioClipPtr>>> jobs;
  {
    std::lock_guard lock(t.mutex);
    for (auto& [name, e] : t.entries)
      if (!e.made) jobs.emplace_back(&e, std::async(std::launch::async, e.make));
  }
  for (auto& [e, job] : jobs) {
    AudioClipPtr clip = job.get();
    std::lock_guard lock(t.mutex);
    if (!e->made) e->made = std::move(clip);
  }
}

}  // namespace AudioClips
