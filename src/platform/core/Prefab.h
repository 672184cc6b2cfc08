#pragma once
// A template from which objects are created at run time (Engine::Instantiate). The scene loader
// makes templates from prefab files; code may make them from a function.
#include <functional>
#include <memory>
#include <string>

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  const std::string& name() const { return name_; }
  // Builds the objects (no lifecycle calls yet: Instantiate sends them once placed).
  GameObject* Build(Transform* parent) const { return build_ ? build_(parent) : nullptr; }

 private:
  std::string name_;
  Builder build_;
};
