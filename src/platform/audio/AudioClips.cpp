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
  AudioClipPtr clip;  // handed out by Get; its sound is made when first needed
};

// Built on first use: registrations run from static initialisers of any library, in any order.
// Names are added while nothing else looks them up (as the program starts); the clips handed out
// are guarded by the mutex.
struct Table {
  std::mutex mutex;
  std::map<std::string, Entry, std::less<>> entries;
  std::vector<std::string_view> names;
  std::vector<std::future<void>> workers;  // StartMaking's, waited for before the clips go

  ~Table() {
    for (auto& w : workers) w.wait();
  }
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

// The entry's shared clip, made a promise of its sound on first ask. Call with the mutex held.
const AudioClipPtr& ClipOf(const std::string& name, Entry& e) {
  if (!e.clip) e.clip = std::make_shared<const AudioClip>(name, e.make);
  return e.clip;
}

// Every shared clip, so that their sounds can be made outside the lock.
std::vector<AudioClipPtr> AllClips() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<AudioClipPtr> clips;
  for (auto& [name, e] : t.entries) clips.push_back(ClipOf(name, e));
  return clips;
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
  return ClipOf(it->first, it->second);
}

std::span<const std::string_view> Names() { return TheTable().names; }

void GenerateAll() {
  // The clips do not depend on each other: make them side by side. Those already made (or being
  // made by a worker) are only waited for.
  std::vector<std::future<void>> jobs;
  for (AudioClipPtr& clip : AllClips()) jobs.push_back(std::async(std::launch::async, [clip] { clip->Prepare(); }));
  for (auto& job : jobs) job.get();
}

void StartMaking() {
  std::vector<AudioClipPtr> clips = AllClips();
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  for (AudioClipPtr& clip : clips)
    t.workers.push_back(std::async(std::launch::async, [clip = std::move(clip)] { clip->Prepare(); }));
}

}  // namespace AudioClips
