/*
 * Reads event bindings from scene JSON and later carries them out by method name. Reading checks
 * the shape, component type and method, and reports problems through the context. Invoking picks
 * the object, then either sends a message to it or searches its components for the named type.
 * Both event classes run scene bindings before code listeners; a slider's value reaches dynamic
 * bindings as text and listeners as a float.
 */
#include "platform/ui/UIEvent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

// Walks up the base types, starting with the type itself; a null info gives false.
bool IsOrDerives(const TypeInfo* info, const TypeInfo* wanted) {
  for (; info; info = info->Base())
    if (info == wanted) return true;
  return false;
}

// Strings lose their JSON quotes, while a number keeps its JSON spelling: 500 becomes "500".
std::string ArgumentText(const nlohmann::json& j) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  return j.dump();
}

}  // namespace

void PersistentCall::Invoke(GameObject& owner, const std::string& dynamicValue) const {
  // The separate flag keeps a destroyed target from being mistaken for a binding to the owner.
  GameObject* g = hasTarget ? target.get() : &owner;
  if (!g) return;  // the bound object was destroyed: nothing to call
  const std::string& arg = dynamicArgument ? dynamicValue : argument;
  if (component.empty()) {
    if (!g->SendMessage(method, arg))
      Log::Warning("\"{}\": no component of \"{}\" has a method \"{}\"", owner.name, g->name, method);
    return;
  }
  const TypeInfo* wanted = ComponentRegistry::Get().Find(component);
  // Index loop: the called method may add components.
  for (std::size_t i = 0; wanted && i < g->Components().size(); ++i) {
    Component* c = g->Components()[i].get();
    if (c->IsDestroying()) continue;
    const TypeInfo* info = ComponentRegistry::Get().Of(*c);
    if (!IsOrDerives(info, wanted)) continue;
    // The first matching component that has the method takes the call and the search ends. An
    // unknown component type skips the loop and ends in the warning.
    if (const MethodInfo* m = info->FindMethod(method)) {
      m->call(*c, arg);
      return;
    }
  }
  Log::Warning("\"{}\": object \"{}\" has no {} with a method \"{}\"", owner.name, g->name, component, method);
}

void UIEvent::Invoke(GameObject& owner) const {
  // Copies: a call may rebind the event (a listener that removes all listeners).
  const auto calls = persistentCalls;
  for (const PersistentCall& c : calls) c.Invoke(owner, {});
  // Copied after the bindings have run, so a listener added by a binding is called in this round,
  // while one added by a listener waits for the next.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
}

void UIValueEvent::Invoke(GameObject& owner, float value) const {
  // Formatted once, as the shortest text that reads back to the same float: 0.5 gives "0.5".
  const std::string text = fmt::format("{}", value);
  const auto calls = persistentCalls;
  for (const PersistentCall& c : calls) c.Invoke(owner, text);
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(value);
}

void FieldCodec<PersistentCall>::Read(const nlohmann::json& j, FieldContext& ctx, PersistentCall& out) {
  if (!j.is_object()) {
    ctx.Error("a binding is {\"target\": <object>, \"method\": \"Name\", \"argument\": \"text\"}");
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "method" && k != "argument" && k != "component" && k != "dynamic")
      ctx.Error("unknown binding field \"" + k + "\"");
  }
  const auto m = j.find("method");
  if (m == j.end() || !m->is_string() || m->get<std::string>().empty()) {
    ctx.Error("a binding needs \"method\": the name of the method to call");
    return;
  }
  out.method = m->get<std::string>();
  if (auto a = j.find("argument"); a != j.end()) out.argument = ArgumentText(*a);
  if (auto d = j.find("dynamic"); d != j.end()) {
    if (!d->is_boolean()) ctx.Error("\"dynamic\" must be true or false");
    else out.dynamicArgument = d->get<bool>();
  }
  if (auto c = j.find("component"); c != j.end()) {
    const TypeInfo* info = c->is_string() ? ComponentRegistry::Get().Find(c->get<std::string>()) : nullptr;
    if (!info) {
      ctx.Error("a binding's \"component\" must name a component type; " + c->dump() + " does not");
      return;
    }
    // Relies on out.method, so the method has to be read before the component.
    if (!info->FindMethod(out.method)) {
      ctx.Error(info->name + " has no method \"" + out.method + "\" that can be bound");
      return;
    }
    out.component = info->name;
  }
  if (auto t = j.find("target"); t != j.end() && !t->is_null()) {
    out.hasTarget = true;
    const std::string method = out.method;
    // Without a component name the method could not be checked above, so the check waits until the
    // target is known.
    const bool checkAny = out.component.empty();
    // The callback refers to out and ctx, so both must still exist when it runs; the method name
    // is its own copy.
    ctx.ResolveObject(*t, [&out, &ctx, method, checkAny](GameObject* g) {
      out.target = g;
      if (!g || !checkAny) return;
      for (const auto& c : g->Components()) {
        const TypeInfo* info = ComponentRegistry::Get().Of(*c);
        if (info && info->FindMethod(method)) return;
      }
      ctx.Error("no component of \"" + g->name + "\" has a method \"" + method + "\" that can be bound");
    });
  }
}

void FieldCodec<UIEvent>::Read(const nlohmann::json& j, FieldContext& ctx, UIEvent& out) {
  FieldCodec<std::vector<PersistentCall>>::Read(j, ctx, out.persistentCalls);
}

void FieldCodec<UIValueEvent>::Read(const nlohmann::json& j, FieldContext& ctx, UIValueEvent& out) {
  FieldCodec<std::vector<PersistentCall>>::Read(j, ctx, out.persistentCalls);
}
