#pragma once
// A collider made of triangles. Static, it collides with the triangles themselves; `convex`, or on
// a moving body, it uses their convex hull (moving concave meshes are not simulated).
#include <vector>

#include "platform/physics/Collider.h"

class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;  // object-local
  std::vector<int> triangles;       // three vertex indices per triangle
  bool convex = false;

  // Sets the triangles (and, if the collider is in the world already, rebuilds it).
  void SetMesh(std::vector<glm::vec3> verts, std::vector<int> tris);

 protected:
  void FillShape(PhysicsWorld::ShapeDesc& desc) const override;
};
