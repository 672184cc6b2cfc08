#pragma once
// A clean engine per test, and a recorder component that logs every lifecycle call it gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
 public:
  std::string label;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Ping() { Log("Ping"); }
  void Say(const std::string& what) { Log("Say:" + what); }

 private:
  void Log(const std::string& what) { CallLog().push_back(label + "." + what); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    CallLog().clear();
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
  }
  static Recorder* MakeRecorder(const std::string& label, Transform* parent = nullptr) {
    GameObject* g = Engine::Get().CreateObject(label, parent);
    Recorder* r = g->AddComponent<Recorder>();
    r->label = label;  // set after Awake; labels of batched objects are set before
    return r;
  }
  // Calls logged since the last Take, then forgets them.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(CallLog());
    return out;
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
};
