#pragma once
// Holds the mesh that the object's MeshRenderer draws. Meshes are shared: many filters may point
// at one mesh (every sleeper of a line uses the same box).
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};
