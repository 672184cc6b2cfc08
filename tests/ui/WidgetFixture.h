#pragma once
// Shared by the widget tests: a clean engine, eighth-of-a-second frames (exact in binary, so tween
// ends fall on frame boundaries), and interface elements under a screen-space canvas built in code.
//
// The canvas has no scaler, so world units are screen pixels and its root sits at the centre of
// the 1280 x 720 headless screen: an element anchored at the centre with anchored position (ax, ay)
// has its world place at (640 + ax, 360 + ay).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace widget_test {

inline constexpr float kFrame = 0.125f;
inline const glm::vec2 kCentre{640.0f, 360.0f};

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }

  static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return Engine::Get().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  static GameObject* MakeCanvas(const std::string& name) {
    GameObject* root = Make(name);
    root->AddComponent<Canvas>();
    return root;
  }
  // An element anchored at its parent's centre, at `at` from it, with an image or a text.
  template <class G>
  static G* MakeElement(const std::string& name, GameObject* parent, glm::vec2 at, Color color = Color::White()) {
    GameObject* g = Make(name, parent);
    RectTransform* rt = g->AddComponent<RectTransform>();
    rt->m_AnchoredPosition = at;
    rt->m_SizeDelta = {120.0f, 60.0f};
    G* graphic = g->AddComponent<G>();
    graphic->color = color;
    return graphic;
  }

  // Creates objects as a scene load does: everything first, then Awake in creation order.
  static void Batch(const std::function<void()>& build) {
    Engine::Get().BeginBatch();
    build();
    Engine::Get().EndBatch();
  }

  // Runs whole frames covering `seconds` of game time.
  static void Run(float seconds, float frame = kFrame) {
    const int n = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < n; ++i) Engine::Get().Frame(frame);
  }
};

inline void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

}  // namespace widget_test
