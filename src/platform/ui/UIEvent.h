#pragma once
// What a button click or a slider change calls: bindings written in the scene (a target object,
// a method name and a string argument, called by name through the registry) plus listeners that
// code adds at run time.
//
// In a scene file an event is a list of bindings:
//   "onClick": [{"target": <object reference>, "method": "OnButtonClick", "argument": "Retry"},
//               {"target": ..., "component": "LevelEnabler", "method": "OnButtonClick", "argument": "Home"}]
// Without "target" the binding calls the event's own object. Without "component" every component
// of the target that has the method receives it (GameObject::SendMessage); with it, only
// components of that registered type (or derived from it). For a slider's value event,
// "dynamic": true passes the new value as the argument instead of "argument".
// A binding that reaches no method is logged; a destroyed target is skipped.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"

class GameObject;

struct PersistentCall {
  Handle<GameObject> target;  // read only when hasTarget
  bool hasTarget = false;     // false: the event's own object
  std::string component;      // "" = any component with the method
  std::string method;
  std::string argument;
  bool dynamicArgument = false;

  // Calls the method; `dynamicValue` is used instead of `argument` for dynamic bindings.
  void Invoke(GameObject& owner, const std::string& dynamicValue) const;
};

// An event without a value (a click).
class UIEvent {
 public:
  std::vector<PersistentCall> persistentCalls;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Scene bindings first, then listeners, each in the order added.
  void Invoke(GameObject& owner) const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// An event carrying a float (a slider's new value).
class UIValueEvent {
 public:
  std::vector<PersistentCall> persistentCalls;

  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(GameObject& owner, float value) const;

 private:
  std::vector<std::function<void(float)>> listeners_;
};

template <>
struct FieldCodec<PersistentCall> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, PersistentCall& out);
};
template <>
struct FieldCodec<UIEvent> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, UIEvent& out);
};
template <>
struct FieldCodec<UIValueEvent> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, UIValueEvent& out);
};
