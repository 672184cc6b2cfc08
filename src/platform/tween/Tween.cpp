/*
 * Turns each public tween call into a TweenState and queues it with the TweenSystem singleton,
 * which does the animating. A call first checks the object, then Make copies the shared fields,
 * then the helper for its kind fills in the target values and the mask of axes or channels they
 * apply to. No tween is kept here: stopping and counting are searches of the system's list with a
 * predicate. The state must be complete before Add, because Add moves From tweens to their start
 * at once.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

using tween_detail::Kind;
using tween_detail::Mode;
using tween_detail::TweenState;
using tween_detail::TweenSystem;

namespace {

// A missing object is logged, while one already being destroyed is refused silently; the callers
// return id 0 for both. kNames is indexed by the Kind value, so the two orders must agree.
bool Usable(const GameObject* object, Kind kind) {
  static constexpr const char* kNames[] = {"move", "rotate", "scale", "punch", "colour", "value"};
  if (!object) {
    Log::Warning("{} tween on a missing object ignored", kNames[static_cast<int>(kind)]);
    return false;
  }
  return !object->IsDestroying();
}

// The fields every definition has; the easing, loop and space where the kind has them.
template <class Def>
std::unique_ptr<TweenState> Make(GameObject* object, Kind kind, Mode mode, const Def& d) {
  auto s = std::make_unique<TweenState>();
  s->kind = kind;
  s->mode = mode;
  s->object = object;
  s->objectId = object->InstanceId();
  s->duration = d.time;
  // A negative delay counts as none.
  s->delayLeft = std::max(0.0f, d.delay);
  // A definition without one of these fields leaves the state's default in place; PunchDef, for
  // example, has neither ease nor loop.
  if constexpr (requires { d.ease; }) s->ease = d.ease;
  if constexpr (requires { d.loop; }) s->loop = d.loop;
  if constexpr (requires { d.isLocal; }) s->isLocal = d.isLocal;
  if constexpr (requires { d.includeChildren; }) s->includeChildren = d.includeChildren;
  s->ignoreTimeScale = d.ignoreTimeScale;
  s->onComplete = d.onComplete;
  // The flag separates a target that was never given from one that has since gone: only the first
  // falls back to the tweened object.
  if (d.onCompleteTarget) {
    s->onCompleteTarget = d.onCompleteTarget;
    s->hasCompleteTarget = true;
  }
  s->name = d.name;
  return s;
}

// The vector is applied first so single axes can overwrite it: (1, 2, 3) with y = 5 gives (1, 5,
// 3) on all axes, while y = 5 alone marks just y.
void SetAxes(TweenState& s, const std::optional<glm::vec3>& all, const std::optional<float>& x,
             const std::optional<float>& y, const std::optional<float>& z) {
  if (all) {
    s.given = *all;
    s.axes = glm::bvec3(true);
  }
  const std::optional<float>* one[3] = {&x, &y, &z};
  for (int i = 0; i < 3; ++i) {
    if (!*one[i]) continue;
    s.given[i] = **one[i];
    s.axes[i] = true;
  }
}

template <class Def>
TweenId Vector(GameObject* object, Kind kind, Mode mode, const Def& d, const std::optional<glm::vec3>& all) {
  if (!Usable(object, kind)) return 0;
  auto s = Make(object, kind, mode, d);
  SetAxes(*s, all, d.x, d.y, d.z);
  if constexpr (requires { d.orientToPath; }) s->orientToPath = d.orientToPath;
  return TweenSystem::Get().Add(std::move(s));
}

// Same rule as SetAxes, over four channels: single channels overwrite the whole colour.
TweenId Colour(GameObject* object, Mode mode, const ColorDef& d) {
  if (!Usable(object, Kind::Color)) return 0;
  auto s = Make(object, Kind::Color, mode, d);
  if (d.color) {
    s->givenColor = d.color->ToVec4();
    s->channels = glm::bvec4(true);
  }
  const std::optional<float>* one[4] = {&d.r, &d.g, &d.b, &d.a};
  for (int i = 0; i < 4; ++i) {
    if (!*one[i]) continue;
    s->givenColor[i] = **one[i];
    s->channels[i] = true;
  }
  return TweenSystem::Get().Add(std::move(s));
}

// A colour tween masked to alpha; sharing Kind::Color is what makes a starting fade replace a
// running colour tween, and the reverse.
TweenId Fade(GameObject* object, Mode mode, const FadeDef& d) {
  if (!Usable(object, Kind::Color)) return 0;
  auto s = Make(object, Kind::Color, mode, d);
  s->givenColor.a = d.alpha;
  s->channels = glm::bvec4(false, false, false, true);
  return TweenSystem::Get().Add(std::move(s));
}

// Tweens are matched to objects by id: a freed object's address may already hold a new object.
std::uint64_t IdOf(const GameObject* o) { return o ? o->InstanceId() : 0; }

}  // namespace

TweenId Tween::MoveTo(GameObject* o, const MoveDef& d) { return Vector(o, Kind::Move, Mode::To, d, d.position); }
TweenId Tween::MoveFrom(GameObject* o, const MoveDef& d) { return Vector(o, Kind::Move, Mode::From, d, d.position); }
TweenId Tween::MoveAdd(GameObject* o, const MoveDef& d) { return Vector(o, Kind::Move, Mode::Add, d, d.position); }
TweenId Tween::MoveBy(GameObject* o, const MoveDef& d) { return Vector(o, Kind::Move, Mode::By, d, d.position); }

TweenId Tween::RotateTo(GameObject* o, const RotateDef& d) { return Vector(o, Kind::Rotate, Mode::To, d, d.rotation); }
TweenId Tween::RotateFrom(GameObject* o, const RotateDef& d) { return Vector(o, Kind::Rotate, Mode::From, d, d.rotation); }
TweenId Tween::RotateAdd(GameObject* o, const RotateDef& d) { return Vector(o, Kind::Rotate, Mode::Add, d, d.rotation); }
TweenId Tween::RotateBy(GameObject* o, const RotateDef& d) { return Vector(o, Kind::Rotate, Mode::By, d, d.rotation); }

TweenId Tween::ScaleTo(GameObject* o, const ScaleDef& d) { return Vector(o, Kind::Scale, Mode::To, d, d.scale); }
TweenId Tween::ScaleFrom(GameObject* o, const ScaleDef& d) { return Vector(o, Kind::Scale, Mode::From, d, d.scale); }
TweenId Tween::ScaleAdd(GameObject* o, const ScaleDef& d) { return Vector(o, Kind::Scale, Mode::Add, d, d.scale); }
TweenId Tween::ScaleBy(GameObject* o, const ScaleDef& d) { return Vector(o, Kind::Scale, Mode::By, d, d.scale); }

// The mode only makes Capture record the rest scale in `from`; Apply adds the amount as an offset
// and does not use `to`.
TweenId Tween::PunchScale(GameObject* o, const PunchDef& d) { return Vector(o, Kind::Punch, Mode::To, d, d.amount); }

TweenId Tween::ColorTo(GameObject* o, const ColorDef& d) { return Colour(o, Mode::To, d); }
TweenId Tween::ColorFrom(GameObject* o, const ColorDef& d) { return Colour(o, Mode::From, d); }
TweenId Tween::FadeTo(GameObject* o, const FadeDef& d) { return Fade(o, Mode::To, d); }
TweenId Tween::FadeFrom(GameObject* o, const FadeDef& d) { return Fade(o, Mode::From, d); }

// Both ends come from the definition, so no axes are set and nothing is read from the object.
TweenId Tween::ValueTo(GameObject* o, const ValueDef& d) {
  if (!Usable(o, Kind::Value)) return 0;
  auto s = Make(o, Kind::Value, Mode::To, d);
  s->valueFrom = d.from;
  s->valueTo = d.to;
  s->onUpdate = d.onUpdate;
  if (d.onUpdateTarget) {
    s->onUpdateTarget = d.onUpdateTarget;
    s->hasUpdateTarget = true;
  }
  s->onUpdateFn = d.onUpdateFn;
  return TweenSystem::Get().Add(std::move(s));
}

int Tween::StopAll(const GameObject* o) {
  return TweenSystem::Get().Stop([id = IdOf(o)](const TweenState& s) { return s.objectId == id; });
}

int Tween::StopByName(const GameObject* o, std::string_view name) {
  return TweenSystem::Get().Stop(
      [id = IdOf(o), name](const TweenState& s) { return s.objectId == id && s.name == name; });
}

int Tween::StopByName(std::string_view name) {
  return TweenSystem::Get().Stop([name](const TweenState& s) { return s.name == name; });
}

// Ids are handed out by counting up, so at most one tween matches; false means it had already
// ended or been stopped, or never existed.
bool Tween::Stop(TweenId id) {
  return TweenSystem::Get().Stop([id](const TweenState& s) { return s.id == id; }) > 0;
}

int Tween::Count(const GameObject* o) {
  return TweenSystem::Get().Count([id = IdOf(o)](const TweenState& s) { return s.objectId == id; });
}

int Tween::Count() {
  return TweenSystem::Get().Count([](const TweenState&) { return true; });
}

// A tween that does not loop is marked dead before its onComplete call, so it already reads as
// inactive inside that callback.
bool Tween::IsActive(TweenId id) {
  return TweenSystem::Get().Count([id](const TweenState& s) { return s.id == id; }) > 0;
}
