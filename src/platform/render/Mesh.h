#pragma once
// Triangle geometry in object space, shared between renderers (std::shared_ptr<Mesh>).
//
// Arrays are parallel: one normal, uv and colour per vertex (normals, uv and colours may be empty;
// a missing colour is white). Indices are triangles wound clockwise when seen from their front
// side, as usual in a left-handed frame; the back side is culled unless the material is two-sided.
// Whoever edits the arrays after the mesh was drawn calls MarkChanged() so the GPU copy is redone.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/Bounds.h"

class Mesh {
 public:
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec4> colors;
  std::vector<std::uint32_t> indices;

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals: area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Call after editing the arrays: recomputes the bounds and bumps the version.
  void MarkChanged();
  // Unique across all meshes and edits, so a GPU cache never mistakes a new mesh at a freed
  // address for an old one.
  std::uint64_t version() const { return version_; }

  std::size_t vertexCount() const { return vertices.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }

  // Appends another mesh's geometry, transformed by `m` (normals by its inverse transpose),
  // with `tint` multiplied into its vertex colours.
  void Append(const Mesh& other, const glm::mat4& m = glm::mat4(1.0f), const glm::vec4& tint = glm::vec4(1.0f));

  // True when every index is in range and the arrays that are present match the vertex count.
  bool IsValid() const;

 private:
  Bounds bounds_;
  std::uint64_t version_ = NextVersion();
  static std::uint64_t NextVersion();
};
