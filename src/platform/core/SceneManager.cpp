/*
 * Keeps one process-wide record of the scene list, the active scene and at most one requested
 * load. Requests only fill that record; ProcessPending, reached through an engine hook, later
 * carries the load out by way of LoadSceneNow. Asynchronous loads take an extra step there, which
 * checks the scene a call before it may be built. Failures pass through one helper that stores and
 * logs the message.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

struct State {
  SceneManager::Loader loader;
  SceneManager::Checker checker;
  std::vector<std::string> buildList;
  std::string active;
  std::string lastError;
  std::string pending;
  bool hasPending = false;
  std::shared_ptr<AsyncOperation> op;  // the pending load's operation (async loads only)
  bool checked = false;                // the async load has been read and checked
};

// The first call also installs the engine hook, so pending loads are processed only once something
// here has touched the state.
State& S() {
  static State s;
  static const bool hooked = [] {
    Engine::Get().SetSceneLoadHook([] { SceneManager::ProcessPending(); });
    return true;
  }();
  (void)hooked;
  return s;
}

bool Known(const std::string& name) {
  const auto& list = S().buildList;
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool Refuse(const std::string& message) {
  S().lastError = message;
  Log::Error("{}", message);
  return false;
}

// A later accepted request replaces an earlier one, while a refused one leaves it in place. A null
// op marks a synchronous load.
bool Request(const std::string& name, std::shared_ptr<AsyncOperation> op) {
  State& s = S();
  if (!Known(name)) return Refuse("cannot load scene \"" + name + "\": it is not in the scene list");
  if (s.op && s.op != op) s.op->failed = true;  // superseded
  s.pending = name;
  s.hasPending = true;
  s.op = std::move(op);
  s.checked = false;
  return true;
}

std::string NameAt(int index) {
  const auto& list = S().buildList;
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

}  // namespace

void SceneManager::SetLoader(Loader loader, Checker checker) {
  S().loader = std::move(loader);
  S().checker = std::move(checker);
}

void SceneManager::SetBuildList(std::vector<std::string> names) { S().buildList = std::move(names); }
const std::vector<std::string>& SceneManager::BuildList() { return S().buildList; }

int SceneManager::BuildIndexOf(const std::string& name) {
  const auto& list = S().buildList;
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool SceneManager::LoadScene(const std::string& name) { return Request(name, nullptr); }

bool SceneManager::LoadScene(int buildIndex) {
  const std::string name = NameAt(buildIndex);
  if (name.empty()) return Refuse("cannot load scene at build position " + std::to_string(buildIndex));
  return Request(name, nullptr);
}

// An unknown name still yields an operation, already done and failed, so code waiting on isDone
// ends at once.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!Request(name, op)) {
    op->failed = true;
    op->isDone = true;
  }
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const std::string name = NameAt(buildIndex);
  if (name.empty()) {
    Refuse("cannot load scene at build position " + std::to_string(buildIndex));
    auto op = std::make_shared<AsyncOperation>();
    op->failed = op->isDone = true;
    return op;
  }
  return LoadSceneAsync(name);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
  State& s = S();
  // Asked again although Request did so: the list may have changed since, and this can be called
  // directly.
  if (!Known(name)) return Refuse("cannot load scene \"" + name + "\": it is not in the scene list");
  if (!s.loader) return Refuse("cannot load scene \"" + name + "\": no scene loader is installed");
  std::string error;
  // A scene that cannot be loaded must not take the current one down with it.
  if (s.checker && !s.checker(name, error)) return Refuse("scene \"" + name + "\": " + error);
  Engine& e = Engine::Get();
  e.NotifySceneUnloading();
  e.DestroySceneObjects();
  e.BeginBatch();
  // Set before the loader runs, so code run by the build that asks for the active scene gets the
  // new name.
  s.active = name;
  const bool ok = s.loader(name, error);
  e.EndBatch();
  // The old scene is gone by now, so a loader failure is reported, but the loaded notice still
  // goes out.
  if (!ok) {
    Refuse("scene \"" + name + "\": " + error);
  }
  e.NotifySceneLoaded();
  return ok;
}

void SceneManager::ProcessPending() {
  State& s = S();
  if (!s.hasPending) return;
  if (s.op && !s.checked) {
    // First step of an asynchronous load: read and check it, show 0.9.
    std::string error;
    if (s.checker && !s.checker(s.pending, error)) {
      s.hasPending = false;
      s.op->failed = s.op->isDone = true;
      s.op.reset();
      Refuse("scene \"" + s.pending + "\": " + error);
      return;
    }
    s.checked = true;
    s.op->progress = 0.9f;
    return;
  }
  // hasPending stays set, so later calls try again until activation is allowed.
  if (s.op && !s.op->allowSceneActivation) return;
  // The request leaves the state before loading, because code run by the load may request another
  // scene; clearing afterwards would drop that request.
  const std::string name = s.pending;
  auto op = std::move(s.op);
  s.hasPending = false;
  s.op.reset();
  const bool ok = LoadSceneNow(name);
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
    op->failed = !ok;
  }
}

const std::string& SceneManager::ActiveSceneName() { return S().active; }
int SceneManager::ActiveSceneBuildIndex() { return BuildIndexOf(S().active); }
const std::string& SceneManager::LastError() { return S().lastError; }
bool SceneManager::HasPendingLoad() { return S().hasPending; }

// The loader, checker and scene list are kept.
void SceneManager::Reset() {
  State& s = S();
  s.active.clear();
  s.lastError.clear();
  s.pending.clear();
  s.hasPending = false;
  s.op.reset();
  s.checked = false;
}
