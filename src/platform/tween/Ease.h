#pragma once
// Easing curves: how a tween's progress through its duration maps to progress towards its target.
//
// Every curve takes t in 0..1 (clamped) and returns 0 at t = 0 and 1 at t = 1, with the standard
// shapes of the quad, cubic, quart, quint, sine, expo, circ, back, elastic and bounce families.
// Back and elastic overshoot outside 0..1 on the way; spring overshoots and settles. Two curves are
// special: `spring` is a damped wobble that lands on 1, and `punch` starts and ends at 0 (it is the
// shape of a punch tween: an offset that kicks out and dies away).
//
// Scene files name curves by these names (any letter case, e.g. "easeoutback") or by number.
#include <optional>
#include <string_view>

#include "platform/core/Registry.h"

// The numbers are the order the scene data uses; keep them.
enum class Ease : int {
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  linear,
  spring,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
  punch,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::punch) + 1;

// The curve's value at t (clamped to 0..1).
float EaseCurve(Ease ease, float t);

std::string_view EaseName(Ease ease);
// Case-insensitive; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

// Scene fields of type Ease accept a curve name or its number.
template <>
struct FieldCodec<Ease> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, Ease& out);
};
