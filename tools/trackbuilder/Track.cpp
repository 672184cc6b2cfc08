/*
 * Builds a line's track in two independent layers: rail pieces with colliders for the wheels, and
 * visible meshes cut into longer chunks. Both are derived from the same TrackPath, so they
 * coincide although their cuts differ. BuildTrack joins them for the main line, leaving out the
 * rail pieces that belong to a switch.
 */
#include "trackbuilder/Track.h"

#include <algorithm>
#include <cmath>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

// The object sits at the middle of the chord and is turned so that its local z runs along it. The
// centre line is moved into that frame: for a 5 m piece heading 90 degrees, the start lies 2.5 m
// towards -x of the middle and becomes local (0, 0, -2.5).
Obj RailObject(const RailPieceShape& piece, const std::string& name) {
  const glm::vec3 chord = piece.to - piece.from;
  const float length = glm::length(chord);
  const float yaw = std::atan2(chord.x, chord.z);
  const glm::vec3 mid = 0.5f * (piece.from + piece.to);
  Json points = Json::array();
  for (const glm::vec3& q : piece.line) {
    const glm::vec3 d = q - mid;
    points.push_back(V3({d.x * std::cos(yaw) - d.z * std::sin(yaw), d.y, d.x * std::sin(yaw) + d.z * std::cos(yaw)}));
  }
  Obj r(name);
  r.At(mid).Yaw(glm::degrees(yaw)).Tag("Track");
  // The box is 0.5 high and centred 0.25 below the object, which puts its top face at local height
  // 0, the height of the line.
  r.Add(BoxCollider({2.4f, 0.5f, length}, {0.0f, -0.25f, 0.0f}, false));
  // A straight piece's centre line is the collider's own axis; only curves spell it out.
  r.Add(piece.line.size() > 2 ? Json{{"type", "RailPiece"}, {"points", points}} : Json{{"type", "RailPiece"}});
  return r;
}

void VisibleTrack(const TrackPath& path, Obj& track, const std::string& prefix, float lowered, float sleeperSpacing) {
  // Visible track in 60 m pieces, so what is behind the camera is culled piece by piece.
  const Json steel = Material({0.42f, 0.43f, 0.47f}, glm::vec3(0.0f), 0.7f);
  const Json ballast = Material({0.2f, 0.19f, 0.18f}, glm::vec3(0.0f), 0.02f);
  // A trapezoid around the line, 4.6 m wide at the foot and 3.1 m at the top. `lowered` moves only
  // this profile; rails and sleepers keep their height.
  Json ballastProfile = Json::array({V2({-2.3f, -0.56f - lowered}), V2({2.3f, -0.56f - lowered}), V2({1.55f, -0.2f - lowered}), V2({-1.55f, -0.2f - lowered})});
  const float chunk = 60.0f;
  int k = 0;
  // The 0.01 m margin prevents a sliver at the end: a line of 120.005 m gives two chunks, not a
  // third of 5 mm.
  for (float from = 0.0f; from < path.length() - 0.01f; from += chunk, ++k) {
    const float to = std::min(path.length(), from + chunk);
    Obj piece(prefix + std::to_string(k));
    piece.Layer(kTrackLayer);
    for (float side : {-1.0f, 1.0f}) {
      Json line = Json::array();
      // Steps of at most 5 m, evenly divided: a 7 m remainder gets two of 3.5 m. Both ends are
      // included, so neighbouring chunks share their boundary point and the rail shows no gap.
      const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 5.0f)));
      for (int i = 0; i <= steps; ++i)
        line.push_back(V3(path.At(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps))
                              .Offset(side * kGauge * 0.5f, -kRailHeight)));
      piece.Child(Obj(side < 0.0f ? "RailLeft" : "RailRight")
                      .Layer(kTrackLayer)
                      .Shape(Json{{"primitive", "Extrude"}, {"profile", "rail"}, {"path", line}}, steel));
    }
    Json line = Json::array();
    for (const glm::vec3& p : path.Points(from, to, 5.0f)) line.push_back(V3(p));
    piece.Child(Obj("Ballast").Layer(kTrackLayer).Shape(
        Json{{"primitive", "Extrude"}, {"profile", ballastProfile}, {"path", line}, {"closed", true}}, ballast));
    Obj sleepers("Sleepers");
    int s = 0;
    // Sleepers stand at multiples of the spacing from the start of the line, not of the chunk.
    // With 0.7 m, the first chunk ends with one at 59.5 and the next begins at 60.2. The strict `d
    // < to` leaves a sleeper on the boundary to the next chunk. The spacing must be above zero or
    // the loop would not advance.
    for (float d = std::ceil(from / sleeperSpacing) * sleeperSpacing; d < to; d += sleeperSpacing) {
      const Placement p = path.At(d);
      std::string name = std::to_string(s++);
      name.insert(0, 1, 'S');
      Json sleeper{{"prefab", "Sleeper"}, {"name", name}, {"position", V3(p.position)}};
      sleeper["rotation"] = V3({0.0f, p.heading, 0.0f});
      sleepers.Child(sleeper);
    }
    piece.Child(sleepers);
    track.Child(piece);
  }
}

Obj BuildTrack(const LevelSite& site) {
  Obj track("Track");
  Obj rails("Rails");
  int n = 0;
  const auto& pieces = site.path.pieces();
  // `n` advances for skipped pieces too, so a rail keeps its piece index as its number: if pieces
  // 4 and 5 are a branch, Rail3 is followed by Rail6.
  for (std::size_t i = 0; i < pieces.size(); ++i, ++n) {
    // The pieces just past a switch belong to it (its branch).
    if (site.IsBranchPiece(i)) continue;
    rails.Child(RailObject(pieces[i], "Rail" + std::to_string(n)));
  }
  track.Child(rails);
  // The visible track covers the whole line, branch pieces included; only their rail objects are
  // left out above.
  VisibleTrack(site.path, track, "TrackMesh", 0.0f, site.options.sleeperSpacing);
  return track;
}

}  // namespace trackbuilder::level
