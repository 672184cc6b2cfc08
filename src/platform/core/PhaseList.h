#pragma once
// The components one per-frame phase visits: FixedUpdate, Update or LateUpdate. A scene holds tens
// of thousands of components and only a few hundred of them have per-frame work, so each phase
// keeps its own list of the enabled components on active objects whose type implements it, and a
// frame never looks at the rest.
//
// Members stay in creation order, which is the order the phase calls them in. A component joins
// when it is enabled (OnEnable) and leaves at the next Tidy after it is disabled, deactivated or
// destroyed; one that is disabled and enabled again before that Tidy keeps its place.
#include <array>
#include <cstddef>
#include <type_traits>
#include <vector>

class Component;

enum class ComponentPhase : unsigned char { FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kComponentPhaseCount = 3;

class PhaseList {
 public:
  explicit PhaseList(ComponentPhase phase) : phase_(phase) {}

  ComponentPhase phase() const { return phase_; }
  // Adds an enabled component whose type implements the phase, unless it is still listed.
  void Add(Component& c);
  // A member was disabled or deactivated: the next Tidy looks for leavers.
  void MarkHoles() { holes_ = true; }
  // Drops the members no longer enabled (or freed, or found not to implement the phase) and puts
  // late joiners back in creation order. Each walk of the phase starts with it.
  void Tidy();
  // Drops freed components at once (they are about to be deleted).
  void EraseFreed();
  void Clear();

  const std::vector<Component*>& members() const { return members_; }

 private:
  std::vector<Component*> members_;
  ComponentPhase phase_;
  bool holes_ = false;
  bool unsorted_ = false;
};

// Which per-frame phases a component type implements, known when the component is added: the
// type's FixedUpdate/Update/LateUpdate is Component's own unless the type or a base overrides it.
// An override the check cannot see (private, or overloaded) counts as implemented; the base
// versions mark the rest on their first call.
namespace phase_detail {
template <class T>
constexpr bool OwnFixedUpdate() {
  if constexpr (requires { &T::FixedUpdate; }) {
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  } else {
    return true;
  }
}
template <class T>
constexpr bool OwnUpdate() {
  if constexpr (requires { &T::Update; }) {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  } else {
    return true;
  }
}
template <class T>
constexpr bool OwnLateUpdate() {
  if constexpr (requires { &T::LateUpdate; }) {
    return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  } else {
    return true;
  }
}
}  // namespace phase_detail

template <class T>
constexpr std::array<bool, kComponentPhaseCount> PhasesImplementedBy() {
  return {phase_detail::OwnFixedUpdate<T>(), phase_detail::OwnUpdate<T>(), phase_detail::OwnLateUpdate<T>()};
}
