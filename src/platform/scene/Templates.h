#pragma once
// Templates as the loader sees them: where each one is written, and the checked Prefab made from
// it. Every template is checked once, the first time a scene, a field or Prefabs::Get asks for
// it; the result (a Prefab, or its errors) is kept.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Prefab;

namespace scene_detail {

struct Scope;

struct TemplateDef {
  std::string key;      // unique: the file's path, plus "#<name>" for a template written inside a scene
  std::string fileKey;  // the path of the file it is written in
  std::string name;  // as placed: "Passenger"
  std::string file;  // as messages show it
  std::shared_ptr<const nlohmann::json> doc;  // keeps `root` alive
  const nlohmann::json* root = nullptr;       // the template's root object
  const nlohmann::json* inlinePrefabs = nullptr;  // templates visible by name inside it (a scene's "prefabs")
};

// A template by name as seen from data written in `from`: the file's own "prefabs" block first,
// then content/prefabs/<name>.json. nullptr with `error` set if there is none.
std::shared_ptr<const TemplateDef> FindTemplate(const Scope* from, const std::string& name, std::string& error);

// The checked Prefab of a template; nullptr with `error` (a one-line summary) if the template has
// errors, whose full list goes to `errors` when given. A template that refers to itself through a
// field (a spawner of its own kind) gets its Prefab while it is still being checked.
std::shared_ptr<Prefab> CheckedPrefab(const std::shared_ptr<const TemplateDef>& def, std::string& error,
                                      std::vector<std::string>* errors = nullptr);

void ClearTemplates();

}  // namespace scene_detail
