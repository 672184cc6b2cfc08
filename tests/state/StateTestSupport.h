#pragma once
// Shared fixtures of the state tests: a preference store in a scratch folder, a log capture, and
// the global fields the tests change put back afterwards.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Scratch.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/GlobalVariables.h"

namespace state_test {

using testsupport::LogCapture;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// A fresh store file per test and a clean engine; the run-state fields are restored afterwards.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Open((dir_.path() / "prefs.sqlite").string());
    Engine::Get().Reset();
  }
  void TearDown() override {
    Engine::Get().Reset();
    PlayerPrefs::Close();
    GlobalVariables::iCurrentLevel = savedCurrentLevel_;
    GlobalVariables::iNextLevelToUnlock = savedNextLevel_;
  }

  TempDir dir_;

 private:
  std::int32_t savedCurrentLevel_ = GlobalVariables::iCurrentLevel;
  std::int32_t savedNextLevel_ = GlobalVariables::iNextLevelToUnlock;
};

}  // namespace state_test
