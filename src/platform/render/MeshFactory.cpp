/*
 * Builds shapes by filling a new Mesh through a few small helpers. A shape first adds vertices
 * with their normals and uv, then passes corner indices and an outward direction to AddQuad or
 * AddTriangle, which settle the winding. Vertices must come first, because AddTriangle reads their
 * positions. Finish then names the mesh and computes its bounds, except in Merge, where
 * Mesh::Append keeps them up to date.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace MeshFactory {
namespace {

using Index = std::uint32_t;

Index AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<Index>(m.vertices.size() - 1);
}

// Adds a triangle facing `outward`: the corners are ordered so that cross(b - a, c - a) points
// the same way. Degenerate triangles (the poles of a sphere, a cone's tip) are dropped.
void AddTriangle(Mesh& m, Index a, Index b, Index c, const glm::vec3& outward) {
  // The squared length of this cross product is four times the squared area, so the test below
  // compares squares and needs no root.
  const glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  if (glm::dot(n, n) < 1e-14f) return;
  if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners go round the edge in either direction. The quad is split along a-c, so when two
// neighbouring corners coincide one half is dropped and the other still fills the face.
void AddQuad(Mesh& m, Index a, Index b, Index c, Index d, const glm::vec3& outward) {
  AddTriangle(m, a, b, c, outward);
  AddTriangle(m, a, c, d, outward);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  // The helpers write to the arrays directly, so the bounds are not known until this call.
  m->MarkChanged();
  return m;
}

// Shoelace formula: positive for counter-clockwise, negative for clockwise. The unit square (0,0),
// (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2 and gives 1.
float SignedArea(const std::vector<glm::vec2>& poly) {
  float a = 0.0f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const auto& p = poly[i];
    const auto& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Ear clipping of a simple counter-clockwise polygon; returns triangles as indices into it.
std::vector<Index> Triangulate(const std::vector<glm::vec2>& poly) {
  std::vector<Index> out;
  std::vector<Index> rest(poly.size());
  for (std::size_t i = 0; i < poly.size(); ++i) rest[i] = static_cast<Index>(i);
  auto cross2 = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
  std::size_t guard = 0;
  // Each pass clips one corner or breaks out, so n points need at most n - 3 passes; the last
  // three form the final triangle after the loop.
  while (rest.size() > 3 && guard++ < poly.size() * poly.size()) {
    bool clipped = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const Index ia = rest[(i + rest.size() - 1) % rest.size()], ib = rest[i], ic = rest[(i + 1) % rest.size()];
      const glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      if (cross2(b - a, c - b) <= 0.0f) continue;  // reflex corner: not an ear
      bool inside = false;
      for (Index j : rest) {
        if (j == ia || j == ib || j == ic) continue;
        const glm::vec2 p = poly[j];
        // The >= counts points on the border as inside, so no ear is cut along an edge that
        // another corner touches.
        if (cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon; leave the rest open rather than loop
  }
  if (rest.size() == 3) out.insert(out.end(), {rest[0], rest[1], rest[2]});
  return out;
}

}  // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
  auto m = std::make_shared<Mesh>();
  const glm::vec3 h = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      // The other two axes in cyclic order span the face. For size (2, 4, 6) and the +x face, c is
      // (1, 0, 0), du (0, 2, 0) and dv (0, 0, 3), so the first corner is (1, -2, -3).
      const glm::vec3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      const glm::vec3 c = n * h;
      const glm::vec3 du = u * h, dv = v * h;
      const Index a = AddVertex(*m, c - du - dv, n, {0, 0});
      const Index b = AddVertex(*m, c + du - dv, n, {1, 0});
      const Index cc = AddVertex(*m, c + du + dv, n, {1, 1});
      const Index d = AddVertex(*m, c - du + dv, n, {0, 1});
      AddQuad(*m, a, b, cc, d, n);
    }
  }
  return Finish(m, "Box");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int cellsX, int cellsZ) {
  // At least one cell each way, as the counts are divisors below.
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  auto m = std::make_shared<Mesh>();
  const glm::vec3 up(0, 1, 0);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      const float u = float(x) / float(cellsX), v = float(z) / float(cellsZ);
      AddVertex(*m, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, up, {u, v});
    }
  // Vertices lie row by row, one more per row than there are cells. With cellsX = 2 a row is 3
  // long, and cell x = 1, z = 1 uses 4, 5, 8 and 7.
  const auto row = static_cast<Index>(cellsX + 1);
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      const Index a = static_cast<Index>(z) * row + static_cast<Index>(x);
      AddQuad(*m, a, a + 1, a + 1 + row, a + row, up);
    }
  return Finish(m, "Plane");
}

namespace {
// The side of a cylinder or cone: radius r0 at y0 to r1 at y1, smooth around.
void AddLathe(Mesh& m, float r0, float y0, float r1, float y1, int segments) {
  // For a cone of radius 0.5 and height 1 this is 0.5: the normal (1, 0.5) is perpendicular to the
  // side's direction (-0.5, 1). A cylinder gets 0. The two heights must differ.
  const float slope = (r0 - r1) / (y1 - y0);  // normal tilts up when the radius shrinks
  const auto base = static_cast<Index>(m.vertices.size());
  // The first column is repeated at the end, so the texture runs up to 1 at the seam instead of
  // jumping back to 0.
  for (int i = 0; i <= segments; ++i) {
    const float t = float(i) / float(segments);
    const float a = t * glm::two_pi<float>();
    const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
    const glm::vec3 n = glm::normalize(dir + glm::vec3(0, slope, 0));
    AddVertex(m, dir * r0 + glm::vec3(0, y0, 0), n, {t, 0});
    AddVertex(m, dir * r1 + glm::vec3(0, y1, 0), n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    const Index a = base + static_cast<Index>(2 * i);
    const float mid = (float(i) + 0.5f) / float(segments) * glm::two_pi<float>();
    AddQuad(m, a, a + 1, a + 3, a + 2, glm::vec3(std::cos(mid), 0.0f, std::sin(mid)));
  }
}

void AddDisc(Mesh& m, float r, float y, bool facingUp, int segments) {
  const glm::vec3 n(0, facingUp ? 1.0f : -1.0f, 0);
  // A cap has its own vertices instead of sharing the side's ring, because its normals point along
  // y and the rim must stay a hard edge.
  const Index centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    const float a = float(i) / float(segments) * glm::two_pi<float>();
    AddVertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i)
    AddTriangle(m, centre, centre + 1 + static_cast<Index>(i), centre + 2 + static_cast<Index>(i), n);
}
}  // namespace

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  AddLathe(*m, radius, -height * 0.5f, radius, height * 0.5f, segments);
  AddDisc(*m, radius, height * 0.5f, true, segments);
  AddDisc(*m, radius, -height * 0.5f, false, segments);
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto m = std::make_shared<Mesh>();
  // The tip is a ring of radius 0 so each side face keeps its own smooth normal.
  AddLathe(*m, radius, -height * 0.5f, 0.0f, height * 0.5f, segments);
  AddDisc(*m, radius, -height * 0.5f, false, segments);
  return Finish(m, "Cone");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / float(rings);
    // Rows run from the bottom pole (polar 0, y = -radius) to the top. Each pole is a whole row of
    // coinciding vertices, and the collapsed triangles there are dropped by AddTriangle.
    const float polar = v * glm::pi<float>();
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments);
      const float az = u * glm::two_pi<float>();
      const glm::vec3 n(std::sin(polar) * std::cos(az), -std::cos(polar), std::sin(polar) * std::sin(az));
      AddVertex(*m, n * radius, n, {u, v});
    }
  }
  const auto row = static_cast<Index>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Index a = static_cast<Index>(r) * row + static_cast<Index>(s);
      // The normals of two opposite corners add up to a direction out through the middle of the
      // cell.
      const glm::vec3 out = m->normals[a] + m->normals[a + 1 + row];
      AddQuad(*m, a, a + 1, a + 1 + row, a + row, out);
    }
  return Finish(m, "Sphere");
}

std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& profileIn, const std::vector<glm::vec3>& path,
                              const ExtrudeOptions& o) {
  auto m = std::make_shared<Mesh>();
  m->name = "Extrusion";
  // Too few points give an empty, named mesh, not nullptr.
  if (profileIn.size() < 2 || path.size() < 2) return Finish(m, "Extrusion");

  std::vector<glm::vec2> profile = profileIn;
  // The edge normals and Triangulate both expect counter-clockwise order. An open profile keeps
  // its order, which therefore decides the side it faces: points running from right to left face
  // up.
  if (o.closedProfile && SignedArea(profile) < 0.0f) std::reverse(profile.begin(), profile.end());

  // A frame at every path point: forward along the path, right horizontal, up across both.
  const std::size_t n = path.size();
  std::vector<glm::vec3> right(n), up(n);
  std::vector<float> along(n, 0.0f), widen(n, 1.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 in = i > 0 ? path[i] - path[i - 1] : path[1] - path[0];
    const glm::vec3 out = i + 1 < n ? path[i + 1] - path[i] : in;
    glm::vec3 fwd = glm::normalize(glm::normalize(in) + glm::normalize(out));
    if (!std::isfinite(fwd.x)) fwd = glm::normalize(out);  // a path that doubles back on itself
    right[i] = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    up[i] = glm::cross(fwd, right[i]);
    // Keep the profile's width through a bend: the mitre across a corner is longer.
    const glm::vec3 segRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::normalize(out)));
    // For a 90 degree bend the dot product is cos 45 = 0.707, so the width grows by 1.414. The
    // floor of 0.5 caps the growth at 2, reached at a 120 degree turn, so sharper corners do not
    // shoot out in long spikes.
    widen[i] = 1.0f / std::max(0.5f, glm::dot(right[i], segRight));
    if (i > 0) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
  }
  auto place = [&](std::size_t i, glm::vec2 p) { return path[i] + right[i] * (p.x * widen[i]) + up[i] * p.y; };

  const std::size_t edges = o.closedProfile ? profile.size() : profile.size() - 1;
  float across = 0.0f;
  for (std::size_t e = 0; e < edges; ++e) {
    const glm::vec2 q0 = profile[e], q1 = profile[(e + 1) % profile.size()];
    const glm::vec2 d = q1 - q0;
    const float len = glm::length(d);
    // A repeated profile point has no direction, and dividing by its length would spoil the
    // normal.
    if (len <= 0.0f) continue;
    const glm::vec2 n2 = glm::vec2(d.y, -d.x) / len;  // outward for a counter-clockwise profile
    const auto base = static_cast<Index>(m->vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec3 nrm = glm::normalize(right[i] * n2.x + up[i] * n2.y);
      // Each edge adds its own pair of vertices per path point, so neighbouring edges share no
      // normals. The uv continues from edge to edge through `across`.
      AddVertex(*m, place(i, q0), nrm, glm::vec2(across, along[i]) * o.uvPerMetre);
      AddVertex(*m, place(i, q1), nrm, glm::vec2(across + len, along[i]) * o.uvPerMetre);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const Index a = base + static_cast<Index>(2 * i);
      const glm::vec3 outward = m->normals[a] + m->normals[a + 2];
      AddQuad(*m, a, a + 1, a + 3, a + 2, outward);
    }
    across += len;
  }

  if (o.caps && o.closedProfile && profile.size() >= 3) {
    const auto tris = Triangulate(profile);
    for (int end = 0; end < 2; ++end) {
      const std::size_t i = end == 0 ? 0 : n - 1;
      // Rebuilds the direction of travel from the frame; the start cap faces against it, the end
      // cap along it.
      const glm::vec3 fwd = glm::cross(right[i], up[i]);
      const glm::vec3 nrm = end == 0 ? -fwd : fwd;
      const auto base = static_cast<Index>(m->vertices.size());
      for (const auto& p : profile) AddVertex(*m, place(i, p), nrm, p * o.uvPerMetre);
      for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        AddTriangle(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2], nrm);
    }
  }
  return Finish(m, "Extrusion");
}

std::vector<glm::vec2> RailProfile() {
  // Counter-clockwise from the bottom left corner, with the foot on y = 0 and the top at 0.172.
  return {{-0.075f, 0.0f},   {0.075f, 0.0f},   {0.075f, 0.012f}, {0.012f, 0.03f},
          {0.012f, 0.125f},  {0.036f, 0.138f}, {0.036f, 0.172f}, {-0.036f, 0.172f},
          {-0.036f, 0.138f}, {-0.012f, 0.125f}, {-0.012f, 0.03f}, {-0.075f, 0.012f}};
}

std::vector<glm::vec2> BoxProfile(float width, float height) {
  const float h = width * 0.5f;
  return {{-h, 0.0f}, {h, 0.0f}, {h, height}, {-h, height}};
}

std::shared_ptr<Mesh> Merge(const std::vector<MergePart>& parts) {
  auto m = std::make_shared<Mesh>();
  // Totals for reserving the arrays once. Colours are not reserved, since Append creates them only
  // when a part has colours or a tint.
  std::size_t verts = 0, idx = 0;
  for (const auto& p : parts)
    if (p.mesh) {
      verts += p.mesh->vertices.size();
      idx += p.mesh->indices.size();
    }
  m->vertices.reserve(verts);
  m->normals.reserve(verts);
  m->uv.reserve(verts);
  m->indices.reserve(idx);
  for (const auto& p : parts)
    if (p.mesh && !p.mesh->vertices.empty()) m->Append(*p.mesh, p.transform, p.tint);
  // Append has already grown the bounds and renewed the version, so Finish is not needed.
  m->name = "Combined Mesh";
  return m;
}

}  // namespace MeshFactory
