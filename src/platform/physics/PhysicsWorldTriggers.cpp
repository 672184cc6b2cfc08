// Trigger volumes: the grid that files them, the exact shape tests, and the trigger events, found
// after the last substep by testing every collider of a body against the volumes near it.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

namespace {

// Fallback result for the general test: contacts may also be reported while the shapes are still a
// little apart, so only a distance of zero or less counts as a hit.
struct OverlapTest : btCollisionWorld::ContactResultCallback {
  bool hit = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= 0.0f) hit = true;
    return 0;
  }
};

// Works in the box's frame, where the point of the box nearest the centre is the centre clamped to
// the half extents. With half extents of 1 and radius 0.5, a centre at x = 1.4 overlaps (0.16 <
// 0.25), while one at 1.5 only touches and does not count. A centre inside the box clamps to
// itself, giving distance zero.
bool SphereBox(const btCollisionShape* sphere, const btTransform& ts, const btCollisionShape* box,
               const btTransform& tb) {
  const btScalar r = static_cast<const btSphereShape*>(sphere)->getRadius();
  const btVector3 h = static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin();
  const btVector3 p = tb.invXform(ts.getOrigin());
  const btVector3 nearest(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
  return (p - nearest).length2() < r * r;
}

// Separating axes of two boxes: their six face normals and the nine edge cross products.
bool BoxBox(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb) {
  const btMatrix3x3& A = ta.getBasis();
  const btMatrix3x3& B = tb.getBasis();
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  btVector3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = A.getColumn(i);
  for (int i = 0; i < 3; ++i) axes[n++] = B.getColumn(i);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const btVector3 c = A.getColumn(i).cross(B.getColumn(j));
      // Parallel edges give a cross product near zero. Kept as an axis, it would make both sides
      // of the comparison below zero and report overlapping boxes as apart.
      if (c.length2() > 1e-8f) axes[n++] = c;
    }
  for (int k = 0; k < n; ++k) {
    const btVector3& L = axes[k];
    btScalar ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += ha[i] * btFabs(A.getColumn(i).dot(L));
      rb += hb[i] * btFabs(B.getColumn(i).dot(L));
    }
    // The axes need no normalising, since both sides grow with the length of L. One separating
    // axis is enough to stop, and boxes that merely touch count as apart.
    if (btFabs(d.dot(L)) >= ra + rb) return false;
  }
  return true;
}

}  // namespace

// Cells lie in the ground plane, so height is ignored. Rounding is downwards, not towards zero:
// half a cell below zero falls in cell -1, not 0. Both ends are inclusive.
void TriggerVolumeGrid::Range(const btVector3& lo, const btVector3& hi, int& x0, int& x1, int& z0, int& z1) {
  x0 = static_cast<int>(std::floor(lo.x() / kCell));
  x1 = static_cast<int>(std::floor(hi.x() / kCell));
  z0 = static_cast<int>(std::floor(lo.z() / kCell));
  z1 = static_cast<int>(std::floor(hi.z() / kCell));
}

void TriggerVolumeGrid::Insert(Id id, const btVector3& lo, const btVector3& hi) {
  // Dropping the old entry first lets the same call file a new volume or move one already filed.
  Remove(id);
  int x0, x1, z0, z1;
  Range(lo, hi, x0, x1, z0, z1);
  // The entry is made even for a large volume, which gets no cell keys, because Remove gives up on
  // an id that has no entry here.
  auto& k = keys_[id];
  // Counted in double so that wide ranges cannot overflow an int. Cells -1..1 by 0..1 make 3 * 2 =
  // 6.
  const double count = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
  if (count > kMaxCells) {
    large_.push_back(id);
    return;
  }
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      cells_[Key(x, z)].push_back(id);
      k.push_back(Key(x, z));
    }
}

void TriggerVolumeGrid::Remove(Id id) {
  auto it = keys_.find(id);
  if (it == keys_.end()) return;
  for (std::int64_t key : it->second) {
    auto c = cells_.find(key);
    if (c == cells_.end()) continue;
    // A cell left empty is erased too, so moving volumes do not leave a trail of empty cells.
    std::erase(c->second, id);
    if (c->second.empty()) cells_.erase(c);
  }
  std::erase(large_, id);
  keys_.erase(it);
}

// Files the volume by its bounding box at this moment, so it has to run again after the ghost
// moves or its shape changes.
void PhysicsWorld::Impl::IndexVolume(ShapeRec& s) {
  if (!s.ghost) return;
  btVector3 lo, hi;
  s.shape->getAabb(s.ghost->getWorldTransform(), lo, hi);
  volumes.Insert(s.id, lo, hi);
}

// Whether two shapes overlap at their current poses. Spheres and boxes (nearly every trigger
// volume and every collider of a vehicle) are tested directly; other convex shapes by GJK on
// their cores and then their margins (no penetration depth is needed, so no EPA); concave
// shapes by the general test.
bool PhysicsWorld::Impl::Overlap(btCollisionObject& a, btCollisionObject& b) {
  const btCollisionShape* sa = a.getCollisionShape();
  const btCollisionShape* sb = b.getCollisionShape();
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  const int ka = sa->getShapeType(), kb = sb->getShapeType();
  if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
    const btScalar r = static_cast<const btSphereShape*>(sa)->getRadius() + static_cast<const btSphereShape*>(sb)->getRadius();
    return (ta.getOrigin() - tb.getOrigin()).length2() < r * r;
  }
  if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) return SphereBox(sb, tb, sa, ta);
  if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) return SphereBox(sa, ta, sb, tb);
  if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
    return BoxBox(static_cast<const btBoxShape*>(sa)->getHalfExtentsWithMargin(), ta,
                  static_cast<const btBoxShape*>(sb)->getHalfExtentsWithMargin(), tb);
  if (sa->isConvex() && sb->isConvex()) {
    const auto* ca = static_cast<const btConvexShape*>(sa);
    const auto* cb = static_cast<const btConvexShape*>(sb);
    btGjkEpaSolver2::sResults r;
    // The distance is between the cores, without margins, so the shapes overlap once it is less
    // than both margins together.
    if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
      return r.distance < ca->getMargin() + cb->getMargin();
    // A false result means either that the cores themselves intersect or that the solver gave no
    // answer; the latter goes on to the general test.
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
  }
  OverlapTest test;
  triggers->contactPairTest(&a, &b, test);
  return test.hit;
}

// Rebuilds the full list of overlapping (collider, volume) pairs and compares it with the previous
// one to get the events. It borrows the same scratch list as FinishContacts, so the two must not
// be interleaved.
void PhysicsWorld::Impl::FindTriggers() {
  std::vector<std::pair<Id, Id>>& current = pairScratch;
  current.clear();
  for (auto& bp : bodies) {
    if (!bp) continue;
    // A sleeping body skips only this call: its colliders are still tested below, so its pairs
    // persist and a volume placed over it is noticed.
    if (bp->rb->isActive() || bp->desc.isKinematic) SyncGhosts(*bp);
    const btTransform obj = BodyObjectTransform(*bp);
    for (Id cid : bp->colliders) {
      ShapeRec& s = *Shape(cid);
      if (!s.live || !s.probe) continue;
      const btTransform world = obj * s.objectPose * s.offset;
      s.probe->setWorldTransform(world);
      btVector3 lo, hi;
      s.shape->getAabb(world, lo, hi);
      // A fresh number for each collider. A volume filed in several cells can be met several
      // times, and the stamp lets only the first meeting through.
      const std::uint32_t stamp = ++queryStamp;
      volumes.Query(lo, hi, [&](Id vid) {
        ShapeRec& v = *Shape(vid);
        if (v.stamp == stamp) return;
        v.stamp = stamp;
        if (&v == &s || !v.live || (v.body && v.body == s.body)) return;
        btVector3 vlo, vhi;
        v.shape->getAabb(v.ghost->getWorldTransform(), vlo, vhi);
        // Sharing a cell says nothing about height, so the full boxes are compared before the
        // costlier exact test.
        if (!TestAabbAgainstAabb2(lo, hi, vlo, vhi)) return;
        if (Overlap(*s.probe, *v.ghost)) current.emplace_back(s.id, v.id);
      });
    }
  }
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end()), current.end());
  // Both lists must be sorted for these searches. If the last step had (1,7) and (2,7) and this
  // one has (2,7) and (3,7), the events are an exit for (1,7), then an entry for (3,7), and none
  // for (2,7).
  for (const auto& p : triggerPairs)
    if (!std::binary_search(current.begin(), current.end(), p)) triggerEvents.push_back({p.first, p.second, false});
  for (const auto& p : current)
    if (!std::binary_search(triggerPairs.begin(), triggerPairs.end(), p)) triggerEvents.push_back({p.first, p.second, true});
  triggerPairs.swap(current);
}
