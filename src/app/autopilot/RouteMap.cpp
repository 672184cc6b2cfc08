#include "app/autopilot/RouteMap.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RailPiece.h"
#include "platform/physics/SphereCollider.h"

namespace autopilot {

namespace {

constexpr float kEpsilon = 1e-6f;

glm::vec3 Unit(glm::vec3 v) {
  const float n = glm::length(v);
  return n > kEpsilon ? v / n : glm::vec3(0.0f);
}

// The half extent of a box along a unit direction.
float Radius(const OrientedBox& b, const glm::vec3& d) {
  return b.half.x * std::abs(glm::dot(b.axis[0], d)) + b.half.y * std::abs(glm::dot(b.axis[1], d)) +
         b.half.z * std::abs(glm::dot(b.axis[2], d));
}

// The nearest point of segment a-b to p, as a fraction of the way.
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  return len2 > kEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

bool UnderActiveRoot(const GameObject& g) {
  const Transform* t = &g.transform();
  while (t->Parent()) t = t->Parent();
  return t->gameObject().activeSelf();
}

std::optional<OrientedBox> BoxOf(const Collider& collider) {
  const Transform& t = collider.gameObject().transform();
  const glm::vec3 scale = glm::abs(t.LossyScale());
  OrientedBox out;
  out.centre = t.TransformPoint(collider.center);
  out.axis[0] = Unit(t.Right());
  out.axis[1] = Unit(t.Up());
  out.axis[2] = Unit(t.Forward());
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    out.half = 0.5f * box->size * scale;
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    out.half = glm::vec3(sphere->radius * std::max({scale.x, scale.y, scale.z}));
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    const int along = std::clamp(capsule->direction, 0, 2);
    const float across = capsule->radius * std::max({along == 0 ? 0.0f : scale.x, along == 1 ? 0.0f : scale.y,
                                                     along == 2 ? 0.0f : scale.z});
    out.half = glm::vec3(across);
    out.half[along] = std::max(0.5f * capsule->height * scale[along], across);
  } else {
    return std::nullopt;
  }
  return out;
}

OrientedBox Grown(const OrientedBox& box, float by) {
  OrientedBox out = box;
  out.half += glm::vec3(by);
  return out;
}

OrientedBox Grown(const OrientedBox& box, const glm::vec3& side, const glm::vec3& up) {
  OrientedBox out = box;
  for (int k = 0; k < 3; ++k) out.half[k] += std::abs(glm::dot(side, box.axis[k])) + std::abs(glm::dot(up, box.axis[k]));
  return out;
}

bool Overlap(const OrientedBox& a, const OrientedBox& b) {
  const glm::vec3 between = b.centre - a.centre;
  auto separates = [&](const glm::vec3& axis) {
    const float n = glm::length(axis);
    if (n < 1e-4f) return false;  // parallel edges: the face axes decide
    const glm::vec3 d = axis / n;
    return std::abs(glm::dot(between, d)) > Radius(a, d) + Radius(b, d);
  };
  for (const glm::vec3& axis : a.axis)
    if (separates(axis)) return false;
  for (const glm::vec3& axis : b.axis)
    if (separates(axis)) return false;
  for (const glm::vec3& u : a.axis)
    for (const glm::vec3& v : b.axis)
      if (separates(glm::cross(u, v))) return false;
  return true;
}

float SegmentEntry(const glm::vec3& a, const glm::vec3& b, const OrientedBox& box) {
  float t0 = 0.0f, t1 = 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float p = glm::dot(a - box.centre, box.axis[k]);
    const float d = glm::dot(b - a, box.axis[k]);
    const float h = box.half[k];
    if (std::abs(d) < kEpsilon) {
      if (std::abs(p) > h) return -1.0f;
      continue;
    }
    float enter = (-h - p) / d, leave = (h - p) / d;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return -1.0f;
  }
  return t0;
}

float EntryAlong(const std::vector<glm::vec3>& line, const OrientedBox& box) {
  float run = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float t = SegmentEntry(line[i - 1], line[i], box);
    const float length = glm::length(line[i] - line[i - 1]);
    if (t >= 0.0f) return run + t * length;
    run += length;
  }
  if (line.size() == 1 && SegmentEntry(line[0], line[0], box) >= 0.0f) return 0.0f;
  return -1.0f;
}

// --- RouteMap ---------------------------------------------------------------------------------------

void RouteMap::Build() {
  pieces_.clear();
  for (RailPiece* rail : LevelComponents<RailPiece>()) {
    Collider* collider = rail->GetComponent<Collider>();
    if (!collider) continue;
    std::vector<glm::vec3> local = rail->points;
    if (local.size() < 2) {
      // As the rail guides read it: the top face of the box, end to end along its z axis.
      const auto* box = dynamic_cast<const BoxCollider*>(collider);
      if (!box) continue;
      const glm::vec3 top = box->center + glm::vec3(0.0f, 0.5f * box->size.y, 0.0f);
      local = {top - glm::vec3(0.0f, 0.0f, 0.5f * box->size.z), top + glm::vec3(0.0f, 0.0f, 0.5f * box->size.z)};
    }
    Piece piece;
    piece.collider = Handle<Collider>(collider);
    const Transform& t = rail->gameObject().transform();
    for (const glm::vec3& p : local) piece.line.push_back(t.TransformPoint(p));
    piece.along.push_back(0.0f);
    for (std::size_t i = 1; i < piece.line.size(); ++i)
      piece.along.push_back(piece.along.back() + glm::length(piece.line[i] - piece.line[i - 1]));
    piece.length = piece.along.back();
    if (piece.length > kEpsilon) pieces_.push_back(std::move(piece));
  }

  // Leaving a piece by one end, the line carries on into every piece that starts (or ends) there
  // and runs on in much the same direction.
  const int n = static_cast<int>(pieces_.size());
  for (auto& next : next_) next.assign(pieces_.size(), {});
  auto endOf = [&](int i, bool forward) { return forward ? pieces_[i].line.back() : pieces_[i].line.front(); };
  // The direction of travel at the end left, and at the end entered.
  auto leaving = [&](int i, bool forward) {
    const auto& l = pieces_[i].line;
    return forward ? Unit(l[l.size() - 1] - l[l.size() - 2]) : Unit(l[0] - l[1]);
  };
  auto entering = [&](int j, bool forward) {
    const auto& l = pieces_[j].line;
    return forward ? Unit(l[1] - l[0]) : Unit(l[l.size() - 2] - l[l.size() - 1]);
  };
  for (int i = 0; i < n; ++i) {
    for (bool forward : {false, true}) {
      const glm::vec3 end = endOf(i, forward);
      const glm::vec3 heading = leaving(i, forward);
      struct Candidate {
        Leg leg;
        float distance;
      };
      std::vector<Candidate> candidates;
      float nearest = kJoin;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        for (bool into : {false, true}) {
          // Entering j forwards starts at its first point, backwards at its last.
          const glm::vec3 start = into ? pieces_[j].line.front() : pieces_[j].line.back();
          const float d = glm::distance(start, end);
          if (d > kJoin || glm::dot(heading, entering(j, into)) < kCarryOn) continue;
          candidates.push_back({{j, into}, d});
          nearest = std::min(nearest, d);
        }
      }
      // Only the pieces that start right there: a branch that has just left the through route
      // still runs close beside it, but a wheel rolls on to the piece that carries on exactly.
      for (const Candidate& c : candidates)
        if (c.distance <= nearest + kJoinSlack) next_[forward ? 1 : 0][static_cast<std::size_t>(i)].push_back(c.leg);
    }
  }
  IndexSegments();
}

void RouteMap::IndexSegments() {
  cells_.clear();
  // A little more than kOnLine, so that rounding never leaves out a segment Locate would take.
  const float reach = kOnLine + 0.5f;
  for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) {
    const auto& line = pieces_[static_cast<std::size_t>(i)].line;
    for (std::size_t s = 1; s < line.size(); ++s) {
      const glm::vec3 lo = glm::min(line[s - 1], line[s]) - reach, hi = glm::max(line[s - 1], line[s]) + reach;
      const int x0 = static_cast<int>(std::floor(lo.x / kCell)), x1 = static_cast<int>(std::floor(hi.x / kCell));
      const int z0 = static_cast<int>(std::floor(lo.z / kCell)), z1 = static_cast<int>(std::floor(hi.z / kCell));
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) cells_[CellKey(x, z)].push_back({i, static_cast<int>(s)});
    }
  }
}

bool RouteMap::InService(int piece) const {
  const Collider* c = pieces_[static_cast<std::size_t>(piece)].collider.get();
  return c && c->enabled() && c->gameObject().activeInHierarchy();
}

std::optional<RouteMap::Place> RouteMap::Locate(const glm::vec3& at, const glm::vec3& travel) const {
  std::optional<Place> best;
  const auto cell = cells_.find(CellKey(static_cast<int>(std::floor(at.x / kCell)), static_cast<int>(std::floor(at.z / kCell))));
  if (cell == cells_.end()) return best;
  // The cell's segments come in piece order, as a scan of every piece would meet them; the
  // segments left out lie farther than kOnLine and could never be taken.
  float bestDistance = kOnLine;
  bool bestInService = false;
  int piece = -1;
  bool inService = false;
  for (const Segment& seg : cell->second) {
    if (seg.piece != piece) {
      piece = seg.piece;
      inService = InService(piece);
    }
    if (bestInService && !inService) continue;
    const Piece& p = pieces_[static_cast<std::size_t>(piece)];
    const std::size_t s = static_cast<std::size_t>(seg.index);
    // Where another line crosses this one, the train is on the one that runs its way.
    const glm::vec3 along = Unit(p.line[s] - p.line[s - 1]);
    if (travel != glm::vec3(0.0f) && std::abs(glm::dot(along, Unit(travel))) < kCrossing) continue;
    const float t = ClosestOnSegment(p.line[s - 1], p.line[s], at);
    const glm::vec3 q = p.line[s - 1] + t * (p.line[s] - p.line[s - 1]);
    const float d = glm::distance(q, at);
    // A piece in service beats any that is not; then the nearest, the first found on a tie.
    if (inService && !bestInService ? d > kOnLine : d >= bestDistance) continue;
    bestDistance = d;
    bestInService = inService;
    Place place;
    place.piece = piece;
    place.forward = glm::dot(p.line[s] - p.line[s - 1], travel) >= 0.0f;
    place.along = p.along[s - 1] + t * (p.along[s] - p.along[s - 1]);
    place.point = q;
    best = place;
  }
  return best;
}

void RouteMap::Rest(int piece, bool forward, float along, float lift, std::vector<glm::vec3>& out) const {
  const Piece& p = pieces_[static_cast<std::size_t>(piece)];
  const glm::vec3 up(0.0f, lift, 0.0f);
  out.clear();
  // The point at `along`, then the points beyond it towards the end travelled to.
  std::size_t s = 1;
  while (s < p.line.size() - 1 && p.along[s] < along) ++s;
  const float span = p.along[s] - p.along[s - 1];
  const float t = span > kEpsilon ? std::clamp((along - p.along[s - 1]) / span, 0.0f, 1.0f) : 0.0f;
  out.push_back(p.line[s - 1] + t * (p.line[s] - p.line[s - 1]) + up);
  if (forward) {
    for (std::size_t i = s; i < p.line.size(); ++i) out.push_back(p.line[i] + up);
  } else {
    for (std::size_t i = s; i-- > 0;) out.push_back(p.line[i] + up);
  }
}

void RouteMap::Ahead(const Place& from, float length, std::vector<glm::vec3>& out) const {
  out.clear();
  if (from.piece < 0 || static_cast<std::size_t>(from.piece) >= pieces_.size()) return;
  Leg leg{from.piece, from.forward};
  float along = from.along;
  float run = 0.0f;
  // Each piece at most once: a loop of track ends the look ahead where it closes.
  std::vector<bool>& seen = seen_;
  seen.assign(pieces_.size(), false);
  std::vector<glm::vec3>& rest = rest_;
  while (run < length) {
    seen[static_cast<std::size_t>(leg.piece)] = true;
    Rest(leg.piece, leg.forward, along, 0.0f, rest);
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (!out.empty() && i == 0) continue;  // the join is already there
      if (!out.empty()) run += glm::distance(out.back(), rest[i]);
      out.push_back(rest[i]);
      if (run >= length) break;
    }
    // Carry on over the piece in service, the straightest one where several are.
    const Leg* onward = nullptr;
    float straightest = -2.0f;
    const glm::vec3 heading = out.size() >= 2 ? Unit(out.back() - out[out.size() - 2]) : glm::vec3(0.0f);
    for (const Leg& next : Next(leg)) {
      if (!InService(next.piece) || seen[static_cast<std::size_t>(next.piece)]) continue;
      const auto& l = pieces_[static_cast<std::size_t>(next.piece)].line;
      const glm::vec3 d = next.forward ? Unit(l[1] - l[0]) : Unit(l[l.size() - 2] - l.back());
      const float straight = glm::dot(heading, d);
      if (straight > straightest) {
        straightest = straight;
        onward = &next;
      }
    }
    if (!onward) break;
    leg = *onward;
    along = leg.forward ? 0.0f : pieces_[static_cast<std::size_t>(leg.piece)].length;
  }
}

float RouteMap::RunTo(const Place& from, const OrientedBox& zone, const std::vector<const Collider*>& avoid, float lift,
                      float limit) const {
  if (from.piece < 0 || static_cast<std::size_t>(from.piece) >= pieces_.size()) return kUnreachable;
  auto avoided = [&](int piece) {
    const Collider* c = pieces_[static_cast<std::size_t>(piece)].collider.get();
    return std::find(avoid.begin(), avoid.end(), c) != avoid.end();
  };
  // Already on a piece to avoid: that way is taken, or cannot be any more.
  if (avoided(from.piece)) return kUnreachable;
  auto index = [](const Leg& l) { return static_cast<std::size_t>(l.piece) * 2 + (l.forward ? 1 : 0); };

  float best = kUnreachable;
  // On the piece the train is on, from where it is.
  const Leg start{from.piece, from.forward};
  Rest(start.piece, start.forward, from.along, lift, rest_);
  const float here = EntryAlong(rest_, zone);
  if (here >= 0.0f) return here;
  const float startRest = from.forward ? pieces_[static_cast<std::size_t>(from.piece)].length - from.along : from.along;

  // Shortest runs to the start of each leg; a leg is done once taken from the queue. The queue is
  // a heap kept as std::priority_queue keeps it, so legs of equal cost come out in the same order.
  std::vector<float>& cost = cost_;
  cost.assign(pieces_.size() * 2, kUnreachable);
  std::vector<Entry>& queue = queue_;
  queue.clear();
  const std::greater<> later;
  auto push = [&](const Entry& e) {
    queue.push_back(e);
    std::push_heap(queue.begin(), queue.end(), later);
  };
  for (const Leg& next : Next(start)) {
    if (avoided(next.piece) || startRest >= cost[index(next)]) continue;
    cost[index(next)] = startRest;
    push({startRest, next});
  }
  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), later);
    const Entry e = queue.back();
    queue.pop_back();
    if (e.cost > cost[index(e.leg)] || e.cost >= best || e.cost > limit) continue;
    const Piece& p = pieces_[static_cast<std::size_t>(e.leg.piece)];
    Rest(e.leg.piece, e.leg.forward, e.leg.forward ? 0.0f : p.length, lift, rest_);
    const float entry = EntryAlong(rest_, zone);
    if (entry >= 0.0f) {
      best = std::min(best, e.cost + entry);
      continue;
    }
    const float onward = e.cost + p.length;
    for (const Leg& next : Next(e.leg)) {
      if (avoided(next.piece) || onward >= cost[index(next)]) continue;
      cost[index(next)] = onward;
      push({onward, next});
    }
  }
  return best;
}

}  // namespace autopilot
