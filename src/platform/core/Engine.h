#pragma once
// The engine: owns every object, runs the frame loop (FrameOrder.h), the delayed calls and the
// routines, and calls the registered systems. There is one engine per process (Engine::Get()).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/PhaseList.h"
#include "platform/core/Prefab.h"
#include "platform/core/Routine.h"

class Engine {
 public:
  static Engine& Get();

  // Destroys every object (with OnDisable/OnDestroy), cancels delayed calls and routines, resets
  // Time and tells every system. Systems stay registered.
  void Reset();

  // --- Objects ---------------------------------------------------------------------------------
  // Creates an empty active object. Outside a batch its components get Awake/OnEnable as added.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Builds a template and places it; lifecycle calls follow once it is placed.
  GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // Destruction happens at the end of the frame (or after `delay` game seconds).
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  // Marks a root object (and its children) to survive scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // Within a batch, created objects get no lifecycle calls; EndBatch sends Awake and OnEnable to
  // every batched component in creation order. Batches nest.
  void BeginBatch();
  void EndBatch();

  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (Component* c : components_)
      if (c && !c->IsDestroying() && c->gameObject().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->IsDestroying() && c->gameObject().activeInHierarchy())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  // Every live object in creation order (inactive ones included).
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;

  // --- Frame loop --------------------------------------------------------------------------------
  // Runs one frame of `unscaledDeltaSeconds` (clamped to Time::maximumDeltaTime).
  void Frame(float unscaledDeltaSeconds);
  FramePhase CurrentPhase() const { return phase_; }
  // Game seconds as a double (Time::time is its float copy); delayed calls run on this clock.
  double GameTime() const { return gameTime_; }

  // The components the phase would visit now, in visiting order (for tests and tools).
  const std::vector<Component*>& PhaseMembers(ComponentPhase phase);

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // --- Delayed calls and routines (used through Component) ---------------------------------------
  void Invoke(Component* target, const std::string& method, float seconds, float repeatRate);
  void CancelInvoke(Component* target, const std::string* method);
  bool IsInvoking(const Component* target, const std::string* method) const;
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(Component* owner, RoutineId id);
  void StopRoutines(const Component* owner);
  void StopRoutinesOf(const GameObject* object);
  std::size_t RunningRoutineCount() const;

  // --- Used by GameObject, Component and the scene manager ---------------------------------------
  void RegisterComponent(Component* c);
  void OnActivationChanged(GameObject& object, bool wasActive);
  void SetComponentEnabled(Component& c, bool enabled);
  // A component's base FixedUpdate/Update/LateUpdate ran: its type has no such method after all,
  // so it leaves that phase's list.
  void OnPhaseNotImplemented(ComponentPhase phase);
  // Destroys every object not marked to survive, at once (scene change).
  void DestroySceneObjects();
  void NotifySceneUnloading();
  void NotifySceneLoaded();
  bool IsLive(std::uint64_t id) const { return live_.count(id) != 0; }
  std::uint64_t NextId() { return ++lastId_; }
  void ForgetId(std::uint64_t id) { live_.erase(id); }
  void RememberId(std::uint64_t id, Object* o) { live_[id] = o; }
  void SetSceneLoadHook(std::function<void()> hook) { sceneLoadHook_ = std::move(hook); }

 private:
  Engine() = default;
  struct Invocation {
    std::uint64_t targetId;
    Component* target;
    std::string method;
    double due;
    double repeat;  // <= 0: once
    std::uint64_t sequence;
  };
  struct RoutineSlot {
    RoutineId id;
    std::uint64_t ownerId;
    Component* owner;
    Routine::Handle handle;
    RoutineId parent = 0;      // waiting parent routine (a nested routine)
    double deadline = 0.0;     // for seconds waits
    std::int64_t frame = 0;    // frame in which it last suspended
    bool waitingForChild = false;
    bool stopRequested = false;  // stopped from inside itself: freed once it suspends
  };
  struct DelayedDestroy {
    std::uint64_t id;
    GameObject* object;
    double due;
  };

  static void MarkTreeDestroying(GameObject& g);
  void Awaken(Component& c);
  void SendEnable(Component& c);
  void SendDisable(Component& c);
  void ActivateTree(GameObject& g);
  void DeactivateTree(GameObject& g);
  void RunStarts();
  void RunFixedSteps();
  void RunDelayedCalls();
  void RunRoutines();
  void ResumeRoutine(std::size_t index);
  void ArmWait(RoutineSlot& slot);
  void FlushDestroyed();
  void DestroyNow(GameObject* g);
  void DestroyTrees(const std::vector<GameObject*>& roots);
  void DestroyComponentNow(Component* c);
  void CompactLists();
  void CallMethod(Component& target, const std::string& method);
  void RunPhase(ComponentPhase phase);
  template <class F>
  void ForEachSystem(F&& f);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every live component, in creation order
  // FixedUpdate, Update and LateUpdate each visit only their own list (PhaseList.h).
  std::array<PhaseList, kComponentPhaseCount> phases_{PhaseList(ComponentPhase::FixedUpdate),
                                                      PhaseList(ComponentPhase::Update),
                                                      PhaseList(ComponentPhase::LateUpdate)};
  std::vector<Component*> startQueue_;  // enabled since the last Start phase and not started yet
  std::vector<Component*> batch_;
  int batchDepth_ = 0;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<Invocation> invocations_;
  std::vector<std::pair<double, std::uint64_t>> dueCalls_;  // RunDelayedCalls' working list
  std::string calledMethod_;
  std::deque<RoutineSlot> routines_;
  std::vector<EngineSystem*> systems_;
  std::unordered_map<std::uint64_t, Object*> live_;
  std::function<void()> sceneLoadHook_;
  std::uint64_t lastId_ = 0;
  std::uint64_t invokeSequence_ = 0;
  std::uint64_t componentSequence_ = 0;
  RoutineId lastRoutineId_ = 0;
  std::vector<RoutineId> runningRoutines_;  // routines on the call stack right now
  void KillRoutine(RoutineSlot& slot);
  double gameTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  FramePhase phase_ = FramePhase::Input;
  bool needsCompaction_ = false;
};

// Convenience for game code.
inline GameObject* Instantiate(const Prefab& p, const glm::vec3& pos, const glm::quat& rot, Transform* parent = nullptr) {
  return Engine::Get().Instantiate(p, pos, rot, parent);
}
inline void Destroy(GameObject* o, float delay = 0.0f) { Engine::Get().Destroy(o, delay); }
inline void DontDestroyOnLoad(GameObject* o) { Engine::Get().DontDestroyOnLoad(o); }
