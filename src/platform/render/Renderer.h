#pragma once
// The base of everything that puts pixels in the world: mesh renderers, sprites, particles.
//
// Enabled renderers on active objects are known to the draw list builder (RenderList.h), which
// asks each one that passes the camera's layer mask and cull tests for its draws.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"

class Mesh;
class Material;

// What one camera sees from, handed to renderers that face the camera (particles).
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// One mesh drawn with one material at one place.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  Bounds worldBounds;
  int sortingOrder = 0;     // transparent draws: lower first, then back to front
  int layer = 0;            // filled by the list builder from the renderer's object
  float viewDistance = 0;   // filled by the list builder
  std::uint64_t order = 0;  // filled by the list builder: keeps equal keys stable
  std::int8_t lights[4] = {-1, -1, -1, -1};  // indices into the frame's local lights
};

class Renderer : public Component {
 public:
  int sortingOrder = 0;
  // Set by static batching: the piece is drawn as part of a combined mesh, not on its own.
  bool isPartOfStaticBatch() const { return staticBatched_; }
  void MarkStaticBatched(bool b) { staticBatched_ = b; }

  // World-space box of what this renderer draws (used for culling and light choice).
  virtual Bounds worldBounds() const = 0;
  // Appends this renderer's draws for the camera.
  virtual void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) = 0;

  // Enabled renderers on active objects, in the order they were enabled.
  static const std::vector<Renderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool staticBatched_ = false;
};
