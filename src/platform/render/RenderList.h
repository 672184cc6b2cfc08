#pragma once
// What one camera draws this frame, worked out without any GPU: the renderers that pass the
// camera's layer mask, per-layer cull distance and view frustum, in draw order, with the lights
// that reach each of them. The backend only has to turn this into GL calls.
//
// Order: opaque draws sorted by render queue, shader (lit or not, reached by local lights or
// not), material, mesh and then front to back (so the backend switches programs and materials
// seldom, draws each run of one mesh and material as one instanced call, and the depth test
// throws away hidden pixels early). Then transparent and additive draws by render queue, sorting
// order and back to front.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Renderer.h"

class Camera;

struct LocalLight {
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // spot lights
  glm::vec3 color{1.0f};                  // colour x intensity
  float range = 10.0f;
  float cosOuter = -1.0f;  // spot: cosine of half the cone; point lights: -1 (all around)
  float cosInner = -1.0f;  // spot: full brightness inside this
};

struct SunLight {
  bool present = false;
  glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels
  glm::vec3 color{0.0f};                   // colour x intensity
};

struct RenderView {
  const Camera* camera = nullptr;
  CameraView view;
  glm::ivec4 viewport{0};  // pixels
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<LocalLight> lights;
  SunLight sun;
  int culledByDistance = 0;
  int culledByFrustum = 0;
};

namespace RenderList {

// The camera's frame as seen by the renderer.
CameraView MakeCameraView(const Camera& camera);
// Builds the view of one camera from every enabled renderer and light.
RenderView Build(const Camera& camera);
// The frustum test in isolation: false when the box lies wholly outside any of the six planes.
bool InFrustum(const glm::mat4& viewProjection, const Bounds& box);
// Distance of a box from the camera as the camera's layer cull distances measure it.
float CullDistance(const Camera& camera, const Bounds& box);

}  // namespace RenderList
