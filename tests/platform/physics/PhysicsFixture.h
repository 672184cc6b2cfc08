#pragma once
// A clean engine per test, a stepping helper, the fixture track (a 200 m straight, a curve of
// 120 m radius turning 60 degrees right, 100 m of straight, and a switch whose through route runs
// on straight for 150 m while its branch turns left on a 300 m radius for 150 m), and a consist of
// rail vehicles put together from the engine's own parts to run on it.
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsSystem::Get();
    Engine::Get().Reset();
  }
  void TearDown() override { Engine::Get().Reset(); }

  // One engine frame of 0.02 s: exactly one physics step.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(0.02f);
  }

  static GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                         Transform* parent = nullptr) {
    GameObject* g = Engine::Get().CreateObject(name, parent);
    g->transform().SetPosition(position);
    g->AddComponent<BoxCollider>(size);
    return g;
  }
};

struct FixtureTrack {
  GameObject* root = nullptr;
  std::vector<GameObject*> approach, curve, beforeSwitch, through, branch;
  glm::vec3 curveCentre{0.0f};
  glm::vec3 switchPoint{0.0f};
  float switchHeading = 0.0f;  // degrees

  // As the switch handler does: the through route's first three pieces off and the branch on, or
  // the other way round.
  void ThrowSwitch(bool toBranch) const {
    for (int i = 0; i < 3; ++i) through[static_cast<std::size_t>(i)]->GetComponent<Collider>()->SetEnabled(!toBranch);
    for (GameObject* g : branch) g->GetComponent<Collider>()->SetEnabled(toBranch);
  }
  // Lateral distance of `p` from the through route's centre line beyond the switch, signed: + to
  // the right of the direction of travel.
  float OffsetFromThrough(const glm::vec3& p) const {
    const float h = glm::radians(switchHeading);
    const glm::vec3 right(std::cos(h), 0.0f, -std::sin(h));
    return glm::dot(p - switchPoint, right);
  }
};

inline FixtureTrack BuildFixtureTrack() {
  FixtureTrack t;
  Engine& e = Engine::Get();
  t.root = e.CreateObject("Track");
  GameObject* ground = e.CreateObject("Ground");
  ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
  ground->AddComponent<BoxCollider>(glm::vec3(4000.0f, 1.0f, 4000.0f));
  RailLayout lay(&t.root->transform(), {0.0f, 0.0f, 0.0f}, 0.0f);
  t.approach = lay.Straight(200.0f);
  t.curveCentre = lay.position() + glm::vec3(120.0f, 0.0f, 0.0f);
  t.curve = lay.Curve(120.0f, 60.0f);
  t.beforeSwitch = lay.Straight(100.0f);
  t.switchPoint = lay.position();
  t.switchHeading = lay.heading();
  GameObject* sw = e.CreateObject("Switch", &t.root->transform());
  GameObject* current = e.CreateObject("CurrentTrack", &sw->transform());
  GameObject* fresh = e.CreateObject("NewTrack", &sw->transform());
  RailLayout branch = lay.Fork(&fresh->transform());
  t.through = lay.Fork(&current->transform()).Straight(150.0f);
  t.branch = branch.Curve(300.0f, -150.0f / 300.0f * 57.29578f);
  t.ThrowSwitch(false);
  return t;
}

// Rail vehicles coupled into a consist, built as a game would from bodies, colliders, hinges,
// guides and ball joints. Each vehicle: a body of `masses[i]` kg (a 2.8 x 3 x 12 m box whose
// underside is 1 m above the rail top, centre of mass 2.5 m up), a wheelset under each axle at
// z -4 and +4 (one 2 kg body with two wheels of radius 0.65 m, 1.5 m apart, on a hinge about the
// body's x axis), a rail guide anchored over each axle at the height of the centre of mass, and a
// ball joint 6.5 m ahead of its middle coupling it to the vehicle in front, 13 m ahead. Vehicle 0
// stands at `position`, facing +z turned by `rotation`.
struct TestConsist {
  struct Vehicle {
    GameObject* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    RailGuide* guide = nullptr;
    std::vector<Rigidbody*> wheels;  // rear wheelset first
  };
  GameObject* root = nullptr;
  std::vector<Vehicle> vehicles;
};

inline TestConsist BuildConsist(const glm::vec3& position, std::vector<float> masses = {20.0f, 15.0f},
                                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  constexpr float kWheelRadius = 0.65f, kGauge = 1.5f, kGuideHeight = 2.5f, kCoupler = 6.5f;
  Engine& engine = Engine::Get();
  TestConsist out;
  out.root = engine.CreateObject("Consist");
  out.root->transform().SetPosition(position);
  out.root->transform().SetRotation(rotation);
  Transform* root = &out.root->transform();
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const float z = -2.0f * kCoupler * static_cast<float>(i);
    TestConsist::Vehicle v;
    v.body = engine.CreateObject("Vehicle" + std::to_string(i), root);
    v.body->transform().SetLocalPosition({0.0f, 0.0f, z});
    RigidbodyDef def;
    def.mass = masses[i];
    def.automaticCenterOfMass = false;
    def.centerOfMass = {0.0f, kGuideHeight, 0.0f};
    v.rigidbody = v.body->AddComponent<Rigidbody>(def);
    v.body->AddComponent<BoxCollider>(glm::vec3(2.8f, 3.0f, 12.0f), glm::vec3(0.0f, 2.5f, 0.0f));
    for (float axle : {-4.0f, 4.0f}) {
      GameObject* w = engine.CreateObject(v.body->name + "Wheelset", root);
      w->transform().SetLocalPosition({0.0f, kWheelRadius, z + axle});
      RigidbodyDef wd;
      wd.mass = 2.0f;
      wd.maxAngularVelocity = 50.0f;
      wd.exactContacts = true;
      auto* rb = w->AddComponent<Rigidbody>(wd);
      for (float side : {-0.5f, 0.5f})
        w->AddComponent<SphereCollider>(kWheelRadius, glm::vec3(side * kGauge, 0.0f, 0.0f))->friction = 1.0f;
      auto* hinge = w->AddComponent<HingeJoint>();
      hinge->connectedBody = v.rigidbody;
      hinge->axis = {1.0f, 0.0f, 0.0f};
      v.wheels.push_back(rb);
    }
    v.guide = v.body->AddComponent<RailGuide>();
    for (float axle : {-4.0f, 4.0f}) v.guide->anchors.push_back({0.0f, kGuideHeight, axle});
    v.guide->wheels = v.wheels;
    if (i > 0) {
      auto* coupler = v.body->AddComponent<BallJoint>();
      coupler->connectedBody = out.vehicles.back().rigidbody;
      coupler->anchor = {0.0f, kGuideHeight, kCoupler};
    }
    out.vehicles.push_back(std::move(v));
  }
  return out;
}
