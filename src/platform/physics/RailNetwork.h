#pragma once
// The centre lines of the rail pieces, and the spatial index that finds the nearest one.
//
// Every rail piece is a collider in the world; here it is a polyline in world space (points at rail
// height along the middle of the track) with an enabled flag that mirrors its collider. The rail
// guides ask two questions before every physics substep: "where is the nearest point on this
// piece" (while a vehicle is on it) and "which enabled piece is nearest" (when it leaves one). A
// uniform grid over x/z answers the second without scanning the whole track.
//
// Tangents are interpolated along each segment between per-point tangents (the mean of the
// neighbouring segment directions), so the guide's direction turns smoothly through a curve made
// of short straight pieces instead of jumping at every point.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

class RailNetwork {
 public:
  using PieceId = std::uint32_t;  // 0 = none

  struct Projection {
    PieceId piece = 0;
    glm::vec3 point{0.0f};    // nearest point on the centre line
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit direction of the piece at that point
    float distance = 0.0f;    // from the queried point
    float along = 0.0f;       // distance from the piece's first point along the line
    bool interior = false;    // the query lies over the piece, not beyond one of its ends
  };

  explicit RailNetwork(float cellSize = 16.0f);

  // `points` must hold at least two points; returns 0 (and adds nothing) otherwise.
  PieceId Add(std::vector<glm::vec3> points, bool enabled = true);
  void Remove(PieceId piece);
  void SetEnabled(PieceId piece, bool enabled);
  bool IsEnabled(PieceId piece) const;
  bool Contains(PieceId piece) const { return pieces_.count(piece) != 0; }
  // Moves a piece (its collider was moved).
  void SetPoints(PieceId piece, std::vector<glm::vec3> points);
  const std::vector<glm::vec3>& Points(PieceId piece) const;
  float Length(PieceId piece) const;

  // The nearest point of one piece (enabled or not).
  Projection Project(PieceId piece, const glm::vec3& p) const;
  // The nearest enabled piece within `maxDistance`, preferring pieces the point lies over; ties go
  // to the piece added first, so the choice never depends on memory layout.
  std::optional<Projection> Nearest(const glm::vec3& p, float maxDistance, PieceId exclude = 0) const;

  std::size_t PieceCount() const { return pieces_.size(); }

 private:
  struct Piece {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> tangents;  // per point
    std::vector<float> along;         // cumulative length at each point
    std::vector<std::int64_t> cells;  // grid cells it was inserted into
    bool enabled = true;
  };
  struct SegmentRef {
    PieceId piece;
    std::uint32_t segment;
  };

  std::int64_t CellKey(int cx, int cz) const;
  void Index(PieceId id, Piece& piece);
  void Unindex(PieceId id, Piece& piece);
  static void Prepare(Piece& piece);
  Projection ProjectSegment(PieceId id, const Piece& piece, std::uint32_t segment, const glm::vec3& p) const;

  float cellSize_;
  PieceId next_ = 1;
  std::unordered_map<PieceId, Piece> pieces_;
  std::unordered_map<std::int64_t, std::vector<SegmentRef>> grid_;
};
