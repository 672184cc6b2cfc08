/*
 * Keeps each rail piece as a polyline with precomputed tangents and running lengths, and lists its
 * segments in a hash grid over x/z. Nearest looks only at the cells around the query, while
 * Project scans the segments of one piece; both rest on ProjectSegment. The grid and the pieces
 * must agree, so a change of points goes through Unindex, Prepare and Index in that order.
 * Enabling a piece only flips a flag that Nearest checks.
 */
#include "platform/physics/RailNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Points returns a reference, so an unknown id needs an empty list that outlives the call.
const std::vector<glm::vec3> kNoPoints;
}

RailNetwork::RailNetwork(float cellSize) : cellSize_(cellSize > 0.0f ? cellSize : 16.0f) {}

// cx fills the upper 32 bits and cz the lower. Without the step through uint32, a negative cz
// would be sign-extended and flip the bits of cx.
std::int64_t RailNetwork::CellKey(int cx, int cz) const {
  return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(cz));
}

// Needs at least two points, which Add and SetPoints check first; with none, n - 1 would wrap
// around.
void RailNetwork::Prepare(Piece& piece) {
  const std::size_t n = piece.points.size();
  piece.along.assign(n, 0.0f);
  piece.tangents.assign(n, glm::vec3(0.0f, 0.0f, 1.0f));
  std::vector<glm::vec3> dirs(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const glm::vec3 d = piece.points[i + 1] - piece.points[i];
    const float len = glm::length(d);
    // Two equal points would divide by zero, so such a segment gets a fixed direction.
    dirs[i] = len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
    piece.along[i + 1] = piece.along[i] + len;
  }
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 t{0.0f};
    if (i > 0) t += dirs[i - 1];
    if (i + 1 < n) t += dirs[i];
    const float len = glm::length(t);
    // Directions that cancel out (the line doubles back) leave no mean, so the following segment's
    // direction is used. The min keeps the index valid at the last point.
    piece.tangents[i] = len > 1e-6f ? t / len : dirs[std::min(i, n - 2)];
  }
}

void RailNetwork::Index(PieceId id, Piece& piece) {
  piece.cells.clear();
  for (std::uint32_t s = 0; s + 1 < piece.points.size(); ++s) {
    const glm::vec3 a = piece.points[s], b = piece.points[s + 1];
    // floor rather than a plain cast, so that x = -1 falls in cell -1 and not in cell 0. The
    // segment is listed in every cell its bounding box touches: with 16 m cells, x from 10 to 20
    // covers cells 0 and 1.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) / cellSize_));
    const int x1 = static_cast<int>(std::floor(std::max(a.x, b.x) / cellSize_));
    const int z0 = static_cast<int>(std::floor(std::min(a.z, b.z) / cellSize_));
    const int z1 = static_cast<int>(std::floor(std::max(a.z, b.z) / cellSize_));
    for (int cx = x0; cx <= x1; ++cx)
      for (int cz = z0; cz <= z1; ++cz) {
        const std::int64_t key = CellKey(cx, cz);
        grid_[key].push_back({id, s});
        piece.cells.push_back(key);
      }
  }
}

void RailNetwork::Unindex(PieceId id, Piece& piece) {
  for (std::int64_t key : piece.cells) {
    auto it = grid_.find(key);
    // A key appears more than once when several segments share a cell. The first visit removes all
    // of the piece's entries, so the cell may already be gone.
    if (it == grid_.end()) continue;
    auto& refs = it->second;
    refs.erase(std::remove_if(refs.begin(), refs.end(), [id](const SegmentRef& r) { return r.piece == id; }),
               refs.end());
    if (refs.empty()) grid_.erase(it);
  }
  piece.cells.clear();
}

RailNetwork::PieceId RailNetwork::Add(std::vector<glm::vec3> points, bool enabled) {
  if (points.size() < 2) return 0;
  const PieceId id = next_++;
  Piece& piece = pieces_[id];
  piece.points = std::move(points);
  piece.enabled = enabled;
  Prepare(piece);
  Index(id, piece);
  return id;
}

void RailNetwork::Remove(PieceId id) {
  auto it = pieces_.find(id);
  if (it == pieces_.end()) return;
  // Must come before the erase: Nearest looks pieces up with at(), which throws if the grid still
  // names a removed one.
  Unindex(id, it->second);
  pieces_.erase(it);
}

void RailNetwork::SetEnabled(PieceId id, bool enabled) {
  auto it = pieces_.find(id);
  if (it != pieces_.end()) it->second.enabled = enabled;
}

bool RailNetwork::IsEnabled(PieceId id) const {
  auto it = pieces_.find(id);
  return it != pieces_.end() && it->second.enabled;
}

void RailNetwork::SetPoints(PieceId id, std::vector<glm::vec3> points) {
  auto it = pieces_.find(id);
  if (it == pieces_.end() || points.size() < 2) return;
  // Uses the cells recorded for the old points, so it has to run before Index records new ones.
  // The id and the enabled flag are kept.
  Unindex(id, it->second);
  it->second.points = std::move(points);
  Prepare(it->second);
  Index(id, it->second);
}

const std::vector<glm::vec3>& RailNetwork::Points(PieceId id) const {
  auto it = pieces_.find(id);
  return it == pieces_.end() ? kNoPoints : it->second.points;
}

float RailNetwork::Length(PieceId id) const {
  auto it = pieces_.find(id);
  return it == pieces_.end() ? 0.0f : it->second.along.back();
}

RailNetwork::Projection RailNetwork::ProjectSegment(PieceId id, const Piece& piece, std::uint32_t s,
                                                    const glm::vec3& p) const {
  const glm::vec3 a = piece.points[s], b = piece.points[s + 1];
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float raw = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
  const float t = std::clamp(raw, 0.0f, 1.0f);
  const std::uint32_t last = static_cast<std::uint32_t>(piece.points.size() - 2);
  Projection out;
  out.piece = id;
  out.point = a + ab * t;
  const glm::vec3 tan = glm::mix(piece.tangents[s], piece.tangents[s + 1], t);
  const float tl = glm::length(tan);
  out.tangent = tl > 1e-6f ? tan / tl : piece.tangents[s];
  out.distance = glm::length(p - out.point);
  out.along = piece.along[s] + (piece.along[s + 1] - piece.along[s]) * t;
  // raw is the unclamped position on the segment. Falling short counts as outside only on the
  // first segment, overshooting only on the last: with two segments, raw = 1.1 is interior on
  // segment 0 but not on segment 1.
  out.interior = (raw >= 0.0f || s > 0) && (raw <= 1.0f || s < last);
  return out;
}

RailNetwork::Projection RailNetwork::Project(PieceId id, const glm::vec3& p) const {
  auto it = pieces_.find(id);
  // An unknown id gives piece 0 with distance 0, so callers must test the piece and not the
  // distance.
  if (it == pieces_.end()) return {};
  const Piece& piece = it->second;
  Projection best;
  best.distance = std::numeric_limits<float>::max();
  for (std::uint32_t s = 0; s + 1 < piece.points.size(); ++s) {
    Projection pr = ProjectSegment(id, piece, s, p);
    if (pr.distance < best.distance) best = pr;
  }
  return best;
}

std::optional<RailNetwork::Projection> RailNetwork::Nearest(const glm::vec3& p, float maxDistance,
                                                            PieceId exclude) const {
  // The grid ignores height, which loses nothing: the horizontal distance is never larger than the
  // full one.
  const int x0 = static_cast<int>(std::floor((p.x - maxDistance) / cellSize_));
  const int x1 = static_cast<int>(std::floor((p.x + maxDistance) / cellSize_));
  const int z0 = static_cast<int>(std::floor((p.z - maxDistance) / cellSize_));
  const int z1 = static_cast<int>(std::floor((p.z + maxDistance) / cellSize_));
  std::optional<Projection> best;
  // Interior comes before distance: a piece the point lies over at 2 m beats the end of another at
  // 0.5 m. A segment met again through a second cell compares as equal and changes nothing.
  auto better = [](const Projection& a, const Projection& b) {
    if (a.interior != b.interior) return a.interior;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.piece < b.piece;
  };
  for (int cx = x0; cx <= x1; ++cx)
    for (int cz = z0; cz <= z1; ++cz) {
      auto it = grid_.find(CellKey(cx, cz));
      if (it == grid_.end()) continue;
      for (const SegmentRef& ref : it->second) {
        if (ref.piece == exclude) continue;
        const Piece& piece = pieces_.at(ref.piece);
        if (!piece.enabled) continue;
        Projection pr = ProjectSegment(ref.piece, piece, ref.segment, p);
        if (pr.distance > maxDistance) continue;
        if (!best || better(pr, *best)) best = pr;
      }
    }
  return best;
}
