// Rail pieces and the guides that follow them: before every substep each guide finds the piece
// under its anchor (keeping the one it is on until it has passed its end) and sets its solver row
// to the vertical plane through that piece's nearest point.
#include <algorithm>
#include <optional>

#include "platform/physics/PhysicsWorldImpl.h"

using namespace physics_impl;

void RailGuideConstraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = 1;
  info->nub = 5;
}

void RailGuideConstraint::getInfo2(btConstraintInfo2* info) {
  const btTransform& t = m_rbA.getCenterOfMassTransform();
  const btVector3 r = t.getBasis() * anchor_;
  const btVector3 rn = r.cross(side_);
  for (int i = 0; i < 3; ++i) {
    info->m_J1linearAxis[i] = side_[i];
    info->m_J1angularAxis[i] = rn[i];
    if (info->m_J2linearAxis) info->m_J2linearAxis[i] = -side_[i];
  }
  const btScalar error = side_.dot(t.getOrigin() + r - point_);
  const btScalar erp = (m_flags & kErpSet) ? erp_ : info->erp;
  info->m_constraintError[0] = -info->fps * erp * error;
  if (m_flags & kCfmSet) info->cfm[0] = cfm_;
}

void RailGuideConstraint::setParam(int num, btScalar value, int) {
  if (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) {
    erp_ = value;
    m_flags |= kErpSet;
  } else if (num == BT_CONSTRAINT_CFM || num == BT_CONSTRAINT_STOP_CFM) {
    cfm_ = value;
    m_flags |= kCfmSet;
  }
}

btScalar RailGuideConstraint::getParam(int num, int) const {
  return (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) ? erp_ : cfm_;
}

std::vector<glm::vec3> PhysicsWorld::Impl::PieceWorldPoints(const ShapeRec& s) const {
  std::vector<glm::vec3> out;
  out.reserve(s.pieceLocal.size());
  for (const auto& p : s.pieceLocal) out.push_back(G(s.objectPose * V(p * s.scale)));
  return out;
}

// Moves a guide onto another piece (0: none). A piece held by a guide stays solid while switched
// off, so a switch thrown under a vehicle does not drop its wheels.
void PhysicsWorld::Impl::Lock(GuideRec& g, RailNetwork::PieceId piece) {
  if (g.piece == piece) return;
  if (ShapeRec* old = Shape(g.pieceCollider)) {
    old->locks = std::max(0, old->locks - 1);
    ApplyEffective(*old);
  }
  g.piece = piece;
  g.pieceCollider = 0;
  if (piece) {
    auto it = pieceToCollider.find(piece);
    if (it != pieceToCollider.end()) {
      g.pieceCollider = it->second;
      ShapeRec* s = Shape(it->second);
      ++s->locks;
      ApplyEffective(*s);
    }
  }
}

// Before each substep: the guide keeps its piece while its anchor is over it, else takes the
// nearest enabled one within reach, else lets go.
void PhysicsWorld::Impl::UpdateGuides() {
  for (auto& gp : guides) {
    if (!gp) continue;
    GuideRec& g = *gp;
    BodyRec& b = *Body(g.body);
    if (!b.rb->isActive() || b.desc.isKinematic) continue;
    const btTransform centre = b.rb->getCenterOfMassTransform();
    const glm::vec3 anchor = G(centre * V(g.anchor - b.com));
    std::optional<RailNetwork::Projection> on;
    if (g.piece && rails.Contains(g.piece)) {
      RailNetwork::Projection pr = rails.Project(g.piece, anchor);
      if (pr.interior) on = pr;
    }
    if (!on) on = rails.Nearest(anchor, g.searchRadius);
    if (!on) {
      Lock(g, 0);
      g.c->setEnabled(false);
      continue;
    }
    Lock(g, on->piece);
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), on->tangent);
    const float sl = glm::length(side);
    if (sl < 1e-4f) continue;
    side /= sl;
    g.c->SetAnchor(V(g.anchor - b.com));
    g.c->SetRail(V(on->point), V(side));
    g.c->setEnabled(true);
  }
}

// --- PhysicsWorld ----------------------------------------------------------------------------------

void PhysicsWorld::SetRailPiece(Id id, std::vector<glm::vec3> localPoints) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s || s->body || localPoints.size() < 2) return;
  ClearRailPiece(id);
  s->pieceLocal = std::move(localPoints);
  s->piece = w.rails.Add(w.PieceWorldPoints(*s), s->desc.enabled);
  if (s->piece) w.pieceToCollider[s->piece] = id;
}

void PhysicsWorld::ClearRailPiece(Id id) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s || !s->piece) return;
  for (auto& g : w.guides)
    if (g && g->piece == s->piece) w.Lock(*g, 0);
  w.rails.Remove(s->piece);
  w.pieceToCollider.erase(s->piece);
  s->piece = 0;
  s->pieceLocal.clear();
}

PhysicsWorld::Id PhysicsWorld::CreateGuide(Id body, const glm::vec3& anchor, float searchRadius) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(body);
  if (!b) return 0;
  const Id id = static_cast<Id>(w.guides.size());
  auto g = std::make_unique<Impl::GuideRec>();
  g->id = id;
  g->body = body;
  g->anchor = anchor;
  g->searchRadius = searchRadius;
  // Only the sideways axis is held; height, travel and every rotation stay free.
  g->c = std::make_unique<RailGuideConstraint>(*b->rb, V(anchor - b->com));
  g->c->setEnabled(false);
  w.dyn->addConstraint(g->c.get(), true);
  b->guides.push_back(id);
  w.guides.push_back(std::move(g));
  return id;
}

void PhysicsWorld::DestroyGuide(Id id) {
  auto& w = *impl_;
  if (id >= w.guides.size() || !w.guides[id]) return;
  Impl::GuideRec& g = *w.guides[id];
  w.Lock(g, 0);
  w.dyn->removeConstraint(g.c.get());
  if (Impl::BodyRec* b = w.Body(g.body)) {
    b->guides.erase(std::remove(b->guides.begin(), b->guides.end(), id), b->guides.end());
    b->rb->activate(true);
  }
  w.guides[id].reset();
}

PhysicsWorld::Id PhysicsWorld::GuidePiece(Id id) const {
  const auto& w = *impl_;
  if (id >= w.guides.size() || !w.guides[id]) return 0;
  return w.guides[id]->pieceCollider;
}

void PhysicsWorld::SetAlongRailFriction(Id id, bool on) {
  if (auto* b = impl_->Body(id)) b->alongRail = on;
}

const RailNetwork& PhysicsWorld::Rails() const { return impl_->rails; }
