/*
 * Keeps a mesh's bounds and version in step with its public arrays. Direct edits need MarkChanged
 * afterwards, while Append updates both values itself. The two Recalculate methods leave the
 * version alone, so a GPU copy keyed on it would not notice them. RecalculateNormals does not
 * check index ranges; IsValid does.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <glm/gtc/matrix_inverse.hpp>

std::uint64_t Mesh::NextVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  glm::vec3 mn = vertices[0], mx = vertices[0];
  for (const auto& v : vertices) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), glm::vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Clockwise front faces in a left-handed frame: (b-a)x(c-a) points outwards.
    const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is left unnormalised because its length is twice the triangle's area,
    // which gives the area weighting: a face with legs 2 and 3 adds a vector of length 6, one with
    // legs 1 and 1 a vector of length 1.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    const float len = glm::length(n);
    // A vertex that no face uses, or whose faces cancel out, has no direction to normalise and
    // gets straight up.
    n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
  }
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  version_ = NextVersion();
}

void Mesh::Append(const Mesh& other, const glm::mat4& m, const glm::vec4& tint) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // An array present on either side is kept for all vertices, filled with neutral values.
  const bool withColors = !colors.empty() || tint != glm::vec4(1.0f) || !other.colors.empty();
  const bool withNormals = !normals.empty() || !other.normals.empty();
  const bool withUv = !uv.empty() || !other.uv.empty();
  // Existing vertices are padded before new ones are pushed, so the arrays stay parallel.
  if (withColors) colors.resize(vertices.size(), glm::vec4(1.0f));
  if (withNormals) normals.resize(vertices.size(), glm::vec3(0, 1, 0));
  if (withUv) uv.resize(vertices.size(), glm::vec2(0.0f));

  const glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
  // A mirroring transform turns the winding inside out; swap two corners to keep faces outward.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  // Read before the loop pushes anything: an empty mesh takes the new part's bounds as they are
  // instead of merging them with its old ones.
  const bool wasEmpty = vertices.empty();
  glm::vec3 mn(0.0f), mx(0.0f);
  for (std::size_t i = 0; i < other.vertices.size(); ++i) {
    const glm::vec3 p = glm::vec3(m * glm::vec4(other.vertices[i], 1.0f));
    mn = i == 0 ? p : glm::min(mn, p);
    mx = i == 0 ? p : glm::max(mx, p);
    vertices.push_back(p);
    if (withNormals) normals.push_back(other.normals.empty() ? glm::vec3(0, 1, 0) : glm::normalize(nm * other.normals[i]));
    if (withUv) uv.push_back(other.uv.empty() ? glm::vec2(0.0f) : other.uv[i]);
    if (withColors) colors.push_back((other.colors.empty() ? glm::vec4(1.0f) : other.colors[i]) * tint);
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    // With base 4, the triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when mirrored.
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
  // Grow the bounds by the new part only: merging thousands of pieces stays linear.
  if (!other.vertices.empty()) {
    if (wasEmpty) bounds_ = Bounds::FromMinMax(mn, mx);
    else bounds_.Encapsulate(Bounds::FromMinMax(mn, mx));
  }
  version_ = NextVersion();
}

bool Mesh::IsValid() const {
  const auto n = vertices.size();
  if (!normals.empty() && normals.size() != n) return false;
  if (!uv.empty() && uv.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (auto i : indices)
    if (i >= n) return false;
  return true;
}
