/*
 * Owns the game objects and drives them through frames. Components register on creation and are
 * woken at once or, inside a batch, when the outermost batch closes; enabling them offers them to
 * the phase lists and queues their Start. Frame advances the clocks, then runs the phases in a
 * fixed order. Destroy marks and queues, and FlushDestroyed frees near the end of the frame. Timed
 * destructions, delayed calls and routines can outlast their target, so they pair its pointer with
 * an instance id for IsLive to check.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace {
constexpr double kTimeEpsilon = 1e-9;

// Asked again right before each callback, since an earlier callback in the same phase may have
// disabled or destroyed the component.
bool Eligible(const Component* c) {
  return c && !c->IsDestroying() && c->enabled() && c->gameObject().activeInHierarchy();
}
}  // namespace

Engine& Engine::Get() {
  static Engine* engine = new Engine();  // never destroyed: objects may outlive static teardown
  return *engine;
}

// --- Objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  GameObject* g = objects_.back().get();
  if (parent) g->transform().SetParent(parent, false);
  return g;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  // The batch holds back Awake and OnEnable until the whole tree is built, so an Awake can already
  // find siblings and children that are added after it.
  BeginBatch();
  GameObject* g = prefab.Build(parent);
  EndBatch();
  if (!g) Log::Error("template \"{}\" built nothing", prefab.name());
  return g;
}

GameObject* Engine::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  BeginBatch();
  GameObject* g = prefab.Build(parent);
  if (g) {
    // Placed before the batch closes, so that Awake and OnEnable see the final position and
    // rotation.
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
  }
  EndBatch();
  if (!g) Log::Error("template \"{}\" built nothing", prefab.name());
  return g;
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
  // Nested batches close into the outermost one, and an EndBatch without a BeginBatch does
  // nothing.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> batch;
  // Swapped out first because an Awake may open a batch of its own, which must start from an empty
  // list. The flags in Awaken and SendEnable keep a component from being woken twice if another
  // callback reaches it early.
  batch.swap(batch_);
  for (Component* c : batch) {
    // Callbacks earlier in this loop can destroy or deactivate later members. A deactivated one is
    // left for ActivateTree.
    if (c->IsDestroying() || !c->gameObject().activeInHierarchy()) continue;
    Awaken(*c);
    if (c->enabled() && !c->IsDestroying()) SendEnable(*c);
  }
}

void Engine::RegisterComponent(Component* c) {
  c->creationIndex_ = ++componentSequence_;
  components_.push_back(c);
  if (batchDepth_ > 0) {
    batch_.push_back(c);
    return;
  }
  // On an inactive object nothing is sent yet; ActivateTree catches up when the object first
  // becomes active.
  if (!c->gameObject().activeInHierarchy()) return;
  Awaken(*c);
  // Tested after Awake, which may have disabled or destroyed its own component.
  if (c->enabled() && !c->IsDestroying()) SendEnable(*c);
}

void Engine::Awaken(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so that an Awake that toggles its own object or component does not run a
  // second time.
  c.awoken_ = true;
  c.Awake();
}

void Engine::SendEnable(Component& c) {
  if (c.onEnableCalled_) return;
  c.onEnableCalled_ = true;
  for (PhaseList& list : phases_) list.Add(c);
  // Disabling and enabling again before the Start phase queues the component twice; RunStarts
  // drops the repeat by its started_ flag.
  if (!c.started_) startQueue_.push_back(&c);
  c.OnEnable();
}

void Engine::SendDisable(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  // The lists are only marked here, not shortened, because a phase may be walking one of them at
  // this moment. RunPhase tidies before its next walk.
  for (std::size_t p = 0; p < kComponentPhaseCount; ++p)
    if (c.inPhaseList_[p]) phases_[p].MarkHoles();
  c.OnDisable();
}

// Components waiting in a batch must not be woken from elsewhere: EndBatch does that, by the state
// it finds then.
static bool InPendingBatch(const std::vector<Component*>& batch, const Component* c) {
  return !batch.empty() && std::find(batch.begin(), batch.end(), c) != batch.end();
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  // The flag is already stored, so a component passed over here is handled by it later, when its
  // object activates or its batch closes.
  if (!c.gameObject().activeInHierarchy() || c.IsDestroying() || InPendingBatch(batch_, &c)) return;
  if (enabled) {
    Awaken(c);
    SendEnable(c);
  } else {
    SendDisable(c);
  }
}

void Engine::OnActivationChanged(GameObject& g, bool wasActive) {
  // Compares the effective state: switching on a child under an inactive parent changes nothing in
  // the hierarchy and sends nothing.
  if (wasActive == g.activeInHierarchy()) return;
  if (g.activeInHierarchy()) {
    ActivateTree(g);
  } else {
    DeactivateTree(g);
  }
}

void Engine::ActivateTree(GameObject& g) {
  // Index loops: a callback may add components or children.
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    Component* c = g.components_[i].get();
    // The active state is tested on each pass because a callback of an earlier component can
    // switch the object off again.
    if (c->IsDestroying() || InPendingBatch(batch_, c) || !g.activeInHierarchy()) continue;
    Awaken(*c);
    if (c->enabled() && !c->IsDestroying() && g.activeInHierarchy()) SendEnable(*c);
  }
  for (std::size_t i = 0; i < g.transform().Children().size(); ++i) {
    GameObject& child = g.transform().Children()[i]->gameObject();
    // A child that is switched off itself keeps its whole subtree asleep.
    if (child.activeInHierarchy()) ActivateTree(child);
  }
}

void Engine::DeactivateTree(GameObject& g) {
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    Component* c = g.components_[i].get();
    SendDisable(*c);
    // Routines are ended, not suspended, so reactivating the object does not bring them back.
    // Delayed calls stay and still fire while the object is inactive.
    StopRoutines(c);
  }
  for (std::size_t i = 0; i < g.transform().Children().size(); ++i) {
    GameObject& child = g.transform().Children()[i]->gameObject();
    // activeInHierarchy would be false for all children by now. A child with activeSelf off was
    // inactive before this and has already had its OnDisable.
    if (child.activeSelf()) DeactivateTree(child);
  }
}

// Marking the whole tree at once hides it from the searches and phases straight away, although its
// memory lives on until the flush.
void Engine::MarkTreeDestroying(GameObject& g) {
  g.destroying_ = true;
  for (auto& c : g.Components()) c->destroying_ = true;
  for (Transform* child : g.transform().Children()) MarkTreeDestroying(child->gameObject());
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || object->IsDestroying()) return;
  if (delay > 0.0f) {
    // The delay runs on game time, so a time scale of 0 holds it. Until it is due the object is
    // not marked and behaves as usual.
    delayedDestroy_.push_back({object->InstanceId(), object, gameTime_ + delay});
    return;
  }
  MarkTreeDestroying(*object);
  pendingDestroy_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->IsDestroying()) return;
  component->destroying_ = true;
  pendingComponentDestroy_.push_back(component);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform& root = *object->transform().Root();
  if (&root != &object->transform()) {
    Log::Warning("DontDestroyOnLoad(\"{}\"): only root objects survive scene loads; keeping its root \"{}\"",
                 object->name, root.gameObject().name);
  }
  root.gameObject().surviveSceneLoad_ = true;
}

static void CollectTree(GameObject& g, std::vector<GameObject*>& out) {
  // Parents go in before their children, so walking the list backwards meets children first.
  out.push_back(&g);
  for (Transform* child : g.transform().Children()) CollectTree(child->gameObject(), out);
}

void Engine::DestroyNow(GameObject* root) { DestroyTrees({root}); }

void Engine::DestroyTrees(const std::vector<GameObject*>& roots) {
  // Callbacks root by root (OnDisable of a tree, then its OnDestroy), then one pass over the
  // engine's lists for all of them: a scene of thousands of roots unloads in linear time.
  std::vector<GameObject*> all;
  // No root may lie below another one in the list, or the shared components would get OnDestroy
  // twice.
  for (GameObject* root : roots) {
    // Where this root's objects begin in `all`; the loops below start there so earlier trees are
    // not called again.
    const std::size_t first = all.size();
    CollectTree(*root, all);
    MarkTreeDestroying(*root);
    if (root->activeInHierarchy()) {
      for (std::size_t t = first; t < all.size(); ++t)
        for (std::size_t i = 0; i < all[t]->components_.size(); ++i) SendDisable(*all[t]->components_[i]);
    }
    for (std::size_t t = first; t < all.size(); ++t) {
      for (std::size_t i = 0; i < all[t]->components_.size(); ++i) {
        Component& c = *all[t]->components_[i];
        // A component that never had its Awake gets no OnDestroy either.
        if (c.awoken_) c.OnDestroy();
        // The flag is what the clean-up passes below select by; the component itself stays
        // readable until the objects are erased.
        c.pendingFree_ = true;
      }
    }
  }
  // IsLive comes first, since the owner pointer may be read only while its id is known to exist.
  for (auto& slot : routines_)
    if (slot.handle && IsLive(slot.ownerId) && slot.owner->pendingFree_) KillRoutine(slot);
  std::erase_if(invocations_, [this](const Invocation& inv) { return IsLive(inv.targetId) && inv.target->pendingFree_; });
  std::erase_if(components_, [](Component* c) { return c->pendingFree_; });
  for (PhaseList& list : phases_) list.EraseFreed();
  std::erase_if(startQueue_, [](Component* c) { return c->pendingFree_; });
  std::erase_if(batch_, [](Component* c) { return c->pendingFree_; });
  // Destructions still pending for anything freed here must go now, while the pointers are valid.
  const std::unordered_set<const GameObject*> doomed(all.begin(), all.end());
  std::erase_if(pendingDestroy_, [&](const GameObject* g) { return doomed.count(g) != 0; });
  std::erase_if(pendingComponentDestroy_, [](const Component* c) { return c->pendingFree_; });
  // A root may have a living parent, which would otherwise keep a pointer to a freed child.
  for (GameObject* root : roots) root->transform().DetachFromParent();
  // Children first, so no freed parent is left referenced by a live child.
  for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->transform().children_.clear();
  // This frees the objects and, with them, the components they own, so it has to follow all the
  // list passes above.
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) != 0; });
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject& g = c->gameObject();
  if (g.IsDestroying()) return;  // goes with its object
  if (g.activeInHierarchy()) SendDisable(*c);
  if (c->awoken_) c->OnDestroy();
  StopRoutines(c);
  c->pendingFree_ = true;
  std::erase_if(invocations_, [&](const Invocation& inv) { return inv.target == c; });
  std::erase_if(components_, [](Component* x) { return x->pendingFree_; });
  for (PhaseList& list : phases_) list.EraseFreed();
  std::erase_if(startQueue_, [](Component* x) { return x->pendingFree_; });
  std::erase_if(batch_, [](Component* x) { return x->pendingFree_; });
  // Last, because it frees the component, and the passes above had to read its pendingFree_ flag.
  std::erase_if(g.components_, [&](const std::unique_ptr<Component>& x) { return x.get() == c; });
}

void Engine::FlushDestroyed() {
  for (std::size_t i = 0; i < delayedDestroy_.size();) {
    // The object was destroyed some other way before its time; the entry is dropped without
    // touching the pointer.
    if (!IsLive(delayedDestroy_[i].id)) {
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
    } else if (delayedDestroy_[i].due <= gameTime_ + kTimeEpsilon) {
      GameObject* g = delayedDestroy_[i].object;
      delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
      // Without a delay this puts the object into the pending queue, which the loop below empties
      // in the same call.
      Destroy(g);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    std::vector<Component*> comps;
    comps.swap(pendingComponentDestroy_);
    for (Component* c : comps) DestroyComponentNow(c);
    std::vector<GameObject*> objs;
    objs.swap(pendingDestroy_);
    std::vector<std::uint64_t> ids;
    // Ids are read before anything is freed: if a parent and its child are both queued, destroying
    // the parent frees the child too, and its pointer can no longer be asked for an id.
    for (GameObject* g : objs) ids.push_back(g->InstanceId());
    for (std::size_t i = 0; i < objs.size(); ++i)
      if (IsLive(ids[i])) DestroyNow(objs[i]);
  }
}

void Engine::DestroySceneObjects() {
  // Only objects without a parent are gathered, as children go with them. A surviving root keeps
  // its whole tree.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().Parent() && !o->surviveSceneLoad_) roots.push_back(o.get());
  DestroyTrees(roots);
  std::erase_if(delayedDestroy_, [this](const DelayedDestroy& d) { return !IsLive(d.id); });
}

void Engine::Reset() {
  // Everything goes, survivors included.
  for (auto& o : objects_) o->surviveSceneLoad_ = false;
  // Goes through the regular destruction, so OnDisable and OnDestroy still run before the queues
  // are emptied.
  DestroySceneObjects();
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  delayedDestroy_.clear();
  invocations_.clear();
  // Dropping a coroutine handle does not free its frame, so each one left is destroyed by hand.
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  batch_.clear();
  for (PhaseList& list : phases_) list.Clear();
  startQueue_.clear();
  batchDepth_ = 0;
  // The clocks restart but the routine counter does not, so an id kept from before the reset
  // cannot match a new routine.
  gameTime_ = unscaledTime_ = fixedTime_ = 0.0;
  Time::Reset();
  phase_ = FramePhase::Input;
  // Systems stay registered and hear of the reset last, when lists and clocks are already cleared.
  ForEachSystem([&](EngineSystem& s) { s.OnEngineReset(); });
}

// "/World/Car" wants a World without a parent, while "World/Car" accepts one at any depth. If the
// first World has no active Car, the search goes on to the next object of that name.
GameObject* Engine::Find(std::string_view nameOrPath) const {
  const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (auto& o : objects_) {
    GameObject* g = o.get();
    if (g->IsDestroying() || !g->activeInHierarchy() || g->name != head) continue;
    if (rooted && g->transform().Parent()) continue;
    if (slash == std::string_view::npos) return g;
    Transform* t = g->transform().Find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->IsDestroying() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->IsDestroying() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

// Unlike the searches above, this includes inactive objects and those already marked for
// destruction.
std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->transform().Parent()) out.push_back(o.get());
  return out;
}

// --- Systems -------------------------------------------------------------------------------------

void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
  systems_.push_back(system);
  // The stable sort keeps systems of equal Order in the sequence they were added.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const EngineSystem* a, const EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

template <class F>
void Engine::ForEachSystem(F&& f) {
  // Over a copy, so a system may add or remove systems from its callback; the copy lives on the
  // stack, since this runs several times a frame.
  constexpr std::size_t kOnStack = 32;
  if (systems_.size() > kOnStack) {
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) f(*s);
    return;
  }
  // A system removed during the pass is still called from the copy, so it has to stay alive until
  // the pass ends.
  std::array<EngineSystem*, kOnStack> copy;
  const std::size_t n = systems_.size();
  std::copy(systems_.begin(), systems_.end(), copy.begin());
  for (std::size_t i = 0; i < n; ++i) f(*copy[i]);
}

void Engine::NotifySceneUnloading() {
  ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloading(); });
}

void Engine::NotifySceneLoaded() {
  ForEachSystem([&](EngineSystem& s) { s.OnSceneLoaded(); });
}

// --- Frame loop ----------------------------------------------------------------------------------

void Engine::RunPhase(ComponentPhase phase) {
  // Components enabled during the phase wait for the next one; disabled or destroyed ones are
  // skipped.
  PhaseList& list = phases_[static_cast<std::size_t>(phase)];
  const std::size_t p = static_cast<std::size_t>(phase);
  list.Tidy();
  const std::vector<Component*>& members = list.members();
  const std::size_t n = members.size();
  // n is fixed before the first call, so additions wait; the live size is tested as well because a
  // callback that destroys at once can shorten the list.
  for (std::size_t i = 0; i < n && i < members.size(); ++i) {
    Component* c = members[i];
    // A component created after this frame's Start phase has not started yet, so its first Update
    // comes in the next frame.
    if (!c->started_ || !Eligible(c) || c->skipsPhase_[p]) continue;
    switch (phase) {
      case ComponentPhase::FixedUpdate: c->FixedUpdate(); break;
      case ComponentPhase::Update: c->Update(); break;
      case ComponentPhase::LateUpdate: c->LateUpdate(); break;
    }
  }
}

const std::vector<Component*>& Engine::PhaseMembers(ComponentPhase phase) {
  PhaseList& list = phases_[static_cast<std::size_t>(phase)];
  list.Tidy();  // when a list is tidied does not change what its phase visits
  return list.members();
}

void Engine::OnPhaseNotImplemented(ComponentPhase phase) { phases_[static_cast<std::size_t>(phase)].MarkHoles(); }

void Engine::RunStarts() {
  // Only components enabled since the last Start phase can be waiting for their Start.
  std::vector<Component*> queue;
  // Emptied first, so a component enabled from inside a Start waits for the next frame's Start
  // phase.
  queue.swap(startQueue_);
  // The queue is in order of enabling; sorting brings back creation order.
  std::stable_sort(queue.begin(), queue.end(),
                   [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
  for (Component* c : queue) {
    // One dropped here because it is disabled is not lost: SendEnable queues it again while
    // started_ is false.
    if (c->pendingFree_ || !Eligible(c) || c->started_ || !c->awoken_ || InPendingBatch(batch_, c)) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunFixedSteps() {
  const double fixed = Time::fixedDeltaTime;
  // A step of 0 would never let the loop below catch up with game time.
  if (fixed <= 0.0) return;
  const float frameDelta = Time::deltaTime;
  // With steps of 0.02 and frames of 0.05, the first frame runs two steps and leaves 0.01 over,
  // and the second runs three. Frame's clamp on the delta keeps a long stall from piling up steps
  // here.
  while (fixedTime_ + fixed <= gameTime_ + kTimeEpsilon) {
    fixedTime_ += fixed;
    Time::fixedTime = static_cast<float>(fixedTime_);
    // During a step, code that reads time or deltaTime gets the fixed clock; both go back to the
    // frame's values after the loop.
    Time::time = static_cast<float>(fixedTime_);
    Time::deltaTime = static_cast<float>(fixed);
    Time::inFixedTimeStep = true;
    RunPhase(ComponentPhase::FixedUpdate);
    ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(static_cast<float>(fixed)); });
    Time::inFixedTimeStep = false;
  }
  Time::time = static_cast<float>(gameTime_);
  Time::deltaTime = frameDelta;
}

void Engine::Frame(float unscaledDeltaSeconds) {
  if (unscaledDeltaSeconds < 0.0f) unscaledDeltaSeconds = 0.0f;
  ++Time::frameCount;
  // The clamp touches game time only: a 2 s stall with a maximum of 0.1 and a time scale of 0.5
  // adds 0.05 to game time and the full 2 to unscaled time.
  const float clamped = std::min(unscaledDeltaSeconds, Time::maximumDeltaTime);
  Time::unscaledDeltaTime = unscaledDeltaSeconds;
  Time::deltaTime = clamped * std::max(0.0f, Time::timeScale);
  // The sums are kept in double and copied out as float, since adding small deltas to a large
  // float would lose them bit by bit.
  gameTime_ += Time::deltaTime;
  unscaledTime_ += unscaledDeltaSeconds;
  Time::time = static_cast<float>(gameTime_);
  Time::unscaledTime = static_cast<float>(unscaledTime_);

  phase_ = FramePhase::Input;
  ForEachSystem([&](EngineSystem& s) { s.OnInput(); });

  phase_ = FramePhase::SceneLoad;
  // Runs before the Start phase, so active, enabled components created here can have their Start
  // and first Update in this same frame.
  if (sceneLoadHook_) sceneLoadHook_();

  phase_ = FramePhase::Start;
  RunStarts();

  phase_ = FramePhase::FixedStep;
  RunFixedSteps();

  phase_ = FramePhase::Update;
  RunPhase(ComponentPhase::Update);

  phase_ = FramePhase::DelayedCalls;
  RunDelayedCalls();
  RunRoutines();

  phase_ = FramePhase::Tweens;
  ForEachSystem([&](EngineSystem& s) { s.OnTweens(Time::deltaTime, unscaledDeltaSeconds); });

  phase_ = FramePhase::LateUpdate;
  RunPhase(ComponentPhase::LateUpdate);

  phase_ = FramePhase::Destruction;
  // Comes before rendering, so objects destroyed during the phases above are gone when the systems
  // draw.
  FlushDestroyed();

  phase_ = FramePhase::Render;
  ForEachSystem([&](EngineSystem& s) { s.OnRender(); });
}

// --- Delayed calls -------------------------------------------------------------------------------

void Engine::Invoke(Component* target, const std::string& method, float seconds, float repeatRate) {
  const TypeInfo* info = ComponentRegistry::Get().Of(*target);
  // Checked at the request, so a misspelt name is reported by the caller's frame and not when the
  // call falls due.
  if (!info || !info->FindMethod(method)) {
    Log::Error("Invoke(\"{}\") on \"{}\": the component has no method of that name", method,
               target->gameObject().name);
    return;
  }
  // A negative wait counts as 0. The sequence number identifies the record even after the list has
  // moved.
  invocations_.push_back({target->InstanceId(), target, method, gameTime_ + std::max(0.0f, seconds),
                          static_cast<double>(repeatRate), ++invokeSequence_});
}

void Engine::CancelInvoke(Component* target, const std::string* method) {
  std::erase_if(invocations_, [&](const Invocation& inv) {
    return inv.target == target && (!method || inv.method == *method);
  });
}

bool Engine::IsInvoking(const Component* target, const std::string* method) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
    return inv.target == target && (!method || inv.method == *method);
  });
}

void Engine::CallMethod(Component& target, const std::string& method) {
  const TypeInfo* info = ComponentRegistry::Get().Of(target);
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("no method \"{}\" on \"{}\"", method, target.gameObject().name);
    return;
  }
  m->call(target, std::string{});
}

void Engine::RunDelayedCalls() {
  // Calls due now, earliest first; calls added while these run wait for the next frame. The list
  // of due calls keeps its storage from frame to frame.
  std::vector<std::pair<double, std::uint64_t>>& due = dueCalls_;
  due.clear();
  for (const Invocation& inv : invocations_)
    if (inv.due <= gameTime_ + kTimeEpsilon) due.emplace_back(inv.due, inv.sequence);
  // Pairs sort by due time, then by sequence, so calls due at the same moment run in the order
  // they were requested.
  std::sort(due.begin(), due.end());
  for (const auto& [when, seq] : due) {
    auto it = std::find_if(invocations_.begin(), invocations_.end(),
                           [seq = seq](const Invocation& inv) { return inv.sequence == seq; });
    if (it == invocations_.end()) continue;  // cancelled by an earlier call
    if (!IsLive(it->targetId) || it->target->IsDestroying()) {
      invocations_.erase(it);
      continue;
    }
    Component* target = it->target;
    // The call may add invocations (moving the list), so it gets its own copy of the name.
    calledMethod_.assign(it->method);
    if (it->repeat > 0.0) {
      // Counts from the due time, not from now, so lateness does not add up: due at 1.0, repeating
      // every 0.5 and run at 1.02, it is next due at 1.5. An overdue repeat catches up by one call
      // a frame.
      it->due += it->repeat;
    } else {
      invocations_.erase(it);
    }
    // The record is updated or removed before the call, so the method can cancel its own
    // repetition or ask for itself again.
    CallMethod(*target, calledMethod_);
  }
}

// --- Routines ------------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  // Ids count up from above 0, which leaves 0 to mean that nothing was started and, in a slot's
  // parent field, that there is no parent.
  if (!routine.valid()) return 0;
  if (!owner->gameObject().activeInHierarchy()) {
    Log::Warning("StartCoroutine on inactive object \"{}\" ignored", owner->gameObject().name);
    return 0;
  }
  // Release hands the coroutine frame to the slot; from here on the engine has to destroy it.
  RoutineSlot slot{++lastRoutineId_, owner->InstanceId(), owner, routine.Release()};
  routines_.push_back(std::move(slot));
  const RoutineId id = routines_.back().id;
  ResumeRoutine(routines_.size() - 1);
  return id;
}

// Turns what the routine asked for at its co_await into a deadline, a frame number or a child slot
// that RunRoutines can test.
void Engine::ArmWait(RoutineSlot& slot) {
  auto& p = slot.handle.promise();
  slot.frame = Time::frameCount;
  switch (p.wait) {
    case Routine::Wait::GameSeconds: slot.deadline = gameTime_ + p.seconds; break;
    case Routine::Wait::RealSeconds: slot.deadline = unscaledTime_ + p.seconds; break;
    default: break;
  }
  if (p.wait == Routine::Wait::Child && p.child) {
    // Taking the child out of the promise leaves its new slot as the one owner of that frame.
    Routine::Handle child = std::exchange(p.child, {});
    RoutineSlot childSlot{++lastRoutineId_, slot.ownerId, slot.owner, child};
    childSlot.parent = slot.id;
    slot.waitingForChild = true;
    const RoutineId parentId = slot.id;
    routines_.push_back(std::move(childSlot));  // deque: `slot` stays valid
    ResumeRoutine(routines_.size() - 1);
    // The child may have finished at once.
    const bool childAlive = std::any_of(routines_.begin(), routines_.end(), [&](const RoutineSlot& s) {
      return s.handle && s.parent == parentId;
    });
    if (!childAlive) slot.waitingForChild = false;
  }
}

void Engine::ResumeRoutine(std::size_t index) {
  RoutineSlot* slot = &routines_[index];
  const RoutineId id = slot->id;
  slot->waitingForChild = false;
  // A stack, since a routine's body may start another one that runs before the first has
  // suspended. KillRoutine looks here to see what is executing.
  runningRoutines_.push_back(id);
  slot->handle.resume();
  runningRoutines_.pop_back();
  // Resuming may have pushed to the deque (references stay valid) or stopped this routine.
  slot = &routines_[index];
  if (slot->id != id || !slot->handle) return;
  // A stop requested while the body ran is carried out now that it has suspended.
  if (slot->stopRequested || slot->handle.done()) {
    slot->handle.destroy();
    slot->handle = {};
    const RoutineId parent = slot->parent;
    if (parent) {
      // Whether the child finished or was stopped, its parent is free to go on.
      for (auto& s : routines_)
        if (s.id == parent) s.waitingForChild = false;
    }
    return;
  }
  ArmWait(*slot);
}

void Engine::RunRoutines() {
  // Routines started during the pass have already run to their first wait, so they are left for
  // the next frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot& s = routines_[i];
    if (!s.handle) continue;
    if (!IsLive(s.ownerId) || s.owner->IsDestroying()) {
      s.handle.destroy();
      s.handle = {};
      continue;
    }
    if (s.waitingForChild) continue;
    const auto& p = s.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::None:
      // Compares frame numbers, so a routine that began waiting during Update is not resumed later
      // in the same frame.
      case Routine::Wait::NextFrame: ready = Time::frameCount > s.frame; break;
      case Routine::Wait::GameSeconds: ready = gameTime_ + kTimeEpsilon >= s.deadline; break;
      case Routine::Wait::RealSeconds: ready = unscaledTime_ + kTimeEpsilon >= s.deadline; break;
      case Routine::Wait::Until: ready = p.condition && p.condition(); break;
      // A missing condition counts as false, so While is ready at once and Until is not.
      case Routine::Wait::While: ready = !(p.condition && p.condition()); break;
      // Reached once waitingForChild is cleared. A child that ends during this pass sits behind
      // its parent in the list, so the parent goes on in the next frame.
      case Routine::Wait::Child: ready = true; break;
    }
    if (ready) ResumeRoutine(i);
  }
  // Emptied slots stay until the pass is over, because ResumeRoutine and ArmWait hold indices and
  // references into the list.
  std::erase_if(routines_, [](const RoutineSlot& s) { return !s.handle; });
}

void Engine::KillRoutine(RoutineSlot& s) {
  // Destroying a coroutine while it executes is undefined, so a running one is only flagged and
  // ResumeRoutine destroys it after it suspends.
  if (std::find(runningRoutines_.begin(), runningRoutines_.end(), s.id) != runningRoutines_.end()) {
    s.stopRequested = true;
    return;
  }
  s.handle.destroy();
  s.handle = {};
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_) {
    if (s.handle && s.owner == owner && (s.id == id || s.parent == id)) {
      KillRoutine(s);
    }
  }
}

void Engine::StopRoutines(const Component* owner) {
  for (auto& s : routines_) {
    if (s.handle && s.owner == owner) {
      KillRoutine(s);
    }
  }
}

void Engine::StopRoutinesOf(const GameObject* object) {
  for (auto& s : routines_) {
    // This reads through the owner pointer, so IsLive must come first; StopRoutines only compares
    // the pointer.
    if (s.handle && IsLive(s.ownerId) && &s.owner->gameObject() == object) {
      KillRoutine(s);
    }
  }
}

std::size_t Engine::RunningRoutineCount() const {
  // Counts handles rather than slots, as slots emptied since the last pass are still in the list.
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.handle; }));
}
