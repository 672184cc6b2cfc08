/*
 * Turns a template name into a definition, and that into a prefab that has been checked. A name is
 * looked up first among the templates written in the asking file, then in the prefab folder; the
 * definition found goes to CheckedPrefab, which checks it once and remembers the outcome.
 * Definitions and outcomes sit in one static store under the same key.
 */
#include "platform/scene/Prefabs.h"

#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/scene/ContentPaths.h"
#include "platform/scene/JsonFiles.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/Templates.h"

namespace scene_detail {

namespace {

struct Entry {
  enum class State { Checking, Ok, Broken } state = State::Checking;
  std::shared_ptr<Prefab> prefab;
  std::string summary;
  std::vector<std::string> errors;
};

struct Store {
  std::unordered_map<std::string, std::shared_ptr<const TemplateDef>> defs;  // by key
  std::unordered_map<std::string, std::shared_ptr<Entry>> entries;           // by key
};

Store& S() {
  static Store s;
  return s;
}

std::shared_ptr<const TemplateDef> FileTemplate(const std::string& name, std::string& error) {
  if (!ContentPaths::IsSafeName(name)) {
    error = "template name \"" + name + "\" is not a plain relative name";
    return nullptr;
  }
  const std::filesystem::path path = ContentPaths::PrefabPath(name);
  const std::string key = path.lexically_normal().string();
  if (auto it = S().defs.find(key); it != S().defs.end()) return it->second;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    error = "no template named \"" + name + "\" (there is no " + ContentPaths::Display(path) + ")";
    return nullptr;
  }
  auto doc = JsonFiles::Load(path, error);
  if (!doc) return nullptr;
  if (!doc->is_object()) {
    error = ContentPaths::Display(path) + ": a template file holds one object, got " + std::string(doc->type_name());
    return nullptr;
  }
  auto def = std::make_shared<TemplateDef>();
  def->key = def->fileKey = key;
  def->name = name;
  def->file = ContentPaths::Display(path);
  def->doc = doc;
  // root points into doc, so the definition holds doc as well; the pointer then stays valid after
  // the JSON cache is cleared.
  def->root = doc.get();
  S().defs.emplace(key, def);
  return def;
}

}  // namespace

std::shared_ptr<const TemplateDef> FindTemplate(const Scope* from, const std::string& name, std::string& error) {
  if (from && from->inlinePrefabs) {
    auto it = from->inlinePrefabs->find(name);
    if (it != from->inlinePrefabs->end() && it->is_object()) {
      // A template "Door" in the file with key "content/scenes/Main.json" gets the key
      // "content/scenes/Main.json#Door", so equal names in different files stay apart. fileKey
      // stays the file's own key, so names used inside the template form the same keys.
      const std::string key = from->key + "#" + name;
      if (auto d = S().defs.find(key); d != S().defs.end()) return d->second;
      auto def = std::make_shared<TemplateDef>();
      def->key = key;
      def->fileKey = from->key;
      def->name = name;
      def->file = from->file;
      def->doc = from->doc;
      def->root = &*it;
      def->inlinePrefabs = from->inlinePrefabs;
      S().defs.emplace(key, def);
      return def;
    }
  }
  return FileTemplate(name, error);
}

std::shared_ptr<Prefab> CheckedPrefab(const std::shared_ptr<const TemplateDef>& def, std::string& error,
                                      std::vector<std::string>* errors) {
  std::shared_ptr<Entry>& slot = S().entries[def->key];
  std::shared_ptr<Entry> e = slot;
  if (!e) {
    // The entry goes into the map before its check runs. When template A has a field naming B and
    // B has one naming A, the inner request for A finds it in Checking and gets its prefab instead
    // of checking without end.
    e = slot = std::make_shared<Entry>();
    // The closure owns def, and through it the parsed document, so the prefab can still build
    // after the store is cleared.
    e->prefab = std::make_shared<Prefab>(def->name, [def](Transform* parent) -> GameObject* {
      SceneBuilder builder;
      builder.AddTemplate(def);
      auto roots = builder.Build(parent);
      return roots.empty() ? nullptr : roots.front();
    });
    SceneBuilder checker;
    checker.AddTemplate(def);
    const bool ok = checker.Check();
    e->state = ok ? Entry::State::Ok : Entry::State::Broken;
    if (!ok) {
      e->errors = checker.Errors();
      e->summary = "template \"" + def->name + "\" (" + def->file + ") has " + checker.Report();
    }
  }
  if (e->state == Entry::State::Broken) {
    error = e->summary;
    if (errors) *errors = e->errors;
    return nullptr;
  }
  return e->prefab;
}

void ClearTemplates() {
  S().defs.clear();
  S().entries.clear();
}

}  // namespace scene_detail

std::shared_ptr<Prefab> Prefabs::Get(const std::string& name, std::vector<std::string>* errors) {
  std::string error;
  auto def = scene_detail::FindTemplate(nullptr, name, error);
  std::shared_ptr<Prefab> prefab = def ? scene_detail::CheckedPrefab(def, error, errors) : nullptr;
  if (!prefab) {
    // CheckedPrefab fills errors itself for a broken template; a failed lookup leaves just one
    // message to pass on.
    if (errors && !def) *errors = {error};
    Log::Error("{}", error);
  }
  return prefab;
}

void Prefabs::Clear() { scene_detail::ClearTemplates(); }
