#pragma once
// Meshes made in code: the primitive shapes, extruded profiles for rails, sleepers, platforms and
// walls, and merging of many pieces into one mesh for static batches.
//
// Every mesh is centred on its origin unless said otherwise, has normals and uv, and winds its
// triangles so that cross(b - a, c - a) points out of the front face.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace MeshFactory {

// A box of the given size; each face has its own four vertices (hard edges), uv 0..1 per face.
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
// A flat rectangle in the x-z plane facing +y, split into cells (uv 0..1 over the whole plane).
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1, int cellsZ = 1);
// A cylinder standing on the y axis, from -height/2 to +height/2, with caps.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A cone with its base at -height/2 and its tip at +height/2 on the y axis, with a base cap.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A UV sphere.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);

struct ExtrudeOptions {
  bool closedProfile = false;  // join the last profile point back to the first (tubes, boxes)
  bool caps = false;           // close both ends with a fan (the profile must be convex and closed)
  float uvPerMetre = 1.0f;     // texture repeats along the path per metre of length
};
// Sweeps a 2-D profile along a 3-D path. Profile points are (x right, y up) in the plane across
// the path, with "right" the horizontal side of the direction of travel; the path's frame keeps y
// up (the line is never vertical). Each profile edge gets its own normals, so a rail keeps its
// hard head and web edges; along the path the surface is smooth.
std::shared_ptr<Mesh> Extrude(const std::vector<glm::vec2>& profile, const std::vector<glm::vec3>& path,
                              const ExtrudeOptions& options = {});

// Common profiles, in metres, for the track builders.
std::vector<glm::vec2> RailProfile();                        // one rail: foot, web and head
std::vector<glm::vec2> BoxProfile(float width, float height);  // a closed rectangle on y = 0

// One piece of a merge: a mesh, where it goes, and a colour baked into its vertices.
struct MergePart {
  const Mesh* mesh = nullptr;
  glm::mat4 transform{1.0f};
  glm::vec4 tint{1.0f};
};
// All parts in one mesh, in order. Empty parts are skipped.
std::shared_ptr<Mesh> Merge(const std::vector<MergePart>& parts);

}  // namespace MeshFactory
