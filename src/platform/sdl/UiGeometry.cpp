#include "platform/sdl/UiGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace UiGeometry {
namespace {

// Where the ray from `pivot` at `angle` leaves the unit square.
glm::vec2 EdgePoint(glm::vec2 pivot, float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - pivot.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -pivot.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - pivot.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -pivot.y / d.y);
  return glm::clamp(pivot + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

}  // namespace

std::vector<glm::vec2> RadialFill(Image::FillMethod method, int origin, bool clockwise, float fill) {
  std::vector<glm::vec2> out;
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0.0f) return out;
  const float pi = glm::pi<float>();
  const int o = std::clamp(origin, 0, 3);
  glm::vec2 pivot(0.5f);
  float start = 0.0f, sweep = 0.0f;  // radians, counter-clockwise positive; clockwise sweeps are negative
  if (method == Image::FillMethod::Radial180) {
    const glm::vec2 pivots[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    const float starts[4] = {pi, 0.5f * pi, 0.0f, -0.5f * pi};
    pivot = pivots[o];
    start = starts[o];
    sweep = -pi;
  } else if (method == Image::FillMethod::Radial90) {
    const glm::vec2 pivots[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const float starts[4] = {0.5f * pi, 0.0f, -0.5f * pi, pi};
    pivot = pivots[o];
    start = starts[o];
    sweep = -0.5f * pi;
  } else {
    const float starts[4] = {-0.5f * pi, 0.0f, 0.5f * pi, pi};
    start = starts[o];
    sweep = -2.0f * pi;
  }
  if (!clockwise) {
    // A full turn starts at its origin either way; a half or quarter turn fills from the other
    // edge of its range when it runs counter-clockwise.
    if (method == Image::FillMethod::Radial90 || method == Image::FillMethod::Radial180) start += sweep;
    sweep = -sweep;
  }
  const float end = start + sweep * fill;
  const int steps = std::max(2, int(std::ceil(96.0f * fill * std::abs(sweep) / (2.0f * pi))));
  glm::vec2 prev = EdgePoint(pivot, start);
  for (int i = 1; i <= steps; ++i) {
    // Each step goes through a middle point so a step that rounds a corner keeps the corner.
    const glm::vec2 mid = EdgePoint(pivot, glm::mix(start, end, (float(i) - 0.5f) / float(steps)));
    const glm::vec2 next = EdgePoint(pivot, glm::mix(start, end, float(i) / float(steps)));
    out.insert(out.end(), {pivot, prev, mid, pivot, mid, next});
    prev = next;
  }
  return out;
}

}  // namespace UiGeometry
