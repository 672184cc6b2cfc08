/*
 * Turns a camera's settings and its transform into view and projection matrices, and carries
 * points between world, viewport and screen pixels. The screen conversions scale by pixelRect and
 * hand over to the viewport ones, which go through viewProjectionMatrix or its inverse. Matrices
 * are rebuilt on each call, so a changed field counts at once. Enabling adds a camera to a shared
 * list, from which main, allCameras and CamerasInDrawOrder answer.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Registry.h"
#include "platform/render/Screen.h"

namespace {
// Holds plain pointers without owning them, so a camera has to pass through OnDisable before it is
// destroyed.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

FERRO_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("layerCullDistances", &Camera::layerCullDistances)
      .Field("layerCullSpherical", &Camera::layerCullSpherical);
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), this); }

// This is the live list: enabling or disabling a camera while looping over it invalidates the
// iterators. CamerasInDrawOrder returns a copy instead.
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

std::vector<Camera*> Camera::CamerasInDrawOrder() {
  // Sorting a copy keeps the enable order that main() depends on.
  std::vector<Camera*> out = Enabled();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  for (Camera* c : Enabled())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

glm::ivec4 Camera::pixelRect() const {
  const glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
  const float w = float(Screen::width), h = float(Screen::height);
  // Edges are rounded, not sizes, so neighbouring rects meet without gap or overlap: on a 101
  // pixel wide screen two halves become 0..51 and 51..101.
  const int x0 = int(std::lround(r.x * w)), y0 = int(std::lround(r.y * h));
  const int x1 = int(std::lround(std::min(1.0f, r.x + r.z) * w)), y1 = int(std::lround(std::min(1.0f, r.y + r.w) * h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  const glm::ivec4 p = pixelRect();
  return p.w > 0 ? float(p.z) / float(p.w) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so camera-space depth stays in world units even under a scaled parent.
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  // Keeps near above zero and far beyond near, since the projection divides by their difference:
  // near 0.3 with far 0 gives far 0.3003.
  const float n = std::max(1e-4f, nearClipPlane), f = std::max(n * 1.001f, farClipPlane);
  if (orthographic) {
    const float h = orthographicSize;
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), a, n, f);
}

glm::vec3 Camera::ViewportToNdc(const glm::vec3& v) const { return {v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, v.z}; }

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
  const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
  const glm::vec3 ndc = ViewportToNdc(v);
  // Unprojects the same point on the near (-1) and far (1) clip planes; the division by w below
  // undoes the perspective.
  const glm::vec4 a = inv * glm::vec4(ndc.x, ndc.y, -1.0f, 1.0f);
  const glm::vec4 b = inv * glm::vec4(ndc.x, ndc.y, 1.0f, 1.0f);
  const glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
  const glm::ivec4 p = pixelRect();
  return ViewportPointToRay({(s.x - float(p.x)) / float(std::max(1, p.z)), (s.y - float(p.y)) / float(std::max(1, p.w)), 0.0f});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
  const float distance = (worldToCameraMatrix() * glm::vec4(world, 1.0f)).z;
  // A point level with a perspective camera has w = 0 and no projection, so the viewport centre
  // stands in. Behind the camera w is negative and x, y come out mirrored, so callers should check
  // that z is positive.
  if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, distance};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const glm::ivec4 p = pixelRect();
  return {float(p.x) + v.x * float(p.z), float(p.y) + v.y * float(p.w), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
  // Along the ray through the point, at the camera-space depth v.z.
  const Ray ray = ViewportPointToRay({v.x, v.y, 0.0f});
  const glm::vec3 fwd = transform().Forward();
  const glm::vec3 camPos = transform().Position();
  const float along = glm::dot(ray.direction, fwd);
  if (orthographic || std::abs(along) < 1e-6f) {
    return ray.origin + ray.direction * (v.z - glm::dot(ray.origin - camPos, fwd));
  }
  // The origin already lies at near-plane depth, and a slanted ray gains only `along` depth per
  // unit. With near 0.3, z = 10 and along = 0.8 it travels 9.7 / 0.8 = 12.125.
  return ray.origin + ray.direction * ((v.z - glm::dot(ray.origin - camPos, fwd)) / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
  const glm::ivec4 p = pixelRect();
  return ViewportToWorldPoint(
      {(s.x - float(p.x)) / float(std::max(1, p.z)), (s.y - float(p.y)) / float(std::max(1, p.w)), s.z});
}
