#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

#include "platform/core/Log.h"

namespace {

using Id = PhysicsWorld::Id;

btVector3 V(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 G(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Q(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat G(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform T(const Pose& p) { return btTransform(Q(glm::normalize(p.rotation)), V(p.position)); }
btTransform Translation(const glm::vec3& v) { return btTransform(btQuaternion::getIdentity(), V(v)); }
Pose P(const btTransform& t) { return {G(t.getOrigin()), G(t.getRotation())}; }

// What a btCollisionObject stands for (its user index).
enum ObjectKind { kStaticSolid = 1, kBody = 2, kGhost = 3 };

// The trigger world holds only volumes, which never pair with each other.
constexpr int kVolumeGroup = 2;

// Contact points closer than this count as touching for collision events.
constexpr btScalar kTouchDistance = 0.01f;

float ShapeVolume(const PhysicsWorld::ShapeDesc& d, const glm::vec3& s) {
  const glm::vec3 a = glm::abs(s);
  switch (d.kind) {
    case PhysicsWorld::ShapeKind::Box: return d.size.x * d.size.y * d.size.z * a.x * a.y * a.z;
    case PhysicsWorld::ShapeKind::Sphere: {
      const float r = d.radius * std::max({a.x, a.y, a.z});
      return 4.18879f * r * r * r;
    }
    case PhysicsWorld::ShapeKind::Capsule: {
      const float r = d.radius * std::max({a.x, a.y, a.z});
      const float h = std::max(0.0f, d.height * a[std::clamp(d.direction, 0, 2)] - 2.0f * r);
      return 3.14159265f * r * r * h + 4.18879f * r * r * r;
    }
    case PhysicsWorld::ShapeKind::Mesh: {
      if (d.vertices.empty()) return 0.0f;
      glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
      for (const auto& v : d.vertices) {
        lo = glm::min(lo, v * s);
        hi = glm::max(hi, v * s);
      }
      const glm::vec3 e = glm::max(hi - lo, glm::vec3(0.01f));
      return e.x * e.y * e.z;
    }
  }
  return 0.0f;
}

std::uint64_t HashBytes(std::uint64_t h, const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// Holds one point of a body on a vertical plane (the rail's), leaving every other motion free:
// a single solver row, where a 6-DOF constraint locking one axis would build and solve six.
class RailGuideConstraint : public btTypedConstraint {
 public:
  RailGuideConstraint(btRigidBody& body, const btVector3& anchor)
      : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, body), anchor_(anchor) {}

  void SetAnchor(const btVector3& anchor) { anchor_ = anchor; }
  void SetRail(const btVector3& point, const btVector3& side) {
    point_ = point;
    side_ = side;
  }

  void getInfo1(btConstraintInfo1* info) override {
    info->m_numConstraintRows = 1;
    info->nub = 5;
  }

  void getInfo2(btConstraintInfo2* info) override {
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

  void setParam(int num, btScalar value, int) override {
    if (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) {
      erp_ = value;
      m_flags |= kErpSet;
    } else if (num == BT_CONSTRAINT_CFM || num == BT_CONSTRAINT_STOP_CFM) {
      cfm_ = value;
      m_flags |= kCfmSet;
    }
  }
  btScalar getParam(int num, int) const override {
    return (num == BT_CONSTRAINT_ERP || num == BT_CONSTRAINT_STOP_ERP) ? erp_ : cfm_;
  }

 private:
  static constexpr int kErpSet = 1, kCfmSet = 2;
  int m_flags = 0;
  btVector3 anchor_;
  btVector3 point_{0, 0, 0};
  btVector3 side_{1, 0, 0};
  btScalar erp_ = 0.2f, cfm_ = 0.0f;
};

}  // namespace

struct PhysicsWorld::Impl {
  struct ShapeRec {
    Id id = 0;
    ShapeDesc desc;
    glm::vec3 scale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btTransform offset = btTransform::getIdentity();  // the shape in its object's frame
    float volume = 0.0f;
    Id body = 0;
    btTransform objectPose = btTransform::getIdentity();  // world, or relative to the body's object
    std::unique_ptr<btCollisionObject> solid;  // static, not a trigger: in the dynamics world
    std::unique_ptr<btCollisionObject> ghost;  // a trigger: its volume in the trigger world
    std::unique_ptr<btCollisionObject> probe;  // a collider of a body: tested against the volumes
    bool isProbe = false, isVolume = false;
    int locks = 0;      // rail guides holding this piece
    bool live = false;  // effective state applied to the world
    RailNetwork::PieceId piece = 0;
    std::vector<glm::vec3> pieceLocal;
    std::uint32_t stamp = 0;  // last volume query that met it
    bool Effective() const { return desc.enabled || locks > 0; }
  };

  struct BodyRec {
    Id id = 0;
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    glm::vec3 com{0.0f};
    btVector3 inertia{1, 1, 1};
    std::vector<Id> colliders;        // attached, in id order
    std::vector<Id> childToCollider;  // compound child index -> collider
    glm::vec3 force{0.0f}, torque{0.0f};
    btVector3 velocityBefore{0, 0, 0};  // at the start of the current substep: the speed of impact
    bool alongRail = false;
    bool hasTarget = false;
    btTransform kinematicFrom, kinematicTo;
    double linScale = 1.0, angScale = 1.0;
    float scaleDt = -1.0f, scaleDrag = -1.0f, scaleAngularDrag = -1.0f;
    int scaleSubsteps = 0;
    std::vector<Id> joints, guides;
  };

  enum class JointKind { Hinge, Ball };
  struct JointRec {
    Id id = 0;
    JointKind kind;
    Id a = 0, b = 0;
    glm::vec3 anchorA{0.0f}, axisA{1, 0, 0}, anchorB{0.0f}, axisB{1, 0, 0};
    std::unique_ptr<btTypedConstraint> c;
  };

  struct GuideRec {
    Id id = 0;
    Id body = 0;
    glm::vec3 anchor{0.0f};
    float searchRadius = 3.0f;
    std::unique_ptr<RailGuideConstraint> c;
    RailNetwork::PieceId piece = 0;
    Id pieceCollider = 0;
  };

  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* cfg, Impl* w) : btCollisionDispatcher(cfg), w_(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      return w_->Pass(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
      return w_->Pass(a, b) && btCollisionDispatcher::needsResponse(a, b);
    }

   private:
    Impl* w_;
  };

  class DynamicsWorld : public btDiscreteDynamicsWorld {
   public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  Impl* w)
        : btDiscreteDynamicsWorld(d, b, s, c), w_(w) {}
    // Runs before every solve: the place to set each contact's material and friction direction.
    void performDiscreteCollisionDetection() override {
      btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
      w_->PrepareContacts();
    }

    // Static colliders (every rail piece of a level) join the broad phase only, not the object
    // list that the island builder and the bounding-box update walk at every substep: they never
    // move by themselves and never belong to an island.
    void AddStatic(btCollisionObject* o, int group, int mask) {
      btVector3 lo, hi;
      o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
      o->setBroadphaseHandle(getBroadphase()->createProxy(lo, hi, o->getCollisionShape()->getShapeType(), o, group,
                                                          mask, m_dispatcher1));
    }
    void RemoveStatic(btCollisionObject* o) {
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (!proxy) return;
      getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher1);
      getBroadphase()->destroyProxy(proxy, m_dispatcher1);
      o->setBroadphaseHandle(nullptr);
    }

   private:
    Impl* w_;
  };

  Settings settings;
  bool ignoreLayers[32][32] = {};

  btDefaultCollisionConfiguration config;
  std::unique_ptr<Dispatcher> dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<DynamicsWorld> dyn;

  std::unique_ptr<btCollisionDispatcher> triggerDispatcher;
  btDbvtBroadphase triggerBroadphase;
  std::unique_ptr<btCollisionWorld> triggers;

  std::vector<std::unique_ptr<ShapeRec>> shapes{1};  // index = id; [0] unused
  std::vector<std::unique_ptr<BodyRec>> bodies{1};
  std::vector<std::unique_ptr<JointRec>> joints{1};
  std::vector<std::unique_ptr<GuideRec>> guides{1};
  std::size_t liveShapes = 0, liveBodies = 0;

  // Trigger volumes by x/z cell: each collider of a body finds the volumes near it without a
  // tree walk. Volumes spanning many cells are kept apart and checked by everyone.
  struct VolumeGrid {
    static constexpr float kCell = 16.0f;
    static constexpr std::size_t kMaxCells = 64;
    std::unordered_map<std::int64_t, std::vector<Id>> cells;
    std::vector<Id> large;
    std::unordered_map<Id, std::vector<std::int64_t>> keys;
    static std::int64_t Key(int x, int z) {
      return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
    }
    static void Range(const btVector3& lo, const btVector3& hi, int& x0, int& x1, int& z0, int& z1) {
      x0 = static_cast<int>(std::floor(lo.x() / kCell));
      x1 = static_cast<int>(std::floor(hi.x() / kCell));
      z0 = static_cast<int>(std::floor(lo.z() / kCell));
      z1 = static_cast<int>(std::floor(hi.z() / kCell));
    }
    void Insert(Id id, const btVector3& lo, const btVector3& hi) {
      Remove(id);
      int x0, x1, z0, z1;
      Range(lo, hi, x0, x1, z0, z1);
      auto& k = keys[id];
      const double count = (double(x1) - x0 + 1) * (double(z1) - z0 + 1);
      if (count > kMaxCells) {
        large.push_back(id);
        return;
      }
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
          cells[Key(x, z)].push_back(id);
          k.push_back(Key(x, z));
        }
    }
    void Remove(Id id) {
      auto it = keys.find(id);
      if (it == keys.end()) return;
      for (std::int64_t key : it->second) {
        auto c = cells.find(key);
        if (c == cells.end()) continue;
        std::erase(c->second, id);
        if (c->second.empty()) cells.erase(c);
      }
      std::erase(large, id);
      keys.erase(it);
    }
    template <class F>
    void Query(const btVector3& lo, const btVector3& hi, F&& f) const {
      int x0, x1, z0, z1;
      Range(lo, hi, x0, x1, z0, z1);
      for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
          auto c = cells.find(Key(x, z));
          if (c != cells.end())
            for (Id id : c->second) f(id);
        }
      for (Id id : large) f(id);
    }
  } volumes;
  std::uint32_t queryStamp = 0;

  void IndexVolume(ShapeRec& s) {
    if (!s.ghost) return;
    btVector3 lo, hi;
    s.shape->getAabb(s.ghost->getWorldTransform(), lo, hi);
    volumes.Insert(s.id, lo, hi);
  }

  RailNetwork rails;
  std::unordered_map<RailNetwork::PieceId, Id> pieceToCollider;

  std::vector<TriggerEvent> triggerEvents;
  std::vector<ContactEvent> contactEvents;
  std::vector<std::pair<Id, Id>> triggerPairs;  // (collider, volume), sorted
  std::vector<std::pair<Id, Id>> contactPairs;  // (lower, higher), sorted
  std::map<std::pair<Id, Id>, std::size_t> stepContacts;  // -> index in contactEvents
  std::vector<int> contactSubstep;                         // substep in which each pair first touched

  // Wheels are spheres rolling on boxes: the direct sphere-box test instead of GJK with EPA.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;

  explicit Impl(const Settings& s) : settings(s) {
    dispatcher = std::make_unique<Dispatcher>(&config, this);
    boxSphere.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    dyn = std::make_unique<DynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config, this);
    dyn->setGravity(V(settings.gravity));
    dyn->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    dyn->getSolverInfo().m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    dyn->getDispatchInfo().m_deterministicOverlappingPairs = true;
    dyn->setForceUpdateAllAabbs(false);
    // Bounding boxes reach ahead of a moving body by its own size, so a fast train does not
    // re-sort the broad phase at every step.
    broadphase.setVelocityPrediction(1.0f);
    triggerDispatcher = std::make_unique<btCollisionDispatcher>(&config);
    triggers = std::make_unique<btCollisionWorld>(triggerDispatcher.get(), &triggerBroadphase, &config);
    triggers->setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& g : guides)
      if (g && g->c) dyn->removeConstraint(g->c.get());
    for (auto& j : joints)
      if (j && j->c) dyn->removeConstraint(j->c.get());
    for (auto& s : shapes) {
      if (!s) continue;
      if (s->solid) dyn->RemoveStatic(s->solid.get());
      if (s->ghost) triggers->removeCollisionObject(s->ghost.get());
    }
    for (auto& b : bodies)
      if (b && b->rb) dyn->removeRigidBody(b->rb.get());
  }

  // --- look-ups ----------------------------------------------------------------------------------
  ShapeRec* Shape(Id id) const { return id < shapes.size() ? shapes[id].get() : nullptr; }
  BodyRec* Body(Id id) const { return id < bodies.size() ? bodies[id].get() : nullptr; }

  // The collider behind one side of a contact or ray hit (child index for bodies).
  ShapeRec* ColliderOf(const btCollisionObject* o, int index) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBody) {
      const auto* b = static_cast<const BodyRec*>(o->getUserPointer());
      if (b->childToCollider.empty()) return nullptr;
      const std::size_t i = index >= 0 ? static_cast<std::size_t>(index) : 0;
      return i < b->childToCollider.size() ? Shape(b->childToCollider[i]) : nullptr;
    }
    return static_cast<ShapeRec*>(o->getUserPointer());
  }

  int LayerOf(const btCollisionObject* o) const {
    if (o->getUserIndex() == kBody) return static_cast<const BodyRec*>(o->getUserPointer())->desc.layer;
    return static_cast<const ShapeRec*>(o->getUserPointer())->desc.layer;
  }

  bool Pass(const btCollisionObject* a, const btCollisionObject* b) const {
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    if (a->getUserIndex() == kStaticSolid && !static_cast<const ShapeRec*>(a->getUserPointer())->live) return false;
    if (b->getUserIndex() == kStaticSolid && !static_cast<const ShapeRec*>(b->getUserPointer())->live) return false;
    const int la = LayerOf(a) & 31, lb = LayerOf(b) & 31;
    return !ignoreLayers[la][lb];
  }

  btTransform BodyObjectTransform(const BodyRec& b) const {
    return b.rb->getCenterOfMassTransform() * Translation(-b.com);
  }

  btTransform ColliderWorld(const ShapeRec& s) const {
    if (s.body) return BodyObjectTransform(*Body(s.body)) * s.objectPose * s.offset;
    return s.objectPose * s.offset;
  }

  // --- shapes ------------------------------------------------------------------------------------
  void BuildShape(ShapeRec& s) {
    s.mesh.reset();
    s.shape.reset();
    const ShapeDesc& d = s.desc;
    const glm::vec3 a = glm::abs(s.scale);
    s.offset = Translation(d.center * s.scale);
    s.volume = ShapeVolume(d, s.scale);
    switch (d.kind) {
      case ShapeKind::Box:
        s.shape = std::make_unique<btBoxShape>(V(glm::max(d.size * a * 0.5f, glm::vec3(0.001f))));
        break;
      case ShapeKind::Sphere:
        s.shape = std::make_unique<btSphereShape>(std::max(0.001f, d.radius * std::max({a.x, a.y, a.z})));
        break;
      case ShapeKind::Capsule: {
        const int axis = std::clamp(d.direction, 0, 2);
        float r = d.radius;
        if (axis == 0) r *= std::max(a.y, a.z);
        if (axis == 1) r *= std::max(a.x, a.z);
        if (axis == 2) r *= std::max(a.x, a.y);
        r = std::max(0.001f, r);
        const float h = std::max(0.0f, d.height * a[axis] - 2.0f * r);
        if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 1) s.shape = std::make_unique<btCapsuleShape>(r, h);
        if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, h);
        break;
      }
      case ShapeKind::Mesh: {
        const bool valid = d.vertices.size() >= 3;
        if (!valid) {
          Log::Warning("mesh collider without vertices: it collides with nothing");
          s.shape = std::make_unique<btEmptyShape>();
          break;
        }
        s.meshVertices.clear();
        for (const auto& v : d.vertices) {
          const glm::vec3 w = v * s.scale;
          s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
        }
        const bool hull = d.convex || s.body != 0 || d.triangles.size() < 3;
        if (hull) {
          auto shape = std::make_unique<btConvexHullShape>(s.meshVertices.data(), static_cast<int>(d.vertices.size()),
                                                           static_cast<int>(3 * sizeof(btScalar)));
          shape->optimizeConvexHull();
          s.shape = std::move(shape);
        } else {
          s.meshIndices.clear();
          const int nv = static_cast<int>(d.vertices.size());
          for (std::size_t i = 0; i + 2 < d.triangles.size(); i += 3) {
            const int i0 = d.triangles[i], i1 = d.triangles[i + 1], i2 = d.triangles[i + 2];
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
            s.meshIndices.insert(s.meshIndices.end(), {i0, i1, i2});
          }
          if (s.meshIndices.empty()) {
            s.shape = std::make_unique<btEmptyShape>();
            break;
          }
          s.mesh = std::make_unique<btTriangleIndexVertexArray>(
              static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)), nv,
              s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
          s.shape = std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
        }
        break;
      }
    }
  }

  // Puts the collider's Bullet objects in place for its current body / trigger flag.
  void Place(ShapeRec& s) {
    const bool trigger = s.desc.isTrigger;
    s.isVolume = trigger;
    s.isProbe = s.body != 0;
    if (!s.body && !trigger) {
      s.solid = std::make_unique<btCollisionObject>();
      s.solid->setCollisionShape(s.shape.get());
      s.solid->setWorldTransform(ColliderWorld(s));
      s.solid->setUserIndex(kStaticSolid);
      s.solid->setUserPointer(&s);
      s.solid->setFriction(s.desc.friction);
      s.solid->setRestitution(s.desc.bounciness);
      s.solid->setActivationState(ISLAND_SLEEPING);  // never moves by itself: no bounding-box updates
      dyn->AddStatic(s.solid.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    auto ghostObject = [&s, this] {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(s.shape.get());
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(ISLAND_SLEEPING);
      o->setWorldTransform(ColliderWorld(s));
      o->setUserIndex(kGhost);
      o->setUserPointer(&s);
      return o;
    };
    if (s.isVolume) {
      s.ghost = ghostObject();
      triggers->addCollisionObject(s.ghost.get(), kVolumeGroup, 0);
      IndexVolume(s);
    }
    if (s.isProbe) s.probe = ghostObject();
  }

  void Unplace(ShapeRec& s) {
    if (s.solid) {
      dyn->RemoveStatic(s.solid.get());
      s.solid.reset();
    }
    if (s.ghost) {
      triggers->removeCollisionObject(s.ghost.get());
      s.ghost.reset();
      volumes.Remove(s.id);
    }
    s.probe.reset();
  }

  void ForgetPairs(Id id) {
    auto drop = [id](std::vector<std::pair<Id, Id>>& v) {
      v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& p) { return p.first == id || p.second == id; }),
              v.end());
    };
    drop(triggerPairs);
    drop(contactPairs);
  }

  // Wakes every body whose bounding box overlaps `o`, and optionally drops their contacts with it.
  void Disturb(btCollisionObject* o, bool dropContacts) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy ? pairs[i].m_pProxy1
                                 : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                               : nullptr;
      if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate(true);
    }
    if (dropContacts) broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
  }

  void ApplyEffective(ShapeRec& s) {
    if (s.piece) rails.SetEnabled(s.piece, s.desc.enabled);
    const bool eff = s.Effective();
    if (eff == s.live) return;
    s.live = eff;
    if (!eff) ForgetPairs(s.id);
    if (s.solid) Disturb(s.solid.get(), !eff);
    if (s.body) RebuildBody(*Body(s.body));
  }

  // --- bodies ------------------------------------------------------------------------------------
  bool InCompound(const ShapeRec& s) const { return s.live && !s.desc.isTrigger; }

  void RebuildBody(BodyRec& b) {
    const btTransform objectWorld = BodyObjectTransform(b);
    glm::vec3 centroid(0.0f);
    float volume = 0.0f;
    for (Id cid : b.colliders) {
      const ShapeRec& s = *Shape(cid);
      if (!InCompound(s)) continue;
      centroid += G((s.objectPose * s.offset).getOrigin()) * s.volume;
      volume += s.volume;
    }
    const glm::vec3 oldCom = b.com;
    b.com = b.desc.centerOfMass ? *b.desc.centerOfMass : (volume > 0.0f ? centroid / volume : glm::vec3(0.0f));

    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.childToCollider.clear();
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Id cid : b.colliders) {
      const ShapeRec& s = *Shape(cid);
      if (!InCompound(s)) continue;
      const btTransform child = Translation(-b.com) * s.objectPose * s.offset;
      b.compound->addChildShape(child, s.shape.get());
      b.childToCollider.push_back(cid);
      const btScalar m = volume > 0.0f ? b.desc.mass * s.volume / volume : 0.0f;
      btVector3 local(0, 0, 0);
      s.shape->calculateLocalInertia(m, local);
      const btMatrix3x3& r = child.getBasis();
      btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
      btMatrix3x3 rotated = r * diag * r.transpose();
      const btVector3 d = child.getOrigin();
      const btScalar dd = d.dot(d);
      btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                        -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) tensor[i][j] += rotated[i][j] + m * shift[i][j];
    }
    b.compound->recalculateLocalAabb();
    btVector3 inertia(tensor[0][0], tensor[1][1], tensor[2][2]);
    const btScalar floorI = std::max(1e-6f, b.desc.mass * 1e-4f);
    if (b.childToCollider.empty()) inertia = btVector3(1, 1, 1) * (b.desc.mass / 6.0f);
    inertia.setMax(btVector3(floorI, floorI, floorI));
    b.inertia = inertia;
    ApplyMass(b);

    const btTransform centre = objectWorld * Translation(b.com);
    b.rb->setWorldTransform(centre);
    b.rb->setInterpolationWorldTransform(centre);
    if (b.rb->getBroadphaseHandle()) {
      dyn->updateSingleAabb(b.rb.get());
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(), dispatcher.get());
    }
    b.rb->activate(true);
    SyncGhosts(b);
    if (oldCom != b.com)
      for (Id j : std::vector<Id>(b.joints)) RebuildJoint(*joints[j]);
  }

  void ApplyMass(BodyRec& b) {
    if (b.desc.isKinematic) {
      b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
      b.rb->setMassProps(std::max(1e-6f, b.desc.mass), b.inertia);
    }
    b.rb->updateInertiaTensor();
  }

  void ApplyFactors(BodyRec& b) {
    const auto c = b.desc.constraints;
    using RC = RigidbodyConstraints;
    const btVector3 lin(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                        HasFlag(c, RC::FreezePositionZ) ? 0 : 1);
    const btVector3 ang(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                        HasFlag(c, RC::FreezeRotationZ) ? 0 : 1);
    b.rb->setLinearFactor(lin);
    b.rb->setAngularFactor(ang);
    b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
    b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
  }

  void ApplyKinematic(BodyRec& b) {
    int flags = b.rb->getCollisionFlags();
    if (b.desc.isKinematic) {
      b.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->setActivationState(DISABLE_DEACTIVATION);
      b.rb->setLinearVelocity(btVector3(0, 0, 0));
      b.rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
      b.rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.rb->forceActivationState(ACTIVE_TAG);
      b.rb->setDeactivationTime(0);
    }
    ApplyMass(b);
  }

  void ApplyGravity(BodyRec& b) {
    int flags = b.rb->getFlags();
    if (b.desc.useGravity) {
      b.rb->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(V(settings.gravity));
    } else {
      b.rb->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
      b.rb->setGravity(btVector3(0, 0, 0));
    }
  }

  void SyncGhosts(const BodyRec& b) {
    const btTransform obj = BodyObjectTransform(b);
    for (Id cid : b.colliders) {
      ShapeRec& s = *Shape(cid);
      if (!s.ghost) continue;  // only triggers on bodies: the volume moves with the body
      s.ghost->setWorldTransform(obj * s.objectPose * s.offset);
      triggers->updateSingleAabb(s.ghost.get());
      IndexVolume(s);
    }
  }

  // --- joints ------------------------------------------------------------------------------------
  void RebuildJoint(JointRec& j) {
    if (j.c) {
      dyn->removeConstraint(j.c.get());
      j.c.reset();
    }
    BodyRec* a = Body(j.a);
    BodyRec* b = j.b ? Body(j.b) : nullptr;
    if (!a || (j.b && !b)) return;
    const btVector3 pa = V(j.anchorA - a->com);
    if (j.kind == JointKind::Hinge) {
      if (b)
        j.c = std::make_unique<btHingeConstraint>(*a->rb, *b->rb, pa, V(j.anchorB - b->com), V(j.axisA), V(j.axisB));
      else
        j.c = std::make_unique<btHingeConstraint>(*a->rb, pa, V(j.axisA));
    } else {
      if (b)
        j.c = std::make_unique<btPoint2PointConstraint>(*a->rb, *b->rb, pa, V(j.anchorB - b->com));
      else
        j.c = std::make_unique<btPoint2PointConstraint>(*a->rb, pa);
    }
    dyn->addConstraint(j.c.get(), true);
  }

  void DestroyJointRec(Id id) {
    if (id >= joints.size() || !joints[id]) return;
    JointRec& j = *joints[id];
    if (j.c) dyn->removeConstraint(j.c.get());
    for (Id bid : {j.a, j.b})
      if (BodyRec* b = Body(bid)) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), id), b->joints.end());
    joints[id].reset();
  }

  // --- rails -------------------------------------------------------------------------------------
  std::vector<glm::vec3> PieceWorldPoints(const ShapeRec& s) const {
    std::vector<glm::vec3> out;
    out.reserve(s.pieceLocal.size());
    for (const auto& p : s.pieceLocal) out.push_back(G(s.objectPose * V(p * s.scale)));
    return out;
  }

  void Lock(GuideRec& g, RailNetwork::PieceId piece) {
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

  void UpdateGuides() {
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

  // --- stepping ----------------------------------------------------------------------------------
  void PrepareContacts() {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (!points) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      const BodyRec* wheel = nullptr;
      if (o0->getUserIndex() == kBody && static_cast<const BodyRec*>(o0->getUserPointer())->alongRail)
        wheel = static_cast<const BodyRec*>(o0->getUserPointer());
      else if (o1->getUserIndex() == kBody && static_cast<const BodyRec*>(o1->getUserPointer())->alongRail)
        wheel = static_cast<const BodyRec*>(o1->getUserPointer());
      for (int k = 0; k < points; ++k) {
        btManifoldPoint& cp = m->getContactPoint(k);
        const ShapeRec* s0 = ColliderOf(o0, cp.m_index0);
        const ShapeRec* s1 = ColliderOf(o1, cp.m_index1);
        if (s0 && s1) {
          cp.m_combinedFriction = 0.5f * (s0->desc.friction + s1->desc.friction);
          cp.m_combinedRestitution = 0.5f * (s0->desc.bounciness + s1->desc.bounciness);
        }
        if (wheel) {
          // Rolling direction: perpendicular to the axle (the wheel's local x) and the normal.
          const btVector3 axle = wheel->rb->getCenterOfMassTransform().getBasis().getColumn(0);
          btVector3 dir = axle.cross(cp.m_normalWorldOnB);
          const btScalar len = dir.length();
          if (len < 1e-3f) continue;
          dir /= len;
          cp.m_lateralFrictionDir1 = dir;
          cp.m_lateralFrictionDir2 = cp.m_normalWorldOnB.cross(dir);
          cp.m_contactPointFlags |= BT_CONTACT_FLAG_LATERAL_FRICTION_INITIALIZED;
        }
      }
    }
  }

  void CollectContacts(int substep) {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (!points) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!dispatcher->needsResponse(o0, o1)) continue;
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& cp = m->getContactPoint(k);
        if (cp.getDistance() > kTouchDistance) continue;
        const ShapeRec* s0 = ColliderOf(o0, cp.m_index0);
        const ShapeRec* s1 = ColliderOf(o1, cp.m_index1);
        if (!s0 || !s1 || s0 == s1 || !s0->live || !s1->live) continue;
        const bool flip = s0->id > s1->id;
        const auto key = flip ? std::make_pair(s1->id, s0->id) : std::make_pair(s0->id, s1->id);
        auto [it, fresh] = stepContacts.try_emplace(key, contactEvents.size());
        if (fresh) {
          ContactEvent e{key.first, key.second, glm::vec3(0.0f), {}};
          auto before = [](const btCollisionObject* o) {
            return o->getUserIndex() == kBody ? static_cast<const BodyRec*>(o->getUserPointer())->velocityBefore
                                              : btVector3(0, 0, 0);
          };
          const btVector3 v0 = before(o0), v1 = before(o1);
          e.relativeVelocity = G(flip ? v1 - v0 : v0 - v1);
          contactEvents.push_back(std::move(e));
          contactSubstep.push_back(substep);
        }
        // Only the substep in which the pair first touched supplies the points.
        if (contactSubstep[it->second] != substep) continue;
        ContactEvent& e = contactEvents[it->second];
        const glm::vec3 mid = 0.5f * (G(cp.getPositionWorldOnA()) + G(cp.getPositionWorldOnB()));
        const glm::vec3 normal = G(cp.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
        if (e.points.size() < 8) e.points.push_back({mid, normal, cp.getDistance()});
      }
    }
  }

  // A pair that touched last step and has no contact points now may only have rebounded a few
  // millimetres (box against box keeps no points once apart): it stays in contact while the shapes
  // are closer than the touching distance, so a landing is one collision, not two.
  bool StillTouching(const std::pair<Id, Id>& pair) {
    const ShapeRec* a = Shape(pair.first);
    const ShapeRec* b = Shape(pair.second);
    if (!a || !b || !a->live || !b->live || !a->shape->isConvex() || !b->shape->isConvex()) return false;
    const auto* ca = static_cast<const btConvexShape*>(a->shape.get());
    const auto* cb = static_cast<const btConvexShape*>(b->shape.get());
    const btTransform ta = ColliderWorld(*a), tb = ColliderWorld(*b);
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
      return r.status == btGjkEpaSolver2::sResults::Penetrating;
    return r.distance - ca->getMargin() - cb->getMargin() < kTouchDistance;
  }

  void FinishContacts() {
    std::vector<std::pair<Id, Id>> current;
    current.reserve(stepContacts.size());
    for (const auto& kv : stepContacts) current.push_back(kv.first);  // map order: sorted
    for (const auto& p : contactPairs)
      if (!stepContacts.count(p) && StillTouching(p)) current.push_back(p);
    std::sort(current.begin(), current.end());
    std::vector<ContactEvent> entered;
    for (const auto& kv : stepContacts)
      if (!std::binary_search(contactPairs.begin(), contactPairs.end(), kv.first))
        entered.push_back(std::move(contactEvents[kv.second]));
    contactEvents = std::move(entered);
    contactPairs = std::move(current);
    stepContacts.clear();
    contactSubstep.clear();
  }

  struct OverlapTest : btCollisionWorld::ContactResultCallback {
    bool hit = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0.0f) hit = true;
      return 0;
    }
  };

  // Whether two shapes overlap at their current poses. Spheres and boxes (nearly every trigger
  // volume and every collider of a train) are tested directly; other convex shapes by GJK on
  // their cores and then their margins (no penetration depth is needed, so no EPA); concave
  // shapes by the general test.
  bool Overlap(btCollisionObject& a, btCollisionObject& b) {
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
      if (btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.distance < ca->getMargin() + cb->getMargin();
      if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    }
    OverlapTest test;
    triggers->contactPairTest(&a, &b, test);
    return test.hit;
  }

  static bool SphereBox(const btCollisionShape* sphere, const btTransform& ts, const btCollisionShape* box,
                        const btTransform& tb) {
    const btScalar r = static_cast<const btSphereShape*>(sphere)->getRadius();
    const btVector3 h = static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin();
    const btVector3 p = tb.invXform(ts.getOrigin());
    const btVector3 nearest(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z()));
    return (p - nearest).length2() < r * r;
  }

  // Separating axes of two boxes: their six face normals and the nine edge cross products.
  static bool BoxBox(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb) {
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
        if (c.length2() > 1e-8f) axes[n++] = c;
      }
    for (int k = 0; k < n; ++k) {
      const btVector3& L = axes[k];
      btScalar ra = 0, rb = 0;
      for (int i = 0; i < 3; ++i) {
        ra += ha[i] * btFabs(A.getColumn(i).dot(L));
        rb += hb[i] * btFabs(B.getColumn(i).dot(L));
      }
      if (btFabs(d.dot(L)) >= ra + rb) return false;
    }
    return true;
  }

  void FindTriggers() {
    std::vector<std::pair<Id, Id>> current;
    for (auto& bp : bodies) {
      if (!bp) continue;
      if (bp->rb->isActive() || bp->desc.isKinematic) SyncGhosts(*bp);
      const btTransform obj = BodyObjectTransform(*bp);
      for (Id cid : bp->colliders) {
        ShapeRec& s = *Shape(cid);
        if (!s.live || !s.probe) continue;
        const btTransform world = obj * s.objectPose * s.offset;
        s.probe->setWorldTransform(world);
        btVector3 lo, hi;
        s.shape->getAabb(world, lo, hi);
        const std::uint32_t stamp = ++queryStamp;
        volumes.Query(lo, hi, [&](Id vid) {
          ShapeRec& v = *Shape(vid);
          if (v.stamp == stamp) return;
          v.stamp = stamp;
          if (&v == &s || !v.live || (v.body && v.body == s.body)) return;
          btVector3 vlo, vhi;
          v.shape->getAabb(v.ghost->getWorldTransform(), vlo, vhi);
          if (!TestAabbAgainstAabb2(lo, hi, vlo, vhi)) return;
          if (Overlap(*s.probe, *v.ghost)) current.emplace_back(s.id, v.id);
        });
      }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    for (const auto& p : triggerPairs)
      if (!std::binary_search(current.begin(), current.end(), p)) triggerEvents.push_back({p.first, p.second, false});
    for (const auto& p : current)
      if (!std::binary_search(triggerPairs.begin(), triggerPairs.end(), p)) triggerEvents.push_back({p.first, p.second, true});
    triggerPairs = std::move(current);
  }

  void Step(float dt) {
    triggerEvents.clear();
    contactEvents.clear();
    if (!(dt > 0.0f)) return;
    const int n = std::max(1, settings.substeps);
    const float h = dt / static_cast<float>(n);
    for (auto& bp : bodies) {
      if (!bp) continue;
      BodyRec& b = *bp;
      if (b.scaleDt != dt || b.scaleDrag != b.desc.drag || b.scaleAngularDrag != b.desc.angularDrag ||
          b.scaleSubsteps != n) {
        b.scaleDt = dt;
        b.scaleDrag = b.desc.drag;
        b.scaleAngularDrag = b.desc.angularDrag;
        b.scaleSubsteps = n;
        b.linScale = std::pow(1.0 + std::max(0.0, double(b.desc.drag)) * dt, -1.0 / n);
        b.angScale = std::pow(1.0 + std::max(0.0, double(b.desc.angularDrag)) * dt, -1.0 / n);
      }
      if (b.desc.isKinematic) {
        b.kinematicFrom = b.rb->getWorldTransform();
        if (!b.hasTarget) b.kinematicTo = b.kinematicFrom;
      }
    }
    for (int i = 0; i < n; ++i) {
      const btScalar frac = static_cast<btScalar>(i + 1) / static_cast<btScalar>(n);
      for (auto& bp : bodies) {
        if (!bp) continue;
        BodyRec& b = *bp;
        btRigidBody& rb = *b.rb;
        if (b.desc.isKinematic) {
          if (!b.hasTarget) continue;
          btTransform t;
          t.setOrigin(b.kinematicFrom.getOrigin().lerp(b.kinematicTo.getOrigin(), frac));
          t.setRotation(b.kinematicFrom.getRotation().slerp(b.kinematicTo.getRotation(), frac));
          rb.setWorldTransform(t);
          continue;
        }
        if (!rb.isActive()) continue;
        if (b.linScale != 1.0) rb.setLinearVelocity(rb.getLinearVelocity() * static_cast<btScalar>(b.linScale));
        if (b.angScale != 1.0) rb.setAngularVelocity(rb.getAngularVelocity() * static_cast<btScalar>(b.angScale));
        if (b.force != glm::vec3(0.0f)) rb.applyCentralForce(V(b.force));
        if (b.torque != glm::vec3(0.0f)) rb.applyTorque(V(b.torque));
      }
      UpdateGuides();
      for (auto& bp : bodies)
        if (bp) bp->velocityBefore = bp->rb->getLinearVelocity();
      dyn->stepSimulation(h, 0);
      for (auto& bp : bodies) {
        if (!bp || bp->desc.isKinematic || !bp->rb->isActive()) continue;
        const btVector3 w = bp->rb->getAngularVelocity();
        const btScalar len = w.length();
        const btScalar max = std::max(0.0f, bp->desc.maxAngularVelocity);
        if (len > max) bp->rb->setAngularVelocity(len > 0 ? w * (max / len) : w);
      }
      CollectContacts(i);
    }
    for (auto& bp : bodies) {
      if (!bp) continue;
      bp->force = bp->torque = glm::vec3(0.0f);
      bp->hasTarget = false;
    }
    FinishContacts();
    FindTriggers();
  }
};

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsWorld::Settings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->settings.gravity = g;
  impl_->dyn->setGravity(V(g));
  for (auto& b : impl_->bodies)
    if (b) {
      impl_->ApplyGravity(*b);
      b->rb->activate(true);
    }
}

void PhysicsWorld::SetSubsteps(int n) { impl_->settings.substeps = std::max(1, n); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  impl_->ignoreLayers[a][b] = impl_->ignoreLayers[b][a] = ignore;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->ignoreLayers[a][b];
}

PhysicsWorld::Id PhysicsWorld::CreateBody(const BodyDesc& desc, const Pose& objectPose) {
  auto& w = *impl_;
  const Id id = static_cast<Id>(w.bodies.size());
  auto rec = std::make_unique<Impl::BodyRec>();
  Impl::BodyRec& b = *rec;
  b.id = id;
  b.desc = desc;
  // Added as a dynamic body so that Bullet lists it among the moving ones; a kinematic body only
  // loses its mass afterwards (a body added with mass 0 would be filed as static).
  b.desc.isKinematic = false;
  // Bodies have a handful of colliders: a flat list beats a tree.
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(1e-6f, desc.mass), nullptr, b.compound.get(),
                                                btVector3(1, 1, 1));
  info.m_friction = 0.6f;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(kBody);
  b.rb->setUserPointer(&b);
  // No gyroscopic torques: at a step of a few milliseconds their implicit form rocks fast-spinning
  // wheelsets (and through them the body) in curves, and the engine does not model them either.
  b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.rb->setSleepingThresholds(w.settings.sleepLinearSpeed, w.settings.sleepAngularSpeed);
  b.rb->setContactProcessingThreshold(desc.exactContacts ? 0.0f : BT_LARGE_FLOAT);
  b.com = desc.centerOfMass.value_or(glm::vec3(0.0f));
  b.rb->setWorldTransform(T(objectPose) * Translation(b.com));
  w.bodies.push_back(std::move(rec));
  ++w.liveBodies;
  w.RebuildBody(b);
  w.dyn->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.desc.isKinematic = desc.isKinematic;
  w.ApplyGravity(b);
  w.ApplyKinematic(b);
  w.ApplyFactors(b);
  return id;
}

void PhysicsWorld::DestroyBody(Id id) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  for (Id g : std::vector<Id>(b->guides)) DestroyGuide(g);
  for (Id j : std::vector<Id>(b->joints)) w.DestroyJointRec(j);
  const btTransform obj = w.BodyObjectTransform(*b);
  for (Id cid : std::vector<Id>(b->colliders)) {
    Impl::ShapeRec& s = *w.Shape(cid);
    AttachCollider(cid, 0, P(obj * s.objectPose));
  }
  w.dyn->removeRigidBody(b->rb.get());
  w.bodies[id].reset();
  --w.liveBodies;
}

void PhysicsWorld::SetBodyDesc(Id id, const BodyDesc& desc) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  BodyDesc old = b->desc;
  b->desc = desc;
  if (old.isKinematic != desc.isKinematic) w.ApplyKinematic(*b);
  if (old.centerOfMass != desc.centerOfMass || old.mass != desc.mass) w.RebuildBody(*b);
  if (old.useGravity != desc.useGravity) w.ApplyGravity(*b);
  if (old.constraints != desc.constraints) {
    w.ApplyFactors(*b);
    b->rb->activate(true);
  }
  if (old.exactContacts != desc.exactContacts)
    b->rb->setContactProcessingThreshold(desc.exactContacts ? 0.0f : BT_LARGE_FLOAT);
}

const PhysicsWorld::BodyDesc* PhysicsWorld::GetBodyDesc(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? &b->desc : nullptr;
}

Pose PhysicsWorld::BodyPose(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? P(impl_->BodyObjectTransform(*b)) : Pose{};
}

void PhysicsWorld::SetBodyPose(Id id, const Pose& pose) {
  auto& w = *impl_;
  Impl::BodyRec* b = w.Body(id);
  if (!b) return;
  const btTransform t = T(pose) * Translation(b->com);
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  b->hasTarget = false;
  w.dyn->updateSingleAabb(b->rb.get());
  b->rb->activate(true);
  w.SyncGhosts(*b);
}

void PhysicsWorld::MoveKinematic(Id id, const Pose& target) {
  Impl::BodyRec* b = impl_->Body(id);
  if (!b) return;
  if (!b->desc.isKinematic) {
    SetBodyPose(id, target);
    return;
  }
  b->hasTarget = true;
  b->kinematicTo = T(target) * Translation(b->com);
}

glm::vec3 PhysicsWorld::Velocity(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(Id id, const glm::vec3& v) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  b->rb->setLinearVelocity(V(v) * b->rb->getLinearFactor());
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(Id id, const glm::vec3& v) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btVector3 w = V(v) * b->rb->getAngularFactor();
  const btScalar len = w.length(), max = std::max(0.0f, b->desc.maxAngularVelocity);
  if (len > max && len > 0) w *= max / len;
  b->rb->setAngularVelocity(w);
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->rb->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::LocalCenterOfMass(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? b->com : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::InertiaTensor(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? G(b->inertia) : glm::vec3(0.0f);
}

void PhysicsWorld::AddForce(Id id, const glm::vec3& f, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btRigidBody& rb = *b->rb;
  switch (mode) {
    case ForceMode::Force: b->force += f; break;
    case ForceMode::Acceleration: b->force += f * b->desc.mass; break;
    case ForceMode::Impulse: rb.applyCentralImpulse(V(f)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + V(f) * rb.getLinearFactor()); break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddTorque(Id id, const glm::vec3& t, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  btRigidBody& rb = *b->rb;
  // The inertia tensor in world axes, for the modes that ignore mass.
  auto scaled = [&rb](const glm::vec3& v) {
    const btMatrix3x3& inv = rb.getInvInertiaTensorWorld();
    btMatrix3x3 inertia = inv.inverse();
    return G(inertia * V(v));
  };
  switch (mode) {
    case ForceMode::Force: b->torque += t; break;
    case ForceMode::Acceleration: b->torque += scaled(t); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(V(t)); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + V(t) * rb.getAngularFactor()); break;
  }
  rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(Id id, const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  const glm::vec3 r = point - G(b->rb->getCenterOfMassPosition());
  AddForce(id, f, mode);
  const glm::vec3 torque = glm::cross(r, f);
  if (mode == ForceMode::Force || mode == ForceMode::Impulse) {
    AddTorque(id, torque, mode);
  } else {
    AddTorque(id, torque * b->desc.mass, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
  }
}

void PhysicsWorld::AddExplosionForce(Id id, float force, const glm::vec3& center, float radius, float upwardsModifier,
                                     ForceMode mode) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  const glm::vec3 pos = G(b->rb->getCenterOfMassPosition());
  const glm::vec3 origin = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 dir = pos - origin;
  const float dist = glm::length(pos - center);
  if (radius > 0.0f && dist > radius) return;
  const float len = glm::length(dir);
  dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
  const float magnitude = radius > 0.0f ? force * (1.0f - dist / radius) : force;
  AddForce(id, dir * magnitude, mode);
}

bool PhysicsWorld::IsSleeping(Id id) const {
  const auto* b = impl_->Body(id);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(Id id) {
  auto* b = impl_->Body(id);
  if (!b || b->desc.isKinematic) return;
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(Id id) {
  if (auto* b = impl_->Body(id)) b->rb->activate(true);
}

void* PhysicsWorld::BodyUser(Id id) const {
  const auto* b = impl_->Body(id);
  return b ? b->desc.user : nullptr;
}

// --- colliders -------------------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateCollider(const ShapeDesc& desc, Id body, const Pose& objectPose,
                                              const glm::vec3& scale) {
  auto& w = *impl_;
  if (body && !w.Body(body)) body = 0;
  const Id id = static_cast<Id>(w.shapes.size());
  auto rec = std::make_unique<Impl::ShapeRec>();
  Impl::ShapeRec& s = *rec;
  s.id = id;
  s.desc = desc;
  s.scale = scale;
  s.body = body;
  s.objectPose = T(objectPose);
  s.live = s.Effective();
  w.shapes.push_back(std::move(rec));
  ++w.liveShapes;
  w.BuildShape(s);
  if (body) w.Body(body)->colliders.push_back(id);
  w.Place(s);
  if (body) w.RebuildBody(*w.Body(body));
  return id;
}

void PhysicsWorld::DestroyCollider(Id id) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  ClearRailPiece(id);
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  if (Impl::BodyRec* b = w.Body(s->body)) {
    b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), id), b->colliders.end());
    s->live = false;
    w.RebuildBody(*b);
  }
  w.shapes[id].reset();
  --w.liveShapes;
}

void PhysicsWorld::UpdateCollider(Id id, const ShapeDesc& desc, const glm::vec3& scale) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  const bool enabledBefore = s->desc.enabled;
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  s->desc = desc;
  s->desc.enabled = enabledBefore;
  s->scale = scale;
  w.BuildShape(*s);
  w.Place(*s);
  if (s->piece) w.rails.SetPoints(s->piece, w.PieceWorldPoints(*s));
  if (Impl::BodyRec* b = w.Body(s->body)) w.RebuildBody(*b);
  SetColliderEnabled(id, desc.enabled);
}

void PhysicsWorld::SetColliderEnabled(Id id, bool enabled) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s || s->desc.enabled == enabled) return;
  s->desc.enabled = enabled;
  w.ApplyEffective(*s);
}

bool PhysicsWorld::IsColliderEnabled(Id id) const {
  const auto* s = impl_->Shape(id);
  return s && s->desc.enabled;
}

void PhysicsWorld::SetColliderPose(Id id, const Pose& objectPose) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  s->objectPose = T(objectPose);
  if (Impl::BodyRec* b = w.Body(s->body)) {
    w.RebuildBody(*b);
    return;
  }
  const btTransform world = w.ColliderWorld(*s);
  if (s->solid) {
    s->solid->setWorldTransform(world);
    w.dyn->updateSingleAabb(s->solid.get());
    w.Disturb(s->solid.get(), false);
  }
  if (s->ghost) {
    s->ghost->setWorldTransform(world);
    w.triggers->updateSingleAabb(s->ghost.get());
    w.IndexVolume(*s);
  }
  if (s->piece) w.rails.SetPoints(s->piece, w.PieceWorldPoints(*s));
}

void PhysicsWorld::AttachCollider(Id id, Id body, const Pose& objectPose) {
  auto& w = *impl_;
  Impl::ShapeRec* s = w.Shape(id);
  if (!s) return;
  if (body && !w.Body(body)) body = 0;
  w.ForgetPairs(id);
  if (s->solid) w.Disturb(s->solid.get(), true);
  w.Unplace(*s);
  if (Impl::BodyRec* old = w.Body(s->body)) {
    old->colliders.erase(std::remove(old->colliders.begin(), old->colliders.end(), id), old->colliders.end());
    const Id oldId = s->body;
    s->body = 0;
    w.RebuildBody(*w.Body(oldId));
  }
  if (body) ClearRailPiece(id);
  s->body = body;
  s->objectPose = T(objectPose);
  w.BuildShape(*s);  // a mesh becomes its hull on a body
  if (body) {
    auto& list = w.Body(body)->colliders;
    list.insert(std::upper_bound(list.begin(), list.end(), id), id);
  }
  w.Place(*s);
  if (body) w.RebuildBody(*w.Body(body));
}

PhysicsWorld::Id PhysicsWorld::ColliderBody(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? s->body : 0;
}

const PhysicsWorld::ShapeDesc* PhysicsWorld::GetColliderDesc(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? &s->desc : nullptr;
}

void* PhysicsWorld::ColliderUser(Id id) const {
  const auto* s = impl_->Shape(id);
  return s ? s->desc.user : nullptr;
}

// --- joints ----------------------------------------------------------------------------------------

PhysicsWorld::Id PhysicsWorld::CreateHinge(Id a, Id b, const glm::vec3& anchorA, const glm::vec3& axisA,
                                           const glm::vec3& anchorB, const glm::vec3& axisB) {
  auto& w = *impl_;
  if (!w.Body(a) || (b && !w.Body(b))) return 0;
  const Id id = static_cast<Id>(w.joints.size());
  auto j = std::make_unique<Impl::JointRec>();
  j->id = id;
  j->kind = Impl::JointKind::Hinge;
  j->a = a;
  j->b = b;
  j->anchorA = anchorA;
  j->axisA = glm::normalize(axisA);
  j->anchorB = anchorB;
  j->axisB = glm::normalize(axisB);
  w.RebuildJoint(*j);
  w.Body(a)->joints.push_back(id);
  if (b) w.Body(b)->joints.push_back(id);
  w.joints.push_back(std::move(j));
  return id;
}

PhysicsWorld::Id PhysicsWorld::CreateBallJoint(Id a, Id b, const glm::vec3& anchorA, const glm::vec3& anchorB) {
  auto& w = *impl_;
  if (!w.Body(a) || (b && !w.Body(b))) return 0;
  const Id id = static_cast<Id>(w.joints.size());
  auto j = std::make_unique<Impl::JointRec>();
  j->id = id;
  j->kind = Impl::JointKind::Ball;
  j->a = a;
  j->b = b;
  j->anchorA = anchorA;
  j->anchorB = anchorB;
  w.RebuildJoint(*j);
  w.Body(a)->joints.push_back(id);
  if (b) w.Body(b)->joints.push_back(id);
  w.joints.push_back(std::move(j));
  return id;
}

void PhysicsWorld::DestroyJoint(Id id) { impl_->DestroyJointRec(id); }

// --- rails -----------------------------------------------------------------------------------------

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

// --- stepping and queries --------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

const std::vector<PhysicsWorld::TriggerEvent>& PhysicsWorld::TriggerEvents() const { return impl_->triggerEvents; }
const std::vector<PhysicsWorld::ContactEvent>& PhysicsWorld::ContactEvents() const { return impl_->contactEvents; }


std::optional<PhysicsWorld::RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance, std::uint32_t layerMask,
                                                          bool hitTriggers) const {
  const auto& w = *impl_;
  const float len = glm::length(direction);
  if (len < 1e-9f) return std::nullopt;
  const glm::vec3 dir = direction / len;
  const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  const btVector3 from = V(origin), to = V(origin + dir * reach);

  struct Callback : btCollisionWorld::RayResultCallback {
    const Impl* w;
    std::uint32_t mask;
    bool triggerWorld;
    Id collider = 0;
    btVector3 normal{0, 0, 0};
    Callback(const Impl* world, std::uint32_t m, bool t) : w(world), mask(m), triggerWorld(t) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const btCollisionObject* o = r.m_collisionObject;
      const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      const Impl::ShapeRec* s = w->ColliderOf(o, o->getUserIndex() == kBody ? index : -1);
      if (!s || !s->live || !(mask & (1u << (s->desc.layer & 31)))) return m_closestHitFraction;
      if (triggerWorld && !s->isVolume) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = o;
      collider = s->id;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };

  Callback solid(&w, layerMask, false);
  w.dyn->rayTest(from, to, solid);
  Callback volume(&w, layerMask, true);
  if (hitTriggers) w.triggers->rayTest(from, to, volume);
  const Callback* best = nullptr;
  if (solid.collider) best = &solid;
  if (volume.collider && (!best || volume.m_closestHitFraction < best->m_closestHitFraction)) best = &volume;
  if (!best) return std::nullopt;
  RayHit hit;
  hit.collider = best->collider;
  hit.distance = best->m_closestHitFraction * reach;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(G(best->normal));
  return hit;
}

std::uint64_t PhysicsWorld::StateHash() const {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& b : impl_->bodies) {
    if (!b) continue;
    const btTransform& t = b->rb->getCenterOfMassTransform();
    const btQuaternion q = t.getRotation();
    const btScalar values[] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                               b->rb->getLinearVelocity().x(), b->rb->getLinearVelocity().y(),
                               b->rb->getLinearVelocity().z(), b->rb->getAngularVelocity().x(),
                               b->rb->getAngularVelocity().y(), b->rb->getAngularVelocity().z()};
    h = HashBytes(h, values, sizeof(values));
  }
  return h;
}

std::size_t PhysicsWorld::BodyCount() const { return impl_->liveBodies; }
std::size_t PhysicsWorld::ColliderCount() const { return impl_->liveShapes; }
