#pragma once
// Component types for the scene tests, a clean engine per test with the fixture content folder
// installed, and a lifecycle log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneFiles.h"

enum class Mood { Calm = 0, Busy = 1, Angry = 2 };

// Carries one field of every kind a scene sets.
class SceneProbe : public Component {
 public:
  int m_iCount = 0;
  float m_fSpeed = 0.0f;
  std::string m_sLabel;
  bool m_bFlag = false;
  glm::vec3 m_vOffset{0.0f};
  Color m_Color;
  Mood m_eMood = Mood::Calm;
  std::vector<int> m_Steps;
  GameObject* m_Target = nullptr;
  Transform* m_Anchor = nullptr;
  SceneProbe* m_Peer = nullptr;
  std::vector<GameObject*> m_Doors;
  std::shared_ptr<Prefab> m_Spawn;

  // What Awake saw: references must be resolved before any Awake.
  bool awoken = false;
  GameObject* targetAtAwake = nullptr;
  void Awake() override {
    awoken = true;
    targetAtAwake = m_Target;
  }
};

class Marker : public Component {};

inline std::vector<std::string>& LifeEvents() {
  static std::vector<std::string> events;
  return events;
}

// Logs "<id>.<call>"; Awake also logs the partner it sees.
class LifeLog : public Component {
 public:
  std::string m_sId;
  GameObject* m_Partner = nullptr;
  int runs = 0;  // run state: counts Updates, must survive a scene load on a surviving object

  void Awake() override { Log("Awake" + (m_Partner ? "(" + m_Partner->name + ")" : std::string())); }
  void Start() override { Log("Start"); }
  void Update() override { ++runs; }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const std::string& what) { LifeEvents().push_back(m_sId + "." + what); }
};

inline std::string FixtureDir() { return std::string(FERRO_TEST_DATA_DIR) + "/fixtures"; }

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    ASSERT_TRUE(SceneFiles::Install(FixtureDir()));
    LifeEvents().clear();
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }
  static std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(LifeEvents());
    return out;
  }
  template <class T>
  static T* Get(const char* path) {
    GameObject* g = Find(path);
    return g ? g->GetComponent<T>() : nullptr;
  }
  // By path from a root object, inactive objects included.
  static GameObject* Find(std::string_view path) {
    const std::size_t slash = path.find('/');
    for (GameObject* root : Engine::Get().RootObjects()) {
      if (root->name != path.substr(0, slash)) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
};
