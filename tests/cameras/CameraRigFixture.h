#pragma once
// A small driving scene for the camera rig: the opening views "Pos1".."Pos3", the anchors the
// modes look up, a level controller and a train whose own frame work is switched off (only their
// operations the rig calls matter here), and the main camera carrying the rig.
//
// Frames advance by 1/64 s, a step that adds up without rounding, so the opening views change on
// exact frames: 64 frames per second of game time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "cameras/CameraSmoothFollowWithRotation.h"
#include "level/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

class CameraRigTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 64.0f;

  void SetUp() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Input::mouseActsAsTouch = true;
    // What a previous level run may have left behind.
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    GlobalVariables::mCameraMode = e_CAMERA_MODE::TrainFullView;
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
  }

  static Transform* Anchor(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition(position);
    g->transform().SetEulerAngles(euler);
    return &g->transform();
  }

  // Builds the scene; the rig starts on the first frame.
  void Build(int views = 3) {
    Engine::Get().BeginBatch();
    for (int i = 1; i <= views; ++i) pos[i] = Anchor("Pos" + std::to_string(i), {20.0f * i, 10.0f, -5.0f}, {10, 30.0f * i, 0});
    freeHand = Anchor("FreeHandDriverView", {0, 1, 0});
    driver = Anchor("DriverView", {0, 2, 5}, {0, 90, 0});
    trainFull = Anchor("TrainFullView", {6, 4, -8}, {15, 20, 0});
    bridge = Anchor("BridgeView_1", {100, 20, 0}, {0, 180, 0});
    stationLeft = Anchor("StationViewLeft", {-7, 3, 40}, {5, 90, 0});
    stationRight = Anchor("StationViewRight", {7, 3, 40}, {5, 270, 0});

    level = Engine::Get().CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
    level->SetEnabled(false);  // its start-up needs the whole driving interface

    GameObject* trainObject = Engine::Get().CreateObject("Train");
    door = Engine::Get().CreateObject("DoorLF", &trainObject->transform());
    train = trainObject->AddComponent<TrainMovementScript>();
    train->_CompartmentDoors.push_back(Doors{._DoorLF = door});
    train->_fDoorOpenXVal = 1.0f;
    train->SetEnabled(false);  // no wheels to drive

    GameObject* camObject = Engine::Get().CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camera = camObject->AddComponent<Camera>();
    rig = camObject->AddComponent<CameraSmoothFollowWithRotation>();
    rig->totalInitalViews = views;
    Engine::Get().EndBatch();
  }

  // Plays the opening views to their end (3.5 s with three views).
  void SkipOpening() {
    Frame();  // the rig's first frame starts the opening views
    for (int i = 0; i < 1000 && GlobalVariables::mGameState == eGAME_STATE::InitialDelay; ++i) Frame();
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  }

  static void Frame() { Engine::Get().Frame(kStep); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static void Push(const RawInputEvent& e) { InputSystem::Get().Push(e); }

  Transform& cam() const { return rig->transform(); }

  Transform* pos[8] = {};
  Transform* freeHand = nullptr;
  Transform* driver = nullptr;
  Transform* trainFull = nullptr;
  Transform* bridge = nullptr;
  Transform* stationLeft = nullptr;
  Transform* stationRight = nullptr;
  GamePlayManager* level = nullptr;
  TrainMovementScript* train = nullptr;
  GameObject* door = nullptr;
  Camera* camera = nullptr;
  CameraSmoothFollowWithRotation* rig = nullptr;
};

// Positions and rotations compared to a tolerance that float arithmetic keeps.
MATCHER_P(NearVec, expected, "") {
  return glm::length(arg - expected) < 1e-3f;
}
MATCHER_P(SameRotation, expected, "") {
  return std::abs(glm::dot(arg, expected)) > 1.0f - 1e-5f;
}
