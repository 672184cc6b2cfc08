#pragma once
// An animation state machine reduced to what the game needs: boolean parameters that the
// game's components set by name, and, optionally, objects that a parameter shows or hides.
//
// Scene fields:
//   "parameters": [{"name": "Walk", "value": false}, ...] -- the parameters and their starting
//       values. When the list is given, setting a name not in it is logged and ignored, as the
//       animation controller would; without a list any name is recorded.
//   "bindings": [{"parameter": "Walk", "object": "Body/WalkPose", "activeWhen": true}, ...] --
//       the object (a path below the animator's object; "" for the object itself) is active
//       exactly while the parameter equals activeWhen. Applied whenever a value changes, and
//       when the animator is enabled.
// A disabled animator still records values; it applies its bindings when enabled again.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

struct AnimatorParameter {
  std::string name;
  bool value = false;
};

struct AnimatorBinding {
  std::string parameter;
  std::string object;
  bool activeWhen = true;
};

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorBinding> bindings;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  void Awake() override;
  void OnEnable() override { ApplyBindings(); }

 private:
  void ApplyBindings();
  std::map<std::string, bool> values_;
  bool declared_ = false;
};

template <>
struct FieldCodec<AnimatorParameter> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, AnimatorParameter& out);
};
template <>
struct FieldCodec<AnimatorBinding> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, AnimatorBinding& out);
};
