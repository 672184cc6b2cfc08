#pragma once
// A thing in the scene: a name, a tag, a layer, an active flag, a Transform and components.
//
// An inactive object (or one under an inactive parent) gets no lifecycle calls, and look-ups by
// name or tag skip it. Components are kept in the order they were added; GetComponent returns the
// first that matches.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/PhaseList.h"
#include "platform/core/Transform.h"

class Component;

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), PhasesImplementedBy<T>());
    return raw;
  }
  // Adds a component by its registered type name; nullptr (with a log line) if the name is unknown.
  Component* AddComponent(std::string_view typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = Cast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = Cast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its children depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the by-name method on every component of this object that has it (string argument
  // optional). Returns whether any component received it.
  bool SendMessage(std::string_view method, const std::string& argument = {});

  // Engine-wide look-ups (active objects only, in creation order). Find accepts "a/b/c" paths.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  explicit GameObject(std::string n);

  template <class T>
  static T* Cast(Component* c);
  template <class F>
  void VisitTree(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!f(*this)) return;
    for (Transform* child : transform_.Children()) {
      child->gameObject().VisitTree(includeInactive, f);
    }
  }
  void Attach(std::unique_ptr<Component> c, const std::array<bool, kComponentPhaseCount>& implements);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool surviveSceneLoad_ = false;
};

#include "platform/core/Component.h"

template <class T>
T* GameObject::Cast(Component* c) {
  if (!c || c->IsDestroying()) return nullptr;
  return dynamic_cast<T*>(c);
}
