/*
 * Builds buffer stops as object trees: the root carries the collider and the "Obstacle" tag, and
 * its children are visuals only. BuildBufferStops looks up each of the layout's buffer positions
 * on the path and hands the placement to BufferStopAt, which places all parts relative to the
 * stop's own position and heading.
 */
#include "trackbuilder/BufferStops.h"

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

Obj BufferStopAt(const std::string& name, const Placement& p) {
  Obj b(name);
  b.At(p.position).Yaw(p.heading).Tag("Obstacle");
  b.Add(BoxCollider({2.8f, 1.4f, 1.0f}, {0.0f, 0.9f, 0.0f}, false));
  const Json frame = Material({0.55f, 0.1f, 0.08f});
  b.Child(Visual("Beam", {0.0f, 1.0f, 0.0f}, BoxMesh({2.8f, 0.35f, 0.3f}), Material({0.85f, 0.75f, 0.1f}, {0.15f, 0.12f, 0.0f}), 0.0f, kPropLayer));
  for (float x : {-0.75f, 0.75f}) {
    b.Child(Visual(x < 0 ? "PostLeft" : "PostRight", {x, 0.5f, 0.3f}, BoxMesh({0.25f, 1.0f, 0.25f}), frame, 0.0f, kPropLayer));
    b.Child(Visual(x < 0 ? "StrutLeft" : "StrutRight", {x, 0.45f, 0.9f}, BoxMesh({0.2f, 0.2f, 1.6f}), frame, 0.0f, kPropLayer)
                .Rot({30.0f, 0.0f, 0.0f}));
  }
  b.Child(Visual("Lamp", {0.0f, 1.35f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.14}, {"segments", 10}, {"rings", 6}},
                 Json{{"color", V3({1.0f, 0.1f, 0.08f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
  return b;
}

Obj BuildBufferStops(const LevelSite& site) {
  const auto& buffers = site.layout.buffers;
  Obj all("BufferStops");
  // Names count from 1, so index 0 becomes "BufferStop1". A layout without buffers still gives the
  // "BufferStops" object, with no children.
  for (std::size_t i = 0; i < buffers.size(); ++i) all.Child(BufferStopAt("BufferStop" + std::to_string(i + 1), site.path.At(buffers[i])));
  return all;
}

}  // namespace trackbuilder::level
