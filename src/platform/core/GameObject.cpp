/*
 * Passes changes in an object's activity, parent and components on to the Engine. The combined
 * active flag is first recomputed for the object and its whole subtree, and only then does the
 * engine hear of the change, together with the value from before. A new component gets its owner
 * and phase flags before it is registered. Look-ups by name and tag go straight to the engine.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  Engine::Get().OnActivationChanged(*this, was);
}

// The parent's stored value is read, not recomputed, so the walk has to run from the top down. An
// object whose own flag is on stays inactive under an inactive parent.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.Parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  for (Transform* c : transform_.Children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  const bool was = activeInHierarchy_;
  RefreshActiveInHierarchy();
  Engine::Get().OnActivationChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::array<bool, kComponentPhaseCount>& implements) {
  c->owner_ = this;
  for (std::size_t p = 0; p < kComponentPhaseCount; ++p) c->skipsPhase_[p] = !implements[p];
  // Moving the unique_ptr empties c but leaves the component at its address, so raw still works
  // for the registration below.
  Component* raw = c.get();
  components_.push_back(std::move(c));
  Engine::Get().RegisterComponent(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = ComponentRegistry::Get().Find(typeName);
  if (!info || !info->create) {
    Log::Error("no component type named \"{}\" (object \"{}\")", typeName, name);
    return nullptr;
  }
  return info->create(*this);
}

bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
  bool received = false;
  // Index loop: a receiver may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // The size is read afresh on each pass, so a component added by a receiver gets the same
    // message too.
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    const TypeInfo* info = ComponentRegistry::Get().Of(*c);
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) continue;
    m->call(*c, argument);
    received = true;
  }
  return received;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }
GameObject* GameObject::FindWithTag(std::string_view t) { return Engine::Get().FindWithTag(t); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  return Engine::Get().FindGameObjectsWithTag(t);
}
