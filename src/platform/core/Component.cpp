/*
 * Forwards timers, routines and enabling to the Engine singleton, which holds their records; the
 * component itself keeps little more than flags and its owner. Methods that go through owner_ need
 * the component to be attached to an object first.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

Component::~Component() = default;

// Reached only for a type the check in PhaseList.h could not see into.
static void SkipFromNowOn(std::array<bool, kComponentPhaseCount>& skips, ComponentPhase phase) {
  // The flag makes RunPhase pass over this component from now on, so the base version costs one
  // call per phase.
  skips[static_cast<std::size_t>(phase)] = true;
  Engine::Get().OnPhaseNotImplemented(phase);
}

void Component::FixedUpdate() { SkipFromNowOn(skipsPhase_, ComponentPhase::FixedUpdate); }
void Component::Update() { SkipFromNowOn(skipsPhase_, ComponentPhase::Update); }
void Component::LateUpdate() { SkipFromNowOn(skipsPhase_, ComponentPhase::LateUpdate); }

Transform& Component::transform() const { return owner_->transform(); }

// The engine writes enabled_ itself, because a change may also owe Awake, OnEnable or OnDisable.
void Component::SetEnabled(bool e) { Engine::Get().SetComponentEnabled(*this, e); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::Invoke(const std::string& method, float seconds) { Engine::Get().Invoke(this, method, seconds, 0.0f); }

void Component::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  // The engine treats a repeat of 0 or less as a single call, so such a rate would fire once and
  // stop.
  if (repeatRate <= 0.0f) {
    Log::Error("InvokeRepeating(\"{}\") on \"{}\": the repeat rate must be above 0", method, owner_->name);
    return;
  }
  Engine::Get().Invoke(this, method, seconds, repeatRate);
}

// A null method name matches all of this component's calls.
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
void Component::CancelInvoke(const std::string& method) { Engine::Get().CancelInvoke(this, &method); }
bool Component::IsInvoking() const { return Engine::Get().IsInvoking(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Get().IsInvoking(this, &method); }

RoutineId Component::StartCoroutine(Routine routine) { return Engine::Get().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { Engine::Get().StopRoutine(this, id); }
void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

std::string_view Component::TypeName() const {
  const TypeInfo* info = ComponentRegistry::Get().Of(*this);
  return info ? std::string_view(info->name) : std::string_view{};
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrowing gives access to the exception being handled. Returning normally afterwards lets
    // the coroutine go on to its final suspend point instead of throwing into the frame loop.
    throw;
  } catch (const std::exception& e) {
    Log::Error("a routine stopped on an exception: {}", e.what());
  } catch (...) {
    Log::Error("a routine stopped on an unknown exception");
  }
}
