#pragma once
// A camera: what part of the world is drawn, from where, into which part of the screen.
//
// Cameras draw in ascending `depth`; one with a larger depth draws over the ones before (an
// interface camera over the world camera). Screen points are pixels with (0, 0) at the bottom-left
// of the screen, like touches; viewport points are 0..1 across the camera's rect.
//
// The world is left-handed (x right, y up, z forward); the camera looks along its +z. The
// projection returned here already converts to GL's clip space.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Ray.h"

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

  float fieldOfView = 60.0f;      // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  ClearFlags clearFlags = ClearFlags::Skybox;  // Skybox: the scene's sky colours
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  std::uint32_t cullingMask = 0xFFFFFFFFu;     // bit n: draw objects on layer n
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};      // viewport x, y, width, height in 0..1 of the screen
  // Per layer: objects farther than this are not drawn; 0 means the far plane decides.
  std::array<float, 32> layerCullDistances{};
  // false: distance along the camera's forward axis (a plane); true: straight-line distance.
  bool layerCullSpherical = false;

  // Width / height of the viewport, unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  // The viewport in screen pixels (x, y, w, h).
  glm::ivec4 pixelRect() const;
  int pixelWidth() const { return pixelRect().z; }
  int pixelHeight() const { return pixelRect().w; }

  glm::mat4 worldToCameraMatrix() const;  // view matrix (camera space still left-handed, +z ahead)
  glm::mat4 projectionMatrix() const;     // camera space -> GL clip space
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Ray from the near plane through the pixel (x, y); z of the point is ignored.
  Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
  Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
  // Pixels (x, y) and, in z, the distance in front of the camera in world units.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  // The world point at pixel (x, y) and distance z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  // The same, sorted by depth (equal depths keep their order): the order they draw in.
  static std::vector<Camera*> CamerasInDrawOrder();

  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec3 ViewportToNdc(const glm::vec3& viewport) const;
  float aspectOverride_ = 0.0f;
};
