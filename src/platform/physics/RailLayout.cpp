/*
 * Lays track by moving a cursor, a position and a heading, along the ground plane. Straight and
 * Curve cut a run into equal pieces, hand the ends and centre line of each to Piece, which builds
 * the object, and advance the cursor once the loop is done. A run of no length returns an empty
 * list and leaves the cursor where it was.
 */
#include "platform/physics/RailLayout.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailPiece.h"

namespace {
glm::vec3 Direction(float headingDegrees) {
  const float h = glm::radians(headingDegrees);
  return {std::sin(h), 0.0f, std::cos(h)};
}
// Direction turned a quarter to the right: heading 0 gives +x, heading 90 gives -z.
glm::vec3 Right(float headingDegrees) {
  const float h = glm::radians(headingDegrees);
  return {std::cos(h), 0.0f, -std::sin(h)};
}
}  // namespace

RailLayout::RailLayout(Transform* parent, const glm::vec3& start, float headingDegrees, RailStyle style)
    : parent_(parent), position_(start), heading_(headingDegrees), style_(std::move(style)) {}

// The copy has its own cursor and its own count, so its piece names start again from 0.
RailLayout RailLayout::Fork(Transform* parent) const { return RailLayout(parent, position_, heading_, style_); }

GameObject* RailLayout::Piece(const glm::vec3& from, const glm::vec3& to, const std::vector<glm::vec3>& worldLine,
                              float bendDegrees) {
  const glm::vec3 chord = to - from;
  // Each box reaches past its ends so that neighbours overlap: in a curve the outer corners of
  // two boxes would otherwise leave a wedge that a wheel dips into and bounces out of. The tops
  // stay level with each other, so the overlap is never felt.
  const float reach = 0.01f + 0.5f * style_.width * std::tan(glm::radians(std::abs(bendDegrees)));
  const float length = glm::length(chord) + 2.0f * reach;
  // Only the horizontal direction counts, so the box stays level even if the ends differ in
  // height.
  const float yaw = std::atan2(chord.x, chord.z);
  const glm::quat rot = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec3 mid = 0.5f * (from + to);

  GameObject* g = Engine::Get().CreateObject(style_.name + std::to_string(count_++), parent_);
  g->tag = style_.tag;
  g->layer = style_.layer;
  g->transform().SetPosition(mid);
  g->transform().SetRotation(rot);
  auto* box = g->AddComponent<BoxCollider>(glm::vec3(style_.width, style_.depth, length),
                                           glm::vec3(0.0f, -0.5f * style_.depth, 0.0f));
  (void)box;
  auto* piece = g->AddComponent<RailPiece>();
  // The points are stored relative to the object just placed at mid: a straight 5 m piece gets (0,
  // 0, -2.5) and (0, 0, 2.5).
  const glm::quat inv = glm::inverse(rot);
  for (const glm::vec3& p : worldLine) piece->points.push_back(inv * (p - mid));
  return g;
}

std::vector<GameObject*> RailLayout::Straight(float length) {
  std::vector<GameObject*> out;
  if (!(length > 0.0f)) return out;
  // 12 m with 5 m pieces gives 3 pieces of 4 m. The small subtraction keeps a rounding error in an
  // exact multiple from adding a piece, and max keeps n from being 0 for a tiny length.
  const int n = std::max(1, static_cast<int>(std::ceil(length / style_.pieceLength - 1e-4f)));
  const glm::vec3 dir = Direction(heading_);
  for (int i = 0; i < n; ++i) {
    const glm::vec3 a = position_ + dir * (length * static_cast<float>(i) / static_cast<float>(n));
    const glm::vec3 b = position_ + dir * (length * static_cast<float>(i + 1) / static_cast<float>(n));
    out.push_back(Piece(a, b, {a, b}, 0.0f));
  }
  position_ += dir * length;
  return out;
}

std::vector<GameObject*> RailLayout::Curve(float radius, float degrees) {
  std::vector<GameObject*> out;
  if (!(radius > 0.0f) || degrees == 0.0f) return out;
  const float s = degrees > 0.0f ? 1.0f : -1.0f;
  // The centre lies to the right for a positive turn, to the left for a negative one. From the
  // origin at heading 0, radius 50 and 90 degrees put it at (50, 0, 0) and the end at (50, 0, 50).
  const glm::vec3 centre = position_ + s * Right(heading_) * radius;
  auto at = [&](float turned) { return centre - s * Right(heading_ + turned) * radius; };
  const float arc = radius * glm::radians(std::abs(degrees));
  const int n = std::max(1, static_cast<int>(std::ceil(arc / style_.pieceLength - 1e-4f)));
  const int k = std::max(1, style_.curvePoints);
  for (int i = 0; i < n; ++i) {
    const float t0 = degrees * static_cast<float>(i) / static_cast<float>(n);
    const float t1 = degrees * static_cast<float>(i + 1) / static_cast<float>(n);
    std::vector<glm::vec3> line;
    for (int j = 0; j <= k; ++j) line.push_back(at(t0 + (t1 - t0) * static_cast<float>(j) / static_cast<float>(k)));
    out.push_back(Piece(at(t0), at(t1), line, t1 - t0));
  }
  // The lambda reads heading_ when called, so the end must be computed before the heading changes.
  position_ = at(degrees);
  heading_ += degrees;
  return out;
}
