/*
 * A plain value of four floats, opaque white by default, that converts to and from glm::vec4.
 * Nothing here clamps the components.
 */
#pragma once
// An RGBA colour with components in 0..1, as materials, texts and images use it.
#include <glm/glm.hpp>

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Explicit, so a vec4 with another meaning does not turn into a colour unnoticed.
  explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;

  // Alpha is blended too, and t outside 0..1 extrapolates: 0 to 1 at t = 1.5 gives 1.5.
  static Color Lerp(const Color& x, const Color& y, float t) { return Color(glm::mix(x.ToVec4(), y.ToVec4(), t)); }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
