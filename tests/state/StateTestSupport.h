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
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/GlobalVariables.h"

namespace state_test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferro-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

 private:
  std::filesystem::path path_;
};

class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) previous_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (previous_) setenv(name_.c_str(), previous_->c_str(), 1);
    else unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

class LogCapture {
 public:
  LogCapture() {
    previous_ = Log::SetSink([this](Log::Level level, std::string_view text) {
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Has(Log::Level level, const std::string& fragment) const {
    for (const auto& line : lines_)
      if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
  }
  int Count(Log::Level level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level;
    return n;
  }

 private:
  struct Line {
    Log::Level level;
    std::string text;
  };
  std::vector<Line> lines_;
  Log::Sink previous_;
};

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
