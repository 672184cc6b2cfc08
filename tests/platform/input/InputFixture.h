/*
 * Base fixture for the input tests: Push queues raw events, Frame runs one engine step that
 * applies them, and Phases reads back the phase of each touch in list order.
 */
#pragma once
// A clean engine and input state per test; frames advance by a fixed 1/60 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Input::mouseActsAsTouch = true;
  }
  // Repeated after the test so that leftover events and a changed mouseActsAsTouch do not reach
  // the next one.
  void TearDown() override {
    Engine::Get().Reset();
    Input::mouseActsAsTouch = true;
  }
  static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
  static void Push(const RawInputEvent& e) { InputSystem::Get().Push(e); }
  static std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const Touch& t : Input::touches()) out.push_back(t.phase);
    return out;
  }
};
