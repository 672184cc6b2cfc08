#pragma once
// An axis-aligned box, used to cull renderers and to pick the lights that reach them.
#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size on each axis

  static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) {
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }

  void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
  bool Contains(const glm::vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
  glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
  float SqrDistance(const glm::vec3& p) const {
    const glm::vec3 d = p - ClosestPoint(p);
    return glm::dot(d, d);
  }

  // The box around this box after an affine transform.
  Bounds Transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    const glm::mat3 a = glm::mat3(m);
    glm::vec3 e{0.0f};
    for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
    return {c, e};
  }
};
