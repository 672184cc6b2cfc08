#pragma once
// A scene's sound controller with every source it plays on, each source on its own object so the
// recorded audio calls say which one played. The recorder backend writes down every call; the
// preference store is a fresh file per test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/Scratch.h"
#include "audio/SoundController.h"
#include "level/GamePlayManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "state/StaticVariables.h"

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Open((dir_ / "prefs.sqlite").string());
    recorder = &Audio::UseRecorder();
    Engine::Get().Reset();
    SceneManager::Reset();
    GamePlayManager::goingSlow = GamePlayManager::goingSpeed = GamePlayManager::crowdSnd = false;
    StaticVariables::soundOff = false;
    StaticVariables::tilting = false;
  }
  void TearDown() override {
    Engine::Get().Reset();
    SceneManager::Reset();
    PlayerPrefs::Close();
    StaticVariables::soundOff = false;
    StaticVariables::tilting = false;
  }

  static AudioSource* Source(const std::string& name, const char* clip = nullptr, bool loop = false) {
    AudioSource* s = Engine::Get().CreateObject(name)->AddComponent<AudioSource>();
    s->clip = clip ? AudioClips::Get(clip) : nullptr;
    s->loop = loop;
    s->playOnAwake = false;
    return s;
  }

  // Created as a scene load creates it: fields first, then Awake.
  static SoundController* MakeController(bool withSources = true) {
    Engine::Get().BeginBatch();
    SoundController* c = Engine::Get().CreateObject("SoundController")->AddComponent<SoundController>();
    c->_ButtonClick = AudioClips::Get("click");
    c->_ButtonClick2 = AudioClips::Get("click2");
    c->_HornClip = AudioClips::Get("horn");
    c->_LFClip = AudioClips::Get("level_failed");
    c->_LCClip = AudioClips::Get("level_complete");
    c->TrainCrowd = AudioClips::Get("crowd");
    c->TrainSlow = AudioClips::Get("engine_slow");
    c->TrainSpeed = AudioClips::Get("engine_fast");
    c->Trainidle = AudioClips::Get("engine_idle");
    if (withSources) {
      c->_ButtonSource = Source("ButtonSource");
      c->_ButtonSource2 = Source("ButtonSource2");
      c->_HornSource = Source("HornSource", "horn");
      c->_BreakSource = Source("BreakSource", "brake", true);
      c->_BGSource = Source("BGSource", "music_drive", true);
      c->_TrainSource = Source("TrainSource", nullptr, true);
      c->_LevelFailed = Source("LevelFailed");
      c->_LevelCompleted = Source("LevelCompleted");
    }
    Engine::Get().EndBatch();
    return c;
  }

  // "<op> <clip>" for one source's plays and stops, in order (setting changes left out).
  std::vector<std::string> Ops(const std::string& source) const {
    std::vector<std::string> out;
    for (const AudioCall& c : recorder->CallsFor(source))
      if (c.op == AudioOp::Play || c.op == AudioOp::PlayOneShot || c.op == AudioOp::Stop)
        out.push_back(std::string(ToString(c.op)) + " " + c.clip);
    return out;
  }
  // Every call as "<source> <op> <clip>", listener changes included.
  std::vector<std::string> AllOps() const {
    std::vector<std::string> out;
    for (const AudioCall& c : recorder->Calls())
      out.push_back((c.source.empty() ? "listener" : c.source) + " " + std::string(ToString(c.op)) + " " + c.clip);
    return out;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(0.02f);
  }

  AudioRecorder* recorder = nullptr;
  testsupport::TempDir scratch_;  // the store lives here; removed with the fixture
  const std::filesystem::path& dir_ = scratch_.path();
};
