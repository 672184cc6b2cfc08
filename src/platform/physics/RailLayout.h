#pragma once
// Lays track: a run of rail pieces (objects with a BoxCollider whose top face is the rail top, and
// a RailPiece with the exact centre line), straight or curved, each piece starting where the last
// one ended. Track builders, test fixtures and benchmarks use it; levels may be authored with it.
//
// Heading is in degrees from +z towards +x (seen from above, a positive curve turns right).
#include <string>
#include <vector>

#include <glm/glm.hpp>

class GameObject;
class Transform;

struct RailStyle {
  float width = 2.4f;         // across the track; wide enough for both wheels and some sway
  float depth = 0.5f;         // of the box below the rail top
  float pieceLength = 5.0f;   // longest piece; curves are cut into pieces no longer than this
  int curvePoints = 4;        // centre-line segments per curved piece
  std::string name = "Rail";  // pieces are named name + running number
  std::string tag = "Untagged";
  int layer = 0;
};

class RailLayout {
 public:
  RailLayout(Transform* parent, const glm::vec3& start, float headingDegrees, RailStyle style = {});

  std::vector<GameObject*> Straight(float length);
  std::vector<GameObject*> Curve(float radius, float degrees);

  glm::vec3 position() const { return position_; }
  float heading() const { return heading_; }
  // A layout that continues from this one's end (the start of a branch).
  RailLayout Fork(Transform* parent) const;

 private:
  GameObject* Piece(const glm::vec3& from, const glm::vec3& to, const std::vector<glm::vec3>& worldLine,
                    float bendDegrees);

  Transform* parent_;
  glm::vec3 position_;
  float heading_;
  RailStyle style_;
  int count_ = 0;
};
