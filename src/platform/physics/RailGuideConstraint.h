#pragma once
// Inside the physics world (not for components): the solver row behind a rail guide.
//
// Holds one point of a body on a vertical plane (the rail's), leaving every other motion free:
// a single solver row, where a 6-DOF constraint locking one axis would build and solve six.
#include <btBulletDynamicsCommon.h>

class RailGuideConstraint : public btTypedConstraint {
 public:
  RailGuideConstraint(btRigidBody& body, const btVector3& anchor)
      : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, body), anchor_(anchor) {}

  void SetAnchor(const btVector3& anchor) { anchor_ = anchor; }
  void SetRail(const btVector3& point, const btVector3& side) {
    point_ = point;
    side_ = side;
  }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int num, btScalar value, int axis) override;
  btScalar getParam(int num, int axis) const override;

 private:
  static constexpr int kErpSet = 1, kCfmSet = 2;
  int m_flags = 0;
  btVector3 anchor_;
  btVector3 point_{0, 0, 0};
  btVector3 side_{1, 0, 0};
  btScalar erp_ = 0.2f, cfm_ = 0.0f;
};
