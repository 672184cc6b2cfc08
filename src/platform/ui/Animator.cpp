/*
 * Keeps a map of named booleans and switches objects on or off by it. Awake seeds the map from the
 * scene's list, SetBool changes one entry, and ApplyBindings then walks the bindings and sets each
 * target's active state from the whole map. The codecs at the top turn the scene's JSON into the
 * two lists that Awake and ApplyBindings read.
 */
#include "platform/ui/Animator.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

void FieldCodec<AnimatorParameter>::Read(const nlohmann::json& j, FieldContext& ctx, AnimatorParameter& out) {
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
    ctx.Error("an animator parameter is {\"name\": \"Walk\", \"value\": false}");
    return;
  }
  out.name = j["name"].get<std::string>();
  if (j.contains("value")) FieldCodec<bool>::Read(j["value"], ctx, out.value);
}

void FieldCodec<AnimatorBinding>::Read(const nlohmann::json& j, FieldContext& ctx, AnimatorBinding& out) {
  if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string()) {
    ctx.Error("an animator binding is {\"parameter\": \"Walk\", \"object\": \"child/path\", \"activeWhen\": true}");
    return;
  }
  out.parameter = j["parameter"].get<std::string>();
  if (j.contains("object")) FieldCodec<std::string>::Read(j["object"], ctx, out.object);
  if (j.contains("activeWhen")) FieldCodec<bool>::Read(j["activeWhen"], ctx, out.activeWhen);
}

FERRO_COMPONENT(Animator) { type.Field("parameters", &Animator::parameters).Field("bindings", &Animator::bindings); }

void Animator::Awake() {
  // Fixed once here: SetBool refuses unknown names by this flag, so entries added to the list
  // later do not count.
  declared_ = !parameters.empty();
  // emplace keeps an existing entry, so of two parameters with one name the first wins.
  for (const AnimatorParameter& p : parameters) values_.emplace(p.name, p.value);
}

bool Animator::HasParameter(const std::string& name) const { return values_.count(name) != 0; }

void Animator::SetBool(const std::string& name, bool value) {
  if (declared_ && !values_.count(name)) {
    // One set serves all animators, so a missing name is logged once per run.
    static std::set<std::string> reported;
    if (reported.insert(name).second)
      Log::Warning("animator of \"{}\" has no parameter \"{}\"", gameObject().name, name);
    return;
  }
  values_[name] = value;
  if (isActiveAndEnabled()) ApplyBindings();
}

bool Animator::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

void Animator::ApplyBindings() {
  for (const AnimatorBinding& b : bindings) {
    Transform* t = b.object.empty() ? &transform() : transform().Find(b.object);
    if (!t) {
      Log::Warning("animator of \"{}\": no object \"{}\" for parameter \"{}\"", gameObject().name, b.object, b.parameter);
      continue;
    }
    // An unrecorded parameter reads as false, so a binding with activeWhen false shows its object.
    const bool active = GetBool(b.parameter) == b.activeWhen;
    if (t->gameObject().activeSelf() != active) t->gameObject().SetActive(active);
  }
}
