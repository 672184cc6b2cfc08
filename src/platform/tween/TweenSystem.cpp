/*
 * Owns the live tweens and advances them once per frame. OnTweens walks the list and hands each
 * eligible tween to Step, which runs down the delay, calls Begin to capture the start and end
 * values, then blends between them through Apply and reports finished legs through Complete.
 * running_ points, without owning, at the started tween of each kind on each object, so Begin can
 * stop the one it replaces. Ending a tween only marks it dead; Compact frees it after the walk, so
 * callbacks may add or stop tweens at any point.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tween_detail {
namespace {

// Float steps do not add up exactly (fifty 0.02 s frames are not quite one second); a leg or a
// delay this close to its end counts as ended, so a 1 s tween ends on the fiftieth frame.
constexpr double kTimeEpsilon = 1e-6;

// The id is checked first because the object pointer may dangle once the object is freed.
bool Alive(const TweenState& s) { return Object::IsAlive(s.objectId) && !s.object->IsDestroying(); }

bool SlotAlive(const ColorSlot& slot) {
  return Object::IsAlive(slot.componentId) && !slot.component->IsDestroying();
}

glm::vec3 Select(const glm::bvec3& axes, const glm::vec3& given, const glm::vec3& otherwise) {
  return {axes.x ? given.x : otherwise.x, axes.y ? given.y : otherwise.y, axes.z ? given.z : otherwise.z};
}

glm::vec4 Select(const glm::bvec4& channels, const glm::vec4& given, const glm::vec4& otherwise) {
  return {channels.x ? given.x : otherwise.x, channels.y ? given.y : otherwise.y, channels.z ? given.z : otherwise.z,
          channels.w ? given.w : otherwise.w};
}

// The turn from `from` to `to` the short way round, in (-180, 180].
float ShortestTurn(float from, float to) {
  // fmod leaves d strictly between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then +20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

glm::vec3 Read(const TweenState& s) {
  const Transform& t = s.object->transform();
  switch (s.kind) {
    case Kind::Move:
      return s.isLocal ? t.LocalPosition() : t.Position();
    case Kind::Rotate:
      return s.isLocal ? t.LocalEulerAngles() : t.EulerAngles();
    default:
      return t.LocalScale();
  }
}

// Writes the axes the tween names; rotations are written whole (see TweenDef.h).
void Write(TweenState& s, const glm::vec3& v) {
  Transform& t = s.object->transform();
  switch (s.kind) {
    // The axes a tween does not name are read afresh on each write, so another mover's changes to
    // them survive.
    case Kind::Move:
      if (s.isLocal) {
        t.SetLocalPosition(Select(s.axes, v, t.LocalPosition()));
      } else {
        t.SetPosition(Select(s.axes, v, t.Position()));
      }
      break;
    case Kind::Rotate:
      if (s.isLocal) {
        t.SetLocalEulerAngles(v);
      } else {
        t.SetEulerAngles(v);
      }
      break;
    default:
      t.SetLocalScale(Select(s.axes, v, t.LocalScale()));
      break;
  }
}

// Each slot keeps the component's id beside its pointers so SlotAlive can tell later whether they
// still point to a live component.
void CollectColors(GameObject& g, bool children, std::vector<ColorSlot>& out) {
  for (const auto& c : g.Components()) {
    if (c->IsDestroying()) continue;
    if (auto* target = dynamic_cast<ColorTarget*>(c.get())) out.push_back({c.get(), c->InstanceId(), target});
  }
  if (!children) return;
  for (Transform* child : g.transform().Children()) CollectColors(child->gameObject(), true, out);
}

void WriteColor(const TweenState& s, ColorSlot& slot, const glm::vec4& v) {
  slot.target->SetTweenColor(Color(Select(s.channels, v, slot.target->GetTweenColor().ToVec4())));
}

// Reads where the tween starts from and computes where it goes. From tweens do this when they
// are made (they jump at once), the others when their delay ends.
void Capture(TweenState& s) {
  if (s.kind == Kind::Value) return;
  if (s.kind == Kind::Color) {
    s.colors.clear();
    CollectColors(*s.object, s.includeChildren, s.colors);
    for (ColorSlot& slot : s.colors) {
      const glm::vec4 current = slot.target->GetTweenColor().ToVec4();
      const glm::vec4 given = Select(s.channels, s.givenColor, current);
      slot.from = s.mode == Mode::From ? given : current;
      slot.to = s.mode == Mode::From ? current : given;
    }
    return;
  }
  // (A punch only needs `from`: the rest scale it lands back on.)
  const glm::vec3 current = Read(s);
  switch (s.mode) {
    case Mode::To:
      s.from = current;
      s.to = Select(s.axes, s.given, current);
      // Moves the target to the equivalent angle nearest the start: 350 to 10 becomes 350 to 370,
      // so the blend turns 20 degrees forwards instead of 340 back.
      if (s.kind == Kind::Rotate)
        for (int i = 0; i < 3; ++i) s.to[i] = s.from[i] + ShortestTurn(s.from[i], s.to[i]);
      break;
    case Mode::From:
      s.to = current;
      s.from = Select(s.axes, s.given, current);
      if (s.kind == Kind::Rotate)
        for (int i = 0; i < 3; ++i) s.from[i] = s.to[i] + ShortestTurn(s.to[i], s.from[i]);
      break;
    case Mode::Add:
      s.from = current;
      s.to = current + Select(s.axes, s.given, glm::vec3(0.0f));
      break;
    case Mode::By: {
      s.from = current;
      if (s.kind == Kind::Move) {
        const Transform& t = s.object->transform();
        const glm::vec3 offset = Select(s.axes, s.given, glm::vec3(0.0f));
        s.to = current + (s.isLocal ? t.LocalRotation() : t.Rotation()) * offset;
      } else if (s.kind == Kind::Rotate) {
        s.to = current + Select(s.axes, s.given, glm::vec3(0.0f)) * 360.0f;
      } else {
        s.to = current * Select(s.axes, s.given, glm::vec3(1.0f));
      }
      break;
    }
  }
  // By offsets along the object's own axes move every axis.
  if (s.kind == Kind::Move && s.mode == Mode::By) s.axes = glm::bvec3(true);
}

// From tweens put the object at their start at once.
void PlaceAtStart(TweenState& s) {
  if (s.kind == Kind::Color) {
    for (ColorSlot& slot : s.colors)
      if (SlotAlive(slot)) WriteColor(s, slot, slot.from);
  } else if (s.kind != Kind::Value) {
    Write(s, s.from);
  }
}

}  // namespace

TweenSystem& TweenSystem::Get() {
  // Never destroyed: the engine keeps a pointer to it for the whole run.
  static TweenSystem* system = [] {
    auto* s = new TweenSystem();
    Engine::Get().AddSystem(s);
    return s;
  }();
  return *system;
}

TweenId TweenSystem::Add(std::unique_ptr<TweenState> state) {
  TweenState& s = *state;
  s.id = ++lastId_;
  s.createdFrame = Time::frameCount;
  // Capture has to come before the jump, or the start value would be read back as the target.
  if (s.mode == Mode::From) {
    Capture(s);
    PlaceAtStart(s);
  }
  tweens_.push_back(std::move(state));
  return s.id;
}

// Only marks tweens dead; Compact frees them at the end of a tween phase, which lets callbacks
// stop tweens, their own included, while OnTweens is walking the list.
int TweenSystem::Stop(const std::function<bool(const TweenState&)>& which) {
  int stopped = 0;
  for (const auto& s : tweens_) {
    if (s->dead || !which(*s)) continue;
    Kill(*s);
    ++stopped;
  }
  return stopped;
}

int TweenSystem::Count(const std::function<bool(const TweenState&)>& which) const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [&](const auto& s) { return !s->dead && which(*s); }));
}

void TweenSystem::OnTweens(float dt, float unscaledDt) {
  const std::int64_t frame = Time::frameCount;
  advancing_ = true;
  // Index loop over the tweens that existed when the phase began: callbacks may add more (they
  // wait for the next frame) and only mark tweens dead, so the pointers stay valid.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
    TweenState& s = *tweens_[i];
    if (s.dead || s.createdFrame == frame) continue;
    if (!Alive(s)) {
      Kill(s);
      continue;
    }
    if (!s.object->activeInHierarchy()) continue;
    const double step = s.ignoreTimeScale ? unscaledDt : dt;
    if (step <= 0.0) continue;
    Step(s, step);
  }
  advancing_ = false;
  // Waits until the loop ends, since compacting would free states and shift indices still in use.
  if (needsCompaction_) Compact();
}

void TweenSystem::OnEngineReset() {
  // In mid-phase the tween whose callback led here is still being stepped, so tweens are only
  // marked; the loop skips them and Compact clears them.
  if (advancing_) {
    for (const auto& s : tweens_) Kill(*s);
    return;
  }
  tweens_.clear();
  running_.clear();
  needsCompaction_ = false;
}

void TweenSystem::Step(TweenState& s, double dt) {
  if (!s.started) {
    s.delayLeft -= dt;
    if (s.delayLeft > kTimeEpsilon) return;
    // Time left over from the delay counts towards the tween: 0.01 s of delay and a 0.03 s step
    // leave 0.02 s.
    dt = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0.0;
    Begin(s);
  }
  // Handled apart from the loop below, which would not finish by itself for a looping tween of
  // zero length. Such a tween ends once, whatever its loop type.
  if (s.duration <= 0.0) {
    Apply(s, 1.0f);
    // A value callback may have stopped the tween, and a stopped tween must not complete.
    if (s.dead) return;
    Kill(s);
    Complete(s);
    return;
  }
  s.elapsed += dt;
  // One pass per finished leg, so a long step can complete several: 0.25 s with a 0.1 s duration
  // ends two legs and carries 0.05 s on.
  while (s.elapsed >= s.duration - kTimeEpsilon) {
    s.elapsed = std::max(0.0, s.elapsed - s.duration);
    Apply(s, s.forward ? 1.0f : 0.0f);
    if (s.dead) return;
    if (s.loop == Loop::none) {
      // Gone before its completion call, so that call sees the object free of it.
      Kill(s);
      Complete(s);
      return;
    }
    if (s.loop == Loop::pingPong) s.forward = !s.forward;
    Complete(s);
    if (s.dead) return;
  }
  // Places the tween by the time carried into the current leg. After a restart this puts it back
  // near the start in the same step; a backward leg runs through the curve in reverse.
  const float t = static_cast<float>(s.elapsed / s.duration);
  Apply(s, s.forward ? t : 1.0f - t);
}

void TweenSystem::Begin(TweenState& s) {
  // From tweens were captured in Add and placed at their start, so capturing again would lose
  // their target.
  if (s.mode != Mode::From) Capture(s);
  if (s.kind != Kind::Value) {
    // One slot per object and kind, so scale and punch do not replace each other. The old tween is
    // killed before the slot is overwritten, because Kill empties the slot it holds.
    TweenState*& slot = running_[s.objectId][static_cast<std::size_t>(s.kind)];
    if (slot && slot != &s) Kill(*slot);
    slot = &s;
  }
  s.started = true;
}

void TweenSystem::Apply(TweenState& s, float legPosition) {
  const float f = EaseCurve(s.kind == Kind::Punch ? Ease::punch : s.ease, legPosition);
  switch (s.kind) {
    case Kind::Move: {
      Transform& t = s.object->transform();
      const glm::vec3 before = s.orientToPath ? t.Position() : glm::vec3(0.0f);
      Write(s, s.from + (s.to - s.from) * f);
      if (s.orientToPath) {
        const glm::vec3 after = t.Position();
        const glm::vec3 travel = after - before;
        // Looks as far ahead as the last move: going from x = 0 to 1, it faces x = 2. Moves under
        // about a millionth of a unit keep the old facing.
        if (glm::length2(travel) > 1e-12f) t.LookAt(after + travel);
      }
      break;
    }
    case Kind::Rotate:
    case Kind::Scale:
      Write(s, s.from + (s.to - s.from) * f);
      break;
    case Kind::Punch:
      // The punch curve is 0 at both ends, so the last write restores `from`.
      Write(s, s.from + s.given * f);
      break;
    case Kind::Color:
      for (ColorSlot& slot : s.colors)
        if (SlotAlive(slot)) WriteColor(s, slot, slot.from + (slot.to - slot.from) * f);
      break;
    case Kind::Value: {
      const float v = s.valueFrom + (s.valueTo - s.valueFrom) * f;
      if (s.onUpdateFn) s.onUpdateFn(v);
      // onUpdateFn may have stopped this tween, in which case the named call is skipped.
      if (s.onUpdate.empty() || s.dead) break;
      GameObject* target = s.hasUpdateTarget ? s.onUpdateTarget.get() : (Alive(s) ? s.object : nullptr);
      if (target && !target->SendMessage(s.onUpdate, fmt::format("{}", v)))
        Log::Warning("value tween on \"{}\": nothing on \"{}\" has a method \"{}\"", s.object->name, target->name,
                     s.onUpdate);
      break;
    }
  }
}

void TweenSystem::Complete(TweenState& s) {
  if (s.onComplete.empty()) return;
  GameObject* target = s.hasCompleteTarget ? s.onCompleteTarget.get() : (Alive(s) ? s.object : nullptr);
  if (!target || target->IsDestroying()) return;
  if (!target->SendMessage(s.onComplete))
    Log::Warning("tween on \"{}\": nothing on \"{}\" has a method \"{}\"", s.object->name, target->name, s.onComplete);
}

void TweenSystem::Kill(TweenState& s) {
  if (s.dead) return;
  s.dead = true;
  needsCompaction_ = true;
  if (!s.started || s.kind == Kind::Value) return;
  auto it = running_.find(s.objectId);
  // Begin may have found the slot held by another tween, so it is cleared only if this one still
  // holds it.
  if (it != running_.end() && it->second[static_cast<std::size_t>(s.kind)] == &s)
    it->second[static_cast<std::size_t>(s.kind)] = nullptr;
}

void TweenSystem::Compact() {
  // Kill has already cleared the running_ slots of these tweens, so freeing them leaves no pointer
  // behind there. The survivors keep their order, which is the order they advance in.
  std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& s) { return s->dead; });
  std::erase_if(running_, [](const auto& entry) {
    return std::all_of(entry.second.begin(), entry.second.end(), [](const TweenState* s) { return s == nullptr; });
  });
  needsCompaction_ = false;
}

}  // namespace tween_detail
