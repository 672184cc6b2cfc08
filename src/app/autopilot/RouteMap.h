#pragma once
// The line as the autopilot reads it: every rail piece of the scene as a centre line in world
// space, joined end to end where one piece carries on from another, so it can ask where the
// line it is on leads.
//
// Two questions matter to a driver. "What lies on my way?" -- the line ahead along the pieces in
// service now (switches as they are set), on which it finds the signals, boards and platforms it
// will really pass, not those of a siding that happens to lie ahead as the crow flies. And "does
// this switch's branch take me to the next station?" -- the shortest run along the rails to the
// station's zone, once over the branch and once over the through route, whatever the switches
// further on are set to (it may throw those too when it gets there).
//
// Pieces join where an end of one lies next to an end of another (the nearest within kJoin) and
// the line runs on without turning back; a junction is such an end with more than one piece
// carrying on.
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class Collider;

namespace autopilot {

// Whether the object's top-level ancestor is active: the object belongs to the level being played
// (or to the scene around it), though it may be switched off for now.
bool UnderActiveRoot(const GameObject& g);

// The components of type T on objects under an active root, active or not: what a trigger
// switches on later counts, another level's does not.
template <class T>
std::vector<T*> LevelComponents() {
  std::vector<T*> out;
  for (GameObject* g : Engine::Get().AllObjects())
    if (g && UnderActiveRoot(*g))
      for (T* c : g->GetComponents<T>()) out.push_back(c);
  return out;
}

// A box in world space: its centre, three unit axes and the half extents along them.
struct OrientedBox {
  glm::vec3 centre{0.0f};
  glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  glm::vec3 half{0.0f};
};

// The world box of a box collider, or the box around a sphere or a capsule; nothing for meshes.
std::optional<OrientedBox> BoxOf(const Collider& collider);
// The same box, `by` metres bigger on every side.
OrientedBox Grown(const OrientedBox& box, float by);
// The box grown by a cross-section moving through it: `side` and `up` are the section's half
// extents as vectors (across the line and upwards). A centre line then meets the grown box where
// a body of that section around it first touches the box.
OrientedBox Grown(const OrientedBox& box, const glm::vec3& side, const glm::vec3& up);
// Whether two boxes overlap (separating axes).
bool Overlap(const OrientedBox& a, const OrientedBox& b);
// Where the segment a-b first lies inside the box, as a fraction of the way from a to b, or -1
// when it misses it.
float SegmentEntry(const glm::vec3& a, const glm::vec3& b, const OrientedBox& box);
// The distance along a polyline to where it first enters the box, or -1.
float EntryAlong(const std::vector<glm::vec3>& line, const OrientedBox& box);

class RouteMap {
 public:
  // Piece ends this near each other (metres) are joined.
  static constexpr float kJoin = 1.0f;
  // ... and of those, only the nearest, and any as near within this much.
  static constexpr float kJoinSlack = 0.05f;
  // A piece carries on from another when their directions at the join differ by less than this
  // (the cosine of the angle).
  static constexpr float kCarryOn = 0.7f;
  // Farther than this from every piece (metres), the train is off the line.
  static constexpr float kOnLine = 4.0f;
  // A piece turned further from the way of travel than this (the cosine) is another line
  // crossing the train's.
  static constexpr float kCrossing = 0.5f;
  static constexpr float kUnreachable = std::numeric_limits<float>::infinity();

  // A place on the line, facing one way: on piece `piece`, `along` metres from its first point,
  // travelling towards its last point (`forward`) or its first.
  struct Place {
    int piece = -1;
    bool forward = true;
    float along = 0.0f;
    glm::vec3 point{0.0f};
  };

  // Reads every rail piece of the scene's active objects.
  void Build();
  bool empty() const { return pieces_.empty(); }
  std::size_t size() const { return pieces_.size(); }

  // The nearest place on the pieces in service (on any piece when none is near) that run the way
  // of `travel`, facing it (a zero `travel` takes any piece).
  std::optional<Place> Locate(const glm::vec3& at, const glm::vec3& travel) const;
  // The centre line from the place on, `length` metres of it, over the pieces in service now,
  // into `out` (replacing what it held; a buffer kept from frame to frame allocates nothing).
  void Ahead(const Place& from, float length, std::vector<glm::vec3>& out) const;
  std::vector<glm::vec3> Ahead(const Place& from, float length) const {
    std::vector<glm::vec3> out;
    Ahead(from, length, out);
    return out;
  }
  // The shortest run along the rails from the place to where the line enters `zone`, over any
  // piece but those of `avoid` (switched on or not), at most `limit` metres; kUnreachable when
  // there is none. The line is taken `lift` metres over the rails.
  float RunTo(const Place& from, const OrientedBox& zone, const std::vector<const Collider*>& avoid, float lift,
              float limit = 20000.0f) const;

 private:
  struct Piece {
    Handle<Collider> collider;
    std::vector<glm::vec3> line;  // world centre line at rail height
    std::vector<float> along;     // length from the first point to each point
    float length = 0.0f;
  };
  struct Leg {
    int piece = -1;
    bool forward = true;
  };

  bool InService(int piece) const;
  // The piece's line from `along` to the end it travels towards, lifted by `lift`, into `out`.
  void Rest(int piece, bool forward, float along, float lift, std::vector<glm::vec3>& out) const;
  const std::vector<Leg>& Next(const Leg& leg) const {
    return next_[leg.forward ? 1 : 0][static_cast<std::size_t>(leg.piece)];
  }

  // The ground in square cells of kCell metres: each cell lists the segments (piece, segment
  // index, in that order) that pass within kOnLine of it, so Locate looks only at the few near
  // the train, with the same answer as looking at every one.
  static constexpr float kCell = 16.0f;
  struct Segment {
    int piece;
    int index;  // of the segment's far point
    bool operator<(const Segment& o) const { return piece != o.piece ? piece < o.piece : index < o.index; }
  };
  static std::int64_t CellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
  }
  void IndexSegments();

  std::vector<Piece> pieces_;
  // next_[forward][piece]: the legs that carry on from leaving `piece` that way.
  std::vector<std::vector<Leg>> next_[2];
  std::unordered_map<std::int64_t, std::vector<Segment>> cells_;

  // Working memory of the questions, kept between frames so that asking allocates nothing.
  struct Entry {
    float cost;
    Leg leg;
    bool operator>(const Entry& o) const { return cost > o.cost; }
  };
  mutable std::vector<glm::vec3> rest_;
  mutable std::vector<bool> seen_;
  mutable std::vector<float> cost_;
  mutable std::vector<Entry> queue_;  // a heap, smallest cost first
};

}  // namespace autopilot
