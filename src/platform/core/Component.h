#pragma once
// The base of everything attached to a GameObject.
//
// Lifecycle, as the engine calls it (see FrameOrder.h for where each call sits in a frame):
//   Awake        once, when the component is created on an active object, or when its object
//                first becomes active in the hierarchy;
//   OnEnable     after Awake, and whenever the component or its object becomes enabled/active;
//   Start        once, before the component's first Update, after every Awake of the same load;
//   FixedUpdate  every physics step;  Update every frame;  LateUpdate after all Updates;
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter after each physics step;
//   OnDisable    when the component or its object is disabled/deactivated, and before destruction;
//   OnDestroy    when the object or component is destroyed (end of frame), if it was awoken.
// Within one phase components run in creation order, so runs are deterministic.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/PhaseList.h"
#include "platform/core/Routine.h"

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  // Disabled components get no Update/LateUpdate/FixedUpdate; Start waits until first enabled.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Delayed calls by method name on game time (the method must be registered for this type).
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  // Routines run their body at once up to the first co_await; they stop with their object
  // (destroyed or deactivated) or when stopped here.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // The registered type name of this component ("" if its type was never registered).
  std::string_view TypeName() const;

  // Lifecycle entry points.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Only components whose type overrides these are listed for their phase (PhaseList.h); the base
  // versions mark a component the check missed, so an override must not call the base version.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

 protected:
  Component() = default;

 private:
  friend class Engine;
  friend class GameObject;
  friend class PhaseList;
  GameObject* owner_ = nullptr;
  std::uint64_t creationIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // an OnEnable is outstanding, so OnDisable is owed
  bool pendingFree_ = false;
  // Per ComponentPhase: the type has no such method; the component is on that phase's list.
  std::array<bool, kComponentPhaseCount> skipsPhase_{};
  std::array<bool, kComponentPhaseCount> inPhaseList_{};
};

#include "platform/core/GameObject.h"

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
