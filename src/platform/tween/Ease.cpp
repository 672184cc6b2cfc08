/*
 * Maps a tween's progress, 0 to 1, to an eased value, and converts curves to and from their names.
 * EaseCurve clamps the progress and picks a formula by enum value. Apart from punch, which returns
 * to 0, the curves start at 0 and end at 1, though the spring, back and elastic ones leave that
 * range on the way. The name table is indexed by the enum's number, so both name functions depend
 * on its order, and the codec reads names through EaseFromName.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "platform/tween/NamedEnum.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // the usual 10% overshoot of the back curves
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half of inOut

// Four arcs of one parabola, each narrower than the last. Neighbouring arcs meet at height 1, and
// the low points between them rise from 0.75 to 0.9375 to 0.984375.
float OutBounce(float t) {
  // n is d squared, so the first arc reaches exactly 1 at t = 1/d. Changing one without the other
  // tears the arcs apart.
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    // Moves zero to the middle of the arc. At t = 1/d the shifted value is -0.5/d, whose square
    // times n is 0.25; with 0.75 added that gives 1, where the first arc ended.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Entry i names the Ease whose number is i, so the order must follow the enum. A swapped pair
// would still compile and would give the wrong curve in both directions.
constexpr std::array<std::string_view, kEaseCount> kEaseNames = {
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",    "easeInCubic",   "easeOutCubic",
    "easeInOutCubic", "easeInQuart",   "easeOutQuart",     "easeInOutQuart", "easeInQuint",
    "easeOutQuint",  "easeInOutQuint", "easeInSine",       "easeOutSine",   "easeInOutSine",
    "easeInExpo",    "easeOutExpo",    "easeInOutExpo",    "easeInCirc",    "easeOutCirc",
    "easeInOutCirc", "linear",         "spring",           "easeInBounce",  "easeOutBounce",
    "easeInOutBounce", "easeInBack",   "easeOutBack",      "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch",
};

}  // namespace

float EaseCurve(Ease ease, float t) {
  // Besides holding the end value for late progress, this keeps the roots and fractional powers
  // below real: at t = 1.1 easeInCirc would take the root of -0.21.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::linear:
      return t;
    // The power of (1 - t) brings the wobble to 0 at the end while the last factor falls from 2.2
    // to 1, so the curve finishes on 1.
    case Ease::spring:
      // A wobble whose swings shrink as it closes in on the target.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));

    case Ease::easeInQuad:
      return t * t;
    case Ease::easeOutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::easeInOutQuad:
      // Each inOut curve is the in curve and then the out curve, at half size and double speed.
      // Here both halves give 0.5 at the middle, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;

    case Ease::easeInCubic:
      return t * t * t;
    case Ease::easeOutCubic:
      return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::easeInOutCubic:
      // The 4 comes from halving (2t) cubed; the quartic and quintic versions get 8 and 16 the
      // same way.
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;

    case Ease::easeInQuart:
      return t * t * t * t;
    case Ease::easeOutQuart:
      return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::easeInOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;

    case Ease::easeInQuint:
      return t * t * t * t * t;
    case Ease::easeOutQuint:
      return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::easeInOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;

    case Ease::easeInSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::easeOutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::easeInOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;

    case Ease::easeInExpo:
      // The power alone gives 2^-10, about 0.001, at t = 0, so the start is pinned to avoid a
      // small jump.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::easeOutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::easeInOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;

    case Ease::easeInCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::easeOutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::easeInOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;

    case Ease::easeInBounce:
      // An in curve is the out curve turned round in both time and value.
      return 1.0f - OutBounce(1.0f - t);
    case Ease::easeOutBounce:
      return OutBounce(t);
    case Ease::easeInOutBounce:
      // At t = 0.25 the first half takes OutBounce(0.5) = 0.765625 and returns about 0.117.
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;

    case Ease::easeInBack:
      // Dips below 0 before rising: t = 0.5 gives about -0.088, so users of the result must accept
      // values outside 0 to 1.
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::easeOutBack: {
      // u runs from -1 to 0, which makes this the in curve mirrored; it rises above 1 before
      // settling.
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::easeInOutBack: {
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
      }
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
    }

    // Elastic: period 0.3 of the duration (0.45 for inOut), amplitude 1.
    case Ease::easeInElastic:
      if (t == 0.0f || t == 1.0f) return t;
      // The 10.75 sets the phase so that the sine is -1 at t = 1, where the negated product
      // reaches 1.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    case Ease::easeOutElastic:
      if (t == 0.0f || t == 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    case Ease::easeInOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      // At t = 0.5 the sine is -1, so both branches give 0.5 and the halves join without a step.
      const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }

    case Ease::punch:
      // A sine of period 0.3 dying away by 2^-10t; pinned to 0 at both ends so a punch lands
      // exactly where it started.
      if (t == 0.0f || t == 1.0f) return 0.0f;
      // The first and highest swing comes near a quarter period: t = 0.075 gives about 0.59.
      return std::pow(2.0f, -10.0f * t) * std::sin(t * 2.0f * kPi / 0.3f);
  }
  // Reached when `ease` matches no case, such as a stray number cast to Ease; the tween then runs
  // linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  // The range check keeps a stray number from indexing outside the table; "linear" agrees with the
  // fallback in EaseCurve.
  return i >= 0 && i < kEaseCount ? kEaseNames[static_cast<std::size_t>(i)] : std::string_view("linear");
}

// Letter case is ignored, so "EASEINQUAD" is found. An unknown name gives nullopt rather than a
// default, leaving that choice to the caller.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (tween_detail::EqualsIgnoringCase(kEaseNames[static_cast<std::size_t>(i)], name)) return static_cast<Ease>(i);
  return std::nullopt;
}

void FieldCodec<Ease>::Read(const nlohmann::json& j, FieldContext& ctx, Ease& out) {
  tween_detail::ReadNamedEnum(j, ctx, out, kEaseCount, "easing curve", EaseFromName);
}
