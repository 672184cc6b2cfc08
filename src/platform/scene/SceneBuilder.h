#pragma once
// Turns scene data (a scene file with its includes, or one template) into objects, in three steps:
//
//   1. Expand: every object of the load becomes a Node, template instances included (a template's
//      objects are copied under the instance, its overrides attached to their targets), so object
//      paths and references can be looked up before anything exists.
//   2. Check: every key, component type, field and value is validated by running the field's
//      converter on a throwaway instance, and every reference is looked up (an object reference is
//      handed a stand-in object that carries the target's component types, so a reference to a
//      component of the wrong type fails here too). All errors are collected; none is built.
//      The throwaway instances sit on an inactive object, are never awoken and go at the end of
//      the frame, so component constructors must not reach out to the game (that is Awake's job).
//   3. Build: inside one engine batch, objects are created depth-first in file order, components
//      get their field values, and references are resolved once every object of the load exists.
//
// A value is read in the scope of the file where it is written: references in a scene file are
// paths from the load's root objects; references in a template are paths from the template's root.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/scene/Templates.h"

class GameObject;
class Transform;

namespace scene_detail {

struct Node;

struct Scope {
  std::string key;   // the file's path (inline templates are looked up under it)
  std::string file;  // the file as messages show it
  std::shared_ptr<const nlohmann::json> doc;
  const nlohmann::json* inlinePrefabs = nullptr;
  Node* refRoot = nullptr;  // inside a template: its instance's root; in a scene: nullptr
};

struct Layer {
  const nlohmann::json* data;
  Scope* scope;
};

struct ComponentSpec {
  const nlohmann::json* data;
  Scope* scope;
};

struct Override {
  std::size_t component;  // index into the target's components
  const nlohmann::json* fields;
  Scope* scope;
};

struct Node {
  std::string name;
  std::string path;  // from the load's root: "Level3/Station1/Door"
  Node* parent = nullptr;
  // The object's data, the template's root first and the instance's data (which wins) last.
  std::vector<Layer> layers;
  std::vector<ComponentSpec> components;
  std::vector<Override> overrides;
  std::vector<std::unique_ptr<Node>> children;
  GameObject* object = nullptr;  // once built
  GameObject* shadow = nullptr;  // the stand-in during the check

  // The last layer that sets `key`, or nullptr.
  const nlohmann::json* Value(const char* key, Scope** scope = nullptr) const;
};

class SceneBuilder final : public FieldContext {
 public:
  static constexpr std::size_t kShownErrors = 20;
  // Objects inside objects, counting template instances; real scenes use a dozen or so.
  static constexpr std::size_t kMaxObjectDepth = 100;

  SceneBuilder() = default;
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;
  ~SceneBuilder() override;

  // Step 1 for a scene file (its includes first, then its own objects) or for one template.
  void AddSceneFile(const std::filesystem::path& path);
  void AddTemplate(const std::shared_ptr<const TemplateDef>& def);
  // Step 2: true if the load has no errors (counting those found while expanding).
  bool Check();
  // Step 3: the root objects, placed under `parent`. Roots marked dontDestroyOnLoad survive scene
  // loads when built without a parent.
  std::vector<GameObject*> Build(Transform* parent);

  std::size_t ErrorCount() const { return errorCount_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  // "<n> errors:" and the shown errors one per line, with a count of those not shown.
  std::string Report() const;

  // FieldContext
  void Error(const std::string& message) override;
  void ResolveObject(const nlohmann::json& ref, std::function<void(GameObject*)> assign) override;
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json& ref) override;

 private:
  enum class Mode { Expand, Check, Build };
  struct Location {
    const Scope* scope = nullptr;
    const Node* node = nullptr;
    std::string component;
    std::string field;
  };
  struct Deferred {
    Node* target;
    std::function<void(GameObject*)> assign;
    Location where;
  };

  Scope* NewScope(std::string key, std::string file, std::shared_ptr<const nlohmann::json> doc,
                  const nlohmann::json* inlinePrefabs, Node* refRoot);
  void AddFile(const std::filesystem::path& path, std::vector<std::string>& includeStack);
  Node* Expand(Node* parent, const nlohmann::json& data, Scope* scope);
  void ExpandList(Node* parent, const nlohmann::json* list, Scope* scope, const char* key);
  void AttachOverrides(Node& instance, const Layer& layer);
  Node* FindPath(const Scope* scope, std::string_view path) const;
  Node* FindBelow(Node& from, std::string_view path) const;

  void CheckNode(Node& node);
  void CheckComponent(Node& node, std::size_t index);
  void CheckFields(const TypeInfo& info, const nlohmann::json& fields, Scope* scope, const Node& node,
                   const std::string& type);
  Component* Probe(const TypeInfo& info);
  GameObject* Scratch();
  GameObject* ShadowOf(Node& node);
  void EndCheck();

  GameObject* BuildNode(Node& node, Transform* parent);
  void SetError(Location where) { where_ = std::move(where); }
  template <class F>
  void ForEachNode(F&& f);

  Mode mode_ = Mode::Expand;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<std::unique_ptr<Node>> roots_;
  mutable std::unordered_map<std::string_view, Node*> rootIndex_;  // filled on the first look-up
  std::vector<std::shared_ptr<const TemplateDef>> inlineDefs_;  // every inline template of the files
  std::unordered_set<std::string> placedTemplates_;            // keys of templates placed as instances
  std::vector<std::string> templateStack_;                     // templates being expanded (cycles)
  bool isTemplateLoad_ = false;
  std::vector<Deferred> deferred_;
  Location where_;
  std::size_t errorCount_ = 0;
  std::vector<std::string> errors_;
  Handle<GameObject> scratch_;
  std::unordered_map<const TypeInfo*, Component*> probes_;
  std::vector<Node*> shadowed_;
};

}  // namespace scene_detail
