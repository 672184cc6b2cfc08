/*
 * Gives each interface test an empty engine, a 1280 x 720 screen and an empty call log. Builders
 * create canvases and rectangles through the engine, touch helpers push raw finger events into the
 * input system, and Frame steps the engine so that those events can act. Handlers on ClickRecorder
 * append to the shared list behind UiCalls, which a test reads and empties with TakeCalls. A
 * gesture therefore needs a Frame after its events before its effects are checked.
 */
#pragma once
// A clean engine at a known screen size per test, with builders for small canvases and helpers
// that press and lift fingers through the real input path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// An inline function has one static list for the whole program, so the recorder and the tests see
// the same entries whichever source file they are compiled in.
inline std::vector<std::string>& UiCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// A scene controller stand-in: records the names its OnButtonClick gets.
class ClickRecorder : public Component {
 public:
  void OnButtonClick(const std::string& name) { UiCalls().push_back("click:" + name); }
  // std::to_string prints six decimals, so 0.5 is recorded as "value:0.500000".
  void OnValue(float v) { UiCalls().push_back("value:" + std::to_string(v)); }
  void Ping() { UiCalls().push_back("ping"); }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Input::mouseActsAsTouch = true;
    // The list outlives the engine's objects, so entries an earlier test did not take are dropped
    // here.
    UiCalls().clear();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Screen::width = 1280;
    Screen::height = 720;
  }

  static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* g = Engine::Get().CreateObject(name);
    Canvas* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  // When both anchors are the same point, sizeDelta is the size itself. When they differ, it is
  // added to the span between them, so a negative value shrinks the element.
  static RectTransform* MakeRect(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                 glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject* g = Engine::Get().CreateObject(name, parent);
    RectTransform* r = g->AddComponent<RectTransform>();
    r->SetAnchorMin(anchorMin);
    r->SetAnchorMax(anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(sizeDelta);
    r->SetAnchoredPosition(position);
    return r;
  }
  // A pinned image: its rectangle is (x, y, w, h) in canvas units from the bottom-left.
  static Image* MakeImage(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    // With anchors and pivot all at zero, the position is the bottom-left corner and sizeDelta the
    // full size.
    RectTransform* r = MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    return r->gameObject().AddComponent<Image>();
  }
  static Transform* Root(Canvas* c) { return &c->transform(); }

  // The step is fixed, so frame counts convert to time exactly: 30 frames are half a second.
  static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
  // Down, MoveTo and Up share the default finger 1, so calls without a number belong to one touch.
  static void Down(glm::vec2 p, std::int64_t finger = 1) { InputSystem::Get().Push(RawInputEvent::FingerDown(finger, p)); }
  static void MoveTo(glm::vec2 p, std::int64_t finger = 1) { InputSystem::Get().Push(RawInputEvent::FingerMove(finger, p)); }
  static void Up(glm::vec2 p, std::int64_t finger = 1) { InputSystem::Get().Push(RawInputEvent::FingerUp(finger, p)); }
  static void Tap(glm::vec2 p) {
    Down(p);
    // A frame between the two events lets the press be handled before the lift arrives.
    Frame();
    Up(p);
    Frame();
  }
  static std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    // Swapping empties the shared list, so the next call returns only what was recorded since.
    out.swap(UiCalls());
    return out;
  }
};
