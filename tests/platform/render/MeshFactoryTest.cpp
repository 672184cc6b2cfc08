// Meshes made in code: closed, outward-facing, the sizes asked for, and merges that keep every
// piece where it was put.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshFactory.h"

namespace {

// Sum over triangles of (centroid . outward normal * area) is 3 x volume for a closed mesh whose
// faces all point out; a face turned inside out or a hole makes it wrong.
float EnclosedVolume(const Mesh& m) {
  float v = 0.0f;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    v += glm::dot(a, glm::cross(b - a, c - a)) / 6.0f;
  }
  return v;
}

// Every face normal agrees with the stored vertex normals (so lighting and culling agree).
void ExpectNormalsMatchWinding(const Mesh& m) {
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
    const glm::vec3 face = glm::cross(m.vertices[ib] - m.vertices[ia], m.vertices[ic] - m.vertices[ia]);
    const glm::vec3 stored = m.normals[ia] + m.normals[ib] + m.normals[ic];
    ASSERT_GT(glm::dot(face, stored), 0.0f) << m.name << " triangle " << i / 3;
  }
}

struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  float volume;
  glm::vec3 size;
  float tolerance;
};

TEST(MeshFactory, PrimitivesAreClosedOutwardAndOfTheirSize) {
  const float pi = 3.14159265f;
  const ShapeCase cases[] = {
      {"box", [] { return MeshFactory::Box({2, 3, 4}); }, 24.0f, {2, 3, 4}, 1e-4f},
      {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f, 64); }, pi * 0.25f * 2.0f, {1, 2, 1}, 0.01f},
      {"cone", [] { return MeshFactory::Cone(1.0f, 3.0f, 64); }, pi * 3.0f / 3.0f, {2, 3, 2}, 0.01f},
      {"sphere", [] { return MeshFactory::Sphere(1.0f, 64, 32); }, 4.0f / 3.0f * pi, {2, 2, 2}, 0.01f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = c.make();
    ASSERT_TRUE(m->IsValid());
    EXPECT_NEAR(EnclosedVolume(*m), c.volume, c.volume * c.tolerance);
    const glm::vec3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    ExpectNormalsMatchWinding(*m);
  }
}

TEST(MeshFactory, PlaneFacesUpAndSplitsIntoCells) {
  const auto m = MeshFactory::Plane(10, 4, 5, 2);
  EXPECT_EQ(m->vertexCount(), 6u * 3u);
  EXPECT_EQ(m->triangleCount(), 5u * 2u * 2u);
  for (std::size_t i = 0; i < m->indices.size(); i += 3) {
    const glm::vec3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]], c = m->vertices[m->indices[i + 2]];
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
  EXPECT_NEAR(m->bounds().size().x, 10.0f, 1e-5f);
  EXPECT_NEAR(m->bounds().size().z, 4.0f, 1e-5f);
}

TEST(MeshFactory, ExtrudedBoxWithCapsIsASolidOfProfileAreaTimesLength) {
  // A 2 x 1 profile along a 10 m straight, capped: a closed 20 m^3 box whatever the profile's
  // winding was given in.
  const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 4}, {0, 0, 10}};
  for (bool reversed : {false, true}) {
    auto profile = MeshFactory::BoxProfile(2.0f, 1.0f);
    if (reversed) std::reverse(profile.begin(), profile.end());
    const auto m = MeshFactory::Extrude(profile, path, {.closedProfile = true, .caps = true});
    ASSERT_TRUE(m->IsValid());
    EXPECT_NEAR(EnclosedVolume(*m), 20.0f, 1e-3f) << "reversed " << reversed;
    ExpectNormalsMatchWinding(*m);
  }
}

TEST(MeshFactory, RailFollowsACurveAtConstantWidth) {
  // A quarter circle of radius 50: every cross-section stays 15 cm wide at the foot, level, and
  // centred on the path.
  std::vector<glm::vec3> path;
  for (int i = 0; i <= 30; ++i) {
    const float a = float(i) / 30.0f * 1.5707963f;
    path.push_back({50.0f - 50.0f * std::cos(a), 0.0f, 50.0f * std::sin(a)});
  }
  const auto rail = MeshFactory::RailProfile();
  const auto m = MeshFactory::Extrude(rail, path, {.closedProfile = true, .caps = true});
  ASSERT_TRUE(m->IsValid());
  EXPECT_GT(EnclosedVolume(*m), 0.0f);  // the I-shaped caps are triangulated the right way round
  // The first edge of the profile is the foot: vertices 2i and 2i+1 of the first strip.
  for (std::size_t i = 0; i < path.size(); ++i) {
    const glm::vec3 a = m->vertices[2 * i], b = m->vertices[2 * i + 1];
    EXPECT_NEAR(glm::length(a - b), 0.15f, 0.002f) << "section " << i;
    EXPECT_NEAR(a.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length((a + b) * 0.5f - path[i]), 0.0f, 1e-3f);
  }
}

TEST(MeshFactory, MergeKeepsPiecesWhereTheyWereAndFixesMirroredOnes) {
  const auto box = MeshFactory::Box({1, 1, 1});
  const glm::mat4 right = glm::translate(glm::mat4(1.0f), {10, 0, 0});
  const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {-10, 0, 0}), {-1, 1, 1});
  const auto merged = MeshFactory::Merge({{box.get(), right, glm::vec4(1, 0, 0, 1)}, {box.get(), mirrored}, {nullptr}});
  ASSERT_TRUE(merged->IsValid());
  EXPECT_EQ(merged->vertexCount(), 2 * box->vertexCount());
  EXPECT_NEAR(EnclosedVolume(*merged), 2.0f, 1e-4f);  // the mirrored copy still faces out
  EXPECT_NEAR(merged->bounds().min().x, -10.5f, 1e-5f);
  EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-5f);
  EXPECT_EQ(merged->colors.front(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(merged->colors.back(), glm::vec4(1));
}

TEST(Bounds, TransformedBoxContainsTheRotatedCorners) {
  const Bounds b{{1, 2, 3}, {1, 2, 0.5f}};
  const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, 0}), 0.7f, glm::vec3(0.3f, 1, 0.2f));
  const Bounds t = b.Transformed(m);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.0f));
    EXPECT_TRUE((Bounds{t.center, t.extents + glm::vec3(1e-4f)}).Contains(p)) << i;
  }
}

}  // namespace
