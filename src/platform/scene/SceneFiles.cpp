/*
 * Loads scenes by name for SceneManager, with the check kept apart from the build. Install reads
 * the scene list and registers Build and Check as the loader callbacks. Check expands and
 * validates a scene, then parks the finished builder in a state shared by the whole process. Build
 * runs Check first and takes that builder over, or expands the files again when it is gone.
 */
#include "platform/scene/SceneFiles.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/ContentPaths.h"
#include "platform/scene/JsonFiles.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Templates.h"

namespace {

struct State {
  std::unordered_set<std::string> sound;  // scene files that passed the check
  // The last scene checked, expanded and waiting for its build (an asynchronous load checks in one
  // frame and builds in a later one).
  std::string keptKey;
  // Holds one scene at most: a new scene that passes its check replaces it, while the key of the
  // replaced one stays in sound.
  std::unique_ptr<scene_detail::SceneBuilder> kept;
};

State& S() {
  static State s;
  return s;
}

bool ScenePathOf(const std::string& name, std::filesystem::path& path, std::string& error) {
  if (!ContentPaths::IsSafeName(name)) {
    error = "scene name \"" + name + "\" is not a plain relative name";
    return false;
  }
  path = ContentPaths::ScenePath(name);
  return true;
}

}  // namespace

std::filesystem::path SceneFiles::DefaultContentDir() { return ContentPaths::DefaultDir(); }

bool SceneFiles::ReadSceneList(const std::filesystem::path& file, std::vector<std::string>& names, std::string& error) {
  // Names are appended as they pass, so a failing entry leaves the ones before it in the list.
  // Callers must look at the result first.
  names.clear();
  auto doc = JsonFiles::Load(file, error);
  if (!doc) return false;
  const std::string shown = ContentPaths::Display(file);
  if (!doc->is_array()) {
    error = shown + ": expected an array of scene names, got " + std::string(doc->type_name());
    return false;
  }
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const auto& entry = (*doc)[i];
    if (!entry.is_string() || !ContentPaths::IsSafeName(entry.get<std::string>())) {
      error = shown + ": entry " + std::to_string(i) + " (" + JsonInput::Preview(entry) + ") is not a plain scene name";
      return false;
    }
    const std::string name = entry.get<std::string>();
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      error = shown + ": scene \"" + name + "\" is listed twice";
      return false;
    }
    names.push_back(name);
  }
  return true;
}

bool SceneFiles::Install(const std::filesystem::path& contentDir) {
  ContentPaths::SetDir(contentDir);
  // What was remembered from an earlier folder is dropped before any new path is used, even if the
  // list then fails to read.
  ClearCache();
  std::vector<std::string> names;
  std::string error;
  if (!ReadSceneList(contentDir / "scenes" / "SceneList.json", names, error)) {
    Log::Error("scene list: {}", error);
    return false;
  }
  for (const std::string& name : names) {
    // A listed scene without a file only warns and keeps its place, so the build positions of
    // later scenes do not shift. The error_code overload reports file system errors without
    // throwing.
    std::error_code ec;
    if (!std::filesystem::exists(ContentPaths::ScenePath(name), ec))
      Log::Warning("scene list: \"{}\" has no file {}", name, ContentPaths::Display(ContentPaths::ScenePath(name)));
  }
  SceneManager::SetBuildList(std::move(names));
  SceneManager::SetLoader([](const std::string& name, std::string& e) { return Build(name, e); },
                          [](const std::string& name, std::string& e) { return Check(name, e); });
  return true;
}

bool SceneFiles::Check(const std::string& name, std::string& error) {
  std::filesystem::path path;
  if (!ScenePathOf(name, path, error)) return false;
  const std::string key = path.lexically_normal().string();
  State& s = S();
  if (s.sound.count(key)) return true;
  auto builder = std::make_unique<scene_detail::SceneBuilder>();
  builder->AddSceneFile(path);
  if (!builder->Check()) {
    error = ContentPaths::Display(path) + " has " + builder->Report();
    return false;
  }
  s.sound.insert(key);
  s.keptKey = key;
  s.kept = std::move(builder);
  return true;
}

bool SceneFiles::Build(const std::string& name, std::string& error) {
  if (!Check(name, error)) return false;
  std::filesystem::path path;
  ScenePathOf(name, path, error);
  const std::string key = path.lexically_normal().string();
  State& s = S();
  std::unique_ptr<scene_detail::SceneBuilder> builder;
  if (s.kept && s.keptKey == key) {
    builder = std::move(s.kept);
  } else {
    builder = std::make_unique<scene_detail::SceneBuilder>();
    // Expanding is enough here, as the key is already in sound. For example, checking A, then B,
    // then building A lands here, because B replaced A's builder.
    builder->AddSceneFile(path);
  }
  s.kept.reset();
  s.keptKey.clear();
  builder->Build(nullptr);
  return true;
}

void SceneFiles::ClearCache() {
  // The checked keys and the parsed files go together: if only the files were dropped, edited data
  // would be read anew yet skip its check.
  State& s = S();
  s.sound.clear();
  s.kept.reset();
  s.keptKey.clear();
  JsonFiles::Clear();
  scene_detail::ClearTemplates();
}
