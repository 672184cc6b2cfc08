#pragma once
// A clean engine per test, a level controller that is present but not started (its scene set-up
// needs a whole driving interface; the train only reads its fields and calls its operations), and
// a loose train: a locomotive body and wheels floating without gravity, so a test sets a wheel's
// velocity and the speed it reads stays put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "state/GlobalVariables.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

class TrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhysicsSystem::Get();
    Engine::Get().Reset();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::iCurrentLevel = 5;
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
    GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
    TrainBreakScript::waitForbreak = false;
    GamePlayManager::ResetStatics();
  }
  void TearDown() override {
    Engine::Get().Reset();
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  }

  // Frames of 0.02 s: one physics step each.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(0.02f);
  }

  static GamePlayManager* Manager() {
    GameObject* g = Engine::Get().CreateObject("GamePlayManager");
    auto* gm = g->AddComponent<GamePlayManager>();
    gm->SetEnabled(false);
    return gm;
  }

  static Rigidbody* FloatingBody(const std::string& name, const glm::vec3& at, Transform* parent = nullptr) {
    GameObject* g = Engine::Get().CreateObject(name, parent);
    g->transform().SetPosition(at);
    RigidbodyDef def;
    def.useGravity = false;
    def.angularDrag = 0.0f;
    def.maxAngularVelocity = 1000.0f;
    auto* rb = g->AddComponent<Rigidbody>(def);
    g->AddComponent<SphereCollider>(0.5f);
    return rb;
  }

  struct LooseTrain {
    TrainMovementScript* train = nullptr;
    TrainCollisionHandler* handler = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Rigidbody*> wheels;
  };

  // Bodies far apart, so nothing touches.
  static LooseTrain MakeLooseTrain(int wheelCount = 2, int torqueScale = 1000, float maxSpeed = 60.0f) {
    LooseTrain t;
    GameObject* root = Engine::Get().CreateObject("Train");
    t.body = FloatingBody("Engine", {0.0f, 200.0f, 0.0f}, &root->transform());
    t.handler = t.body->gameObject().AddComponent<TrainCollisionHandler>();
    t.handler->IsEngine = true;
    for (int i = 0; i < wheelCount; ++i)
      t.wheels.push_back(FloatingBody("Wheel" + std::to_string(i), {10.0f * static_cast<float>(i), 100.0f, 0.0f},
                                      &root->transform()));
    t.train = root->AddComponent<TrainMovementScript>();
    t.train->_EngineRigidBody = t.body;
    t.train->_WheelRigidBodys = t.wheels;
    t.train->_iConstantForMoveVelocity = torqueScale;
    t.train->_fMaxSpeedOfTrain = maxSpeed;
    t.train->_scrEngineColliderScript = t.handler;
    return t;
  }
};
