#pragma once
// A clean engine per test, a stepping helper, and the fixture track: a 200 m straight, a curve of
// 120 m radius turning 60 degrees right, 100 m of straight, and a switch whose through route runs
// on straight for 150 m while its branch turns left on a 300 m radius for 150 m.
#include <gtest/gtest.h>

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TrainBuilder.h"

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
