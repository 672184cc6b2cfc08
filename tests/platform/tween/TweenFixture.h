#pragma once
// Shared by the tween tests: a clean engine, quarter-second frames, and components that receive
// completion calls and hold a colour.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

// Counts completion calls and keeps the values a value tween sends by name.
class Receiver : public Component {
 public:
  int done = 0;
  std::vector<float> values;
  void Done() { ++done; }
  void OnValue(float v) { values.push_back(v); }
};

// A colour a tween can reach, as an interface image or a material would offer it.
class Tint : public Component, public ColorTarget {
 public:
  Color color = Color::White();
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(const Color& c) override { color = c; }
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }

  static GameObject* Make(const std::string& name = "thing", GameObject* parent = nullptr) {
    return Engine::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  static void Frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
};

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Degrees between two orientations (Euler angles can name one orientation in several ways).
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}
