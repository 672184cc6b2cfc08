/*
 * Works out what one camera draws and in which order. Build copies the camera's matrices and axes,
 * finds the sun and the local lights, then lets each visible renderer add its draw items. Each
 * item is tested by distance and then against the frustum, given its lights, and put in the opaque
 * or the transparent list, which are sorted by different rules at the end. The lights have to be
 * gathered before the items, since items refer to them by index.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"

namespace RenderList {

CameraView MakeCameraView(const Camera& camera) {
  CameraView v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  // The projection stands on the left because points are column vectors: the view matrix acts on
  // them first.
  v.viewProjection = v.projection * v.view;
  const Transform& t = camera.transform();
  v.position = t.Position();
  v.forward = t.Forward();
  v.right = t.Right();
  v.up = t.Up();
  return v;
}

// Rejects a box only when it lies wholly outside one plane. A large box near a corner of the
// frustum can pass without being visible, but a visible one is not rejected.
bool InFrustum(const glm::mat4& m, const Bounds& box) {
  // Planes of the clip volume, read off the rows of the matrix (Gribb and Hartmann).
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  // GLM indexes by column first, so a row is gathered from the four columns.
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const glm::vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const auto& p : planes) {
    const glm::vec3 n(p);
    // r is how far the box reaches along n. The planes need no normalising, as only the sign of
    // the sum matters. With n = (1, 0, 0), w = 1, centre x = -3 and extent 1.5 the sum is -0.5, so
    // the box is outside.
    const float r = glm::dot(box.extents, glm::abs(n));
    if (glm::dot(n, box.center) + p.w + r < 0.0f) return false;
  }
  return true;
}

float CullDistance(const Camera& camera, const Bounds& box) {
  const glm::vec3 pos = camera.transform().Position();
  if (camera.layerCullSpherical) return std::sqrt(box.SqrDistance(pos));
  const glm::vec3 fwd = camera.transform().Forward();
  // Depth of the box's nearest point along the view: a centre 100 ahead with a reach of 5 gives
  // 95. A box behind the camera comes out negative, passes the distance limit and is left to the
  // frustum test.
  return glm::dot(box.center - pos, fwd) - glm::dot(box.extents, glm::abs(fwd));
}

namespace {

// The light chosen in the settings wins if it is active and directional; otherwise the brightest
// directional light is taken, the first listed on a tie. With none, present is not set.
SunLight FindSun() {
  SunLight s;
  const Light* best = nullptr;
  if (const Light* chosen = RenderSettings::sun.get();
      chosen && chosen->isActiveAndEnabled() && chosen->type == Light::Type::Directional)
    best = chosen;
  else
    for (const Light* l : Light::All())
      if (l->type == Light::Type::Directional && (!best || l->intensity > best->intensity)) best = l;
  if (!best) return s;
  s.present = true;
  s.direction = best->transform().Forward();
  s.color = glm::vec3(best->color.ToVec4()) * best->intensity;
  return s;
}

// Keeps the kMaxLocalLights best lights that reach the item. masks runs parallel to lights, and
// the item's layer and worldBounds must be set beforehand.
void ChooseLights(DrawItem& item, const std::vector<LocalLight>& lights, const std::vector<std::uint32_t>& masks) {
  struct Pick {
    float score;
    int index;
  };
  Pick picks[Light::kMaxLocalLights];
  int n = 0;
  for (std::size_t i = 0; i < lights.size(); ++i) {
    if (((masks[i] >> item.layer) & 1u) == 0) continue;
    const float d2 = item.worldBounds.SqrDistance(lights[i].position);
    const float r = lights[i].range;
    if (d2 >= r * r) continue;
    // A light 3 away with range 10 scores 0.3 and beats one 2 away with range 4, which scores 0.5.
    const float score = std::sqrt(d2) / r;  // nearer, relative to its reach, wins
    Pick p{score, int(i)};
    if (n < Light::kMaxLocalLights) picks[n++] = p;
    else {
      auto worst = std::max_element(picks, picks + n, [](const Pick& a, const Pick& b) { return a.score < b.score; });
      // Replaces only on a strictly better score, so on a tie the earlier light stays.
      if (p.score < worst->score) *worst = p;
    }
  }
  // In light order, so a draw's lights do not swap slots from frame to frame (a tiny insertion
  // sort: std::sort over four items trips a false array-bounds warning in GCC 12).
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && picks[j - 1].index > picks[j].index; --j) std::swap(picks[j - 1], picks[j]);
  for (int i = 0; i < n; ++i) item.lights[i] = static_cast<std::int8_t>(picks[i].index);
}

}  // namespace

RenderView Build(const Camera& camera) {
  RenderView out;
  out.camera = &camera;
  out.view = MakeCameraView(camera);
  out.viewport = camera.pixelRect();
  out.sun = FindSun();

  std::vector<std::uint32_t> lightMasks;
  for (const Light* l : Light::All()) {
    // Dropping lights without range here also keeps the division by range in ChooseLights away
    // from zero.
    if (l->type == Light::Type::Directional || l->range <= 0.0f || l->intensity <= 0.0f) continue;
    LocalLight ll;
    ll.position = l->transform().Position();
    ll.direction = l->transform().Forward();
    ll.color = glm::vec3(l->color.ToVec4()) * l->intensity;
    ll.range = l->range;
    if (l->type == Light::Type::Spot) {
      // spotAngle is the full opening. For 60 degrees the outer edge is at 30 and the inner at 24.
      // The clamp keeps the half angle under 90.
      const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
      ll.cosOuter = std::cos(half);
      ll.cosInner = std::cos(half * 0.8f);
    }
    out.lights.push_back(ll);
    // Pushed together with the light, so both lists share one index.
    lightMasks.push_back(l->cullingMask);
  }

  const float farPlane = camera.farClipPlane;
  std::vector<DrawItem> items;
  std::uint64_t order = 0;
  for (Renderer* r : Renderer::All()) {
    if (r->isPartOfStaticBatch()) continue;
    // The clamp keeps the shifts by layer valid for a 32-bit mask.
    const int layer = std::clamp(r->gameObject().layer, 0, 31);
    if (((camera.cullingMask >> layer) & 1u) == 0) continue;
    // A renderer may add several items or none; only those from this index on are its own.
    const std::size_t first = items.size();
    r->CollectDraws(out.view, items);
    for (std::size_t i = first; i < items.size(); ++i) {
      DrawItem& it = items[i];
      it.layer = layer;
      // A layer distance of zero or less means the far plane, and a larger one never extends it:
      // 500 with a far plane of 300 gives 300.
      const float limit = camera.layerCullDistances[static_cast<std::size_t>(layer)] > 0.0f
                              ? std::min(camera.layerCullDistances[static_cast<std::size_t>(layer)], farPlane)
                              : farPlane;
      if (CullDistance(camera, it.worldBounds) > limit) {
        ++out.culledByDistance;
        continue;
      }
      if (!InFrustum(out.view.viewProjection, it.worldBounds)) {
        ++out.culledByFrustum;
        continue;
      }
      it.viewDistance = glm::dot(it.worldBounds.center - out.view.position, out.view.forward);
      it.order = order++;
      ChooseLights(it, out.lights, lightMasks);
      (it.material->IsTransparent() ? out.transparent : out.opaque).push_back(it);
    }
  }

  // Groups equal state so that neighbouring draws share shader, material and mesh, and goes near
  // to far only within such a group.
  std::stable_sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    // The shader first: lit or not, with local lights or not (the backend's program variants).
    const int shaderA = int(a.material->shading) * 2 + (a.lights[0] >= 0), shaderB = int(b.material->shading) * 2 + (b.lights[0] >= 0);
    if (shaderA != shaderB) return shaderA < shaderB;
    // std::less gives unrelated pointers a consistent order, which a plain < does not promise. The
    // order means nothing beyond grouping.
    if (a.material != b.material) return std::less<const Material*>{}(a.material, b.material);
    if (a.mesh != b.mesh) return std::less<const Mesh*>{}(a.mesh, b.mesh);
    return a.viewDistance < b.viewDistance;
  });
  // Blending depends on what is already drawn, so depth runs far to near and nothing is grouped by
  // material. sortingOrder comes before depth, and full ties keep the order of collection.
  std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.viewDistance > b.viewDistance;
  });
  return out;
}

}  // namespace RenderList
