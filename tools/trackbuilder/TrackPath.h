#pragma once
// The centre line of a layout at rail-top height: where the line is at any distance from its
// start, and how it is cut into rail pieces (the same cut RailLayout makes: pieces of at most
// 5 m, curves with four centre-line segments per piece).
#include <vector>

#include <glm/glm.hpp>

#include "trackbuilder/Layout.h"

namespace trackbuilder {

struct Placement {
  glm::vec3 position{0.0f};
  float heading = 0.0f;  // degrees
  glm::vec3 forward() const;
  glm::vec3 right() const;
  // The point `lateral` metres to the right (negative: left) and `up` metres above.
  glm::vec3 Offset(float lateral, float up = 0.0f) const;
};

struct RailPieceShape {
  glm::vec3 from{0.0f}, to{0.0f};
  std::vector<glm::vec3> line;  // world points at rail height
};

class TrackPath {
 public:
  static constexpr float kPieceLength = 5.0f;
  static constexpr int kCurvePoints = 4;

  TrackPath(const glm::vec3& start, float heading, const std::vector<Segment>& segments);

  float length() const { return length_; }
  // Beyond the ends the line continues straight on.
  Placement At(float distance) const;
  const std::vector<RailPieceShape>& pieces() const { return pieces_; }
  // Points along the line from `from` to `to`, at least every `step` metres and at every bend.
  std::vector<glm::vec3> Points(float from, float to, float step) const;
  // The smallest distance from `p` (x, z) to the line, and the distance along it there.
  float DistanceTo(const glm::vec3& p, float* along = nullptr) const;

 private:
  struct Span {
    Segment segment;
    float startDistance = 0.0f;
    glm::vec3 start{0.0f};
    float heading = 0.0f;
  };
  std::vector<Span> spans_;
  std::vector<RailPieceShape> pieces_;
  std::vector<glm::vec3> dense_;       // every 2 m, for distance queries
  std::vector<float> denseAlong_;
  float length_ = 0.0f;
};

glm::vec3 HeadingDirection(float degrees);
glm::vec3 HeadingRight(float degrees);

}  // namespace trackbuilder
