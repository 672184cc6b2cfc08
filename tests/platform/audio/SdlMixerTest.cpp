// The mixer backend opened for real on SDL's dummy audio driver (set for every test by CTest),
// with the final mix captured and measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/GameSounds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SignalCheck.h"
#include "platform/core/Engine.h"

namespace {

using signal_check::Rms;
using signal_check::ToneAmplitude;

class SdlMixerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test runner sets this; a test started by hand should not need a sound card either.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioClips::GenerateAll();
  }
  void SetUp() override {
    Engine::Get().Reset();
    ASSERT_TRUE(Audio::UseSdlMixer()) << "the dummy audio driver should always open";
    mixer = Audio::Mixer();
    ASSERT_NE(mixer, nullptr);
  }
  void TearDown() override {
    Engine::Get().Reset();
    Audio::Shutdown();
    EXPECT_EQ(Audio::Mixer(), nullptr);
  }
  static AudioSource* MakeSource(const char* clip) {
    AudioSource* s = Engine::Get().CreateObject("S")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClips::Get(clip);
    return s;
  }
  // Real time passes for the device thread to mix.
  static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
  template <class Pred>
  static bool WaitUntil(Pred pred, double limitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Wait(0.005);
    }
    return true;
  }
  std::vector<float> Listen(double seconds) {
    mixer->StartCapture();
    Wait(seconds);
    return mixer->StopCapture();
  }

  SdlMixerBackend* mixer = nullptr;
};

TEST_F(SdlMixerTest, TheHornReachesTheOutputAtItsPitch) {
  AudioSource* horn = MakeSource("horn");
  for (float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    horn->pitch = pitch;
    horn->Play();
    Wait(0.2 / pitch);  // past the attack
    const std::vector<float> out = Listen(0.35 / pitch);
    ASSERT_GT(out.size(), static_cast<size_t>(mixer->OutputRate() / 10));
    const double rate = mixer->OutputRate();
    const double low = ToneAmplitude(out, rate, GameSounds::kHornLowHz * pitch);
    const double high = ToneAmplitude(out, rate, GameSounds::kHornHighHz * pitch);
    EXPECT_GT(low, 0.05);
    EXPECT_GT(high, 0.05);
    EXPECT_LT(ToneAmplitude(out, rate, GameSounds::kHornLowHz * pitch * 0.8), std::min(low, high) / 10.0);
    horn->Stop();
  }
}

TEST_F(SdlMixerTest, ListenerVolumeZeroSilencesEverything) {
  AudioSource* music = MakeSource("music_drive");
  music->loop = true;
  music->Play();
  Wait(0.05);
  EXPECT_GT(Rms(Listen(0.2)), 0.01);
  AudioListener::volume = 0.0f;
  Wait(0.05);  // the buffer already queued still plays out
  EXPECT_EQ(Rms(Listen(0.2)), 0.0);
  EXPECT_TRUE(music->isPlaying()) << "muting is not stopping";
}

TEST_F(SdlMixerTest, ClipsEndOnTheirOwnAndLoopsDoNot) {
  AudioSource* click = MakeSource("click");
  click->Play();
  EXPECT_TRUE(click->isPlaying());
  EXPECT_TRUE(WaitUntil([&] { return !click->isPlaying(); }, 2.0));

  AudioSource* brake = MakeSource("brake");
  brake->loop = true;
  brake->Play();
  Wait(0.1);
  brake->loop = false;  // the current pass of the 2 s loop finishes, then it ends
  Engine::Get().Frame(0.02f);
  EXPECT_TRUE(brake->isPlaying());
  brake->Stop();
  EXPECT_FALSE(brake->isPlaying());
}

TEST_F(SdlMixerTest, ManyOneShotsShareTheChannels) {
  AudioSource* buttons = MakeSource("click");
  const AudioClipPtr jingle = AudioClips::Get("level_complete");
  for (int i = 0; i < 100; ++i) buttons->PlayOneShot(jingle, 0.1f);  // more than there are channels
  EXPECT_TRUE(buttons->isPlaying());
  EXPECT_GT(Rms(Listen(0.1)), 0.001);
  buttons->Stop();
  EXPECT_FALSE(buttons->isPlaying());
  Wait(0.08);
  EXPECT_EQ(Rms(Listen(0.1)), 0.0) << "stopped one-shots fall silent";
}

}  // namespace
