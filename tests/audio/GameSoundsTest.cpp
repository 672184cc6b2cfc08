/*
 * Checks the sounds that AudioClips synthesizes, both one by one and as a set. The parameterized
 * tests take their names from AudioClips::Names() and measure level, start, end and repeatability
 * for each clip. The plain tests then check the list of names, the sharing of clips, and the pitch
 * content of the horn and the idle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/GameSounds.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/SignalCheck.h"

namespace {

using signal_check::Peak;
using signal_check::ToneAmplitude;

class EveryClip : public ::testing::TestWithParam<std::string_view> {};

// The names come from the catalogue, so a new clip is tested without an edit here. Each name also
// becomes part of a test name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::ValuesIn(AudioClips::Names().begin(), AudioClips::Names().end()),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(EveryClip, IsAudibleBelowClippingAndFinite) {
  const AudioClipPtr clip = AudioClips::Get(GetParam());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), GetParam());
  EXPECT_EQ(clip->frequency(), GameSounds::kSampleRate);
  EXPECT_GT(clip->samples(), 1000);
  const auto data = clip->data();
  // A NaN compares false with every number, so the peak limits alone need not catch one.
  EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](float x) { return std::isfinite(x); }));
  const float peak = Peak(data);
  EXPECT_LE(peak, 0.95f) << "too close to clipping once mixed";
  EXPECT_GE(peak, 0.3f) << "too quiet to hear";
}

TEST_P(EveryClip, StartsWithoutAClick) {
  const auto data = AudioClips::Get(GetParam())->data();
  EXPECT_LT(std::abs(data.front()), 0.02f);
}

// A loop's last sample must run into its first like any two neighbouring samples do; a one-shot
// must die away to silence.
TEST_P(EveryClip, LoopsJoinSeamlesslyAndOneShotsEndSilent) {
  const AudioClipPtr clip = AudioClips::Get(GetParam());
  const auto data = clip->data();
  if (!clip->loopable()) {
    EXPECT_LT(std::abs(data.back()), 0.02f);
    return;
  }
  std::vector<float> steps;
  for (size_t i = 1; i < data.size(); ++i) steps.push_back(std::abs(data[i] - data[i - 1]));
  std::sort(steps.begin(), steps.end());
  // The 99.9th percentile, so a few extreme steps don't set the limit: with 9999 steps the index
  // is 9989, leaving nine above it. Multiplying before dividing keeps the integer index exact.
  const float typicalLargeStep = steps[steps.size() * 999 / 1000];
  const float seam = std::abs(data.front() - data.back());
  EXPECT_LE(seam, typicalLargeStep) << "the loop point jumps by " << seam;
}

TEST_P(EveryClip, IsTheSameOnEveryRun) {
  const AudioClipPtr a = AudioClips::Get(GetParam());
  const AudioClipPtr b = AudioClips::Synthesize(GetParam());
  // The pointers must differ, or the comparison below would check a clip against itself.
  ASSERT_NE(a, b);
  EXPECT_TRUE(std::equal(a->data().begin(), a->data().end(), b->data().begin(), b->data().end()));
}

TEST(AudioClips, TheGameHasEverySoundItNeeds) {
  const std::set<std::string_view> names(AudioClips::Names().begin(), AudioClips::Names().end());
  for (std::string_view needed : {"horn", "engine_idle", "engine_slow", "engine_fast", "brake", "click", "click2",
                                  "crowd", "level_complete", "level_failed", "music_menu", "music_drive"})
    EXPECT_TRUE(names.count(needed)) << needed;
  for (std::string_view loop : {"engine_idle", "engine_slow", "engine_fast", "brake", "crowd", "music_menu", "music_drive"})
    EXPECT_TRUE(AudioClips::Get(loop)->loopable()) << loop;
}

TEST(AudioClips, SharesOneClipPerNameAndRejectsUnknownNames) {
  AudioClips::GenerateAll();
  EXPECT_EQ(AudioClips::Get("horn"), AudioClips::Get("horn"));
  EXPECT_EQ(AudioClips::Get("no such sound"), nullptr);
  EXPECT_EQ(AudioClips::Synthesize("no such sound"), nullptr);
}

TEST(AudioClips, HornSoundsBothOfItsTones) {
  const AudioClipPtr horn = AudioClips::Get("horn");
  // The window below runs from 0.6 s to 1.1 s, so the horn must last at least 1.1 s; subspan may
  // not reach past the end.
  const double rate = horn->frequency();
  // Half a second from the steady middle of the blast.
  const auto middle = horn->data().subspan(static_cast<size_t>(0.6 * rate), static_cast<size_t>(0.5 * rate));
  const double low = ToneAmplitude(middle, rate, GameSounds::kHornLowHz);
  const double high = ToneAmplitude(middle, rate, GameSounds::kHornHighHz);
  // This floor also gives the relative check below a meaning: at 0.1 the other frequencies must
  // stay under 0.005.
  EXPECT_GT(low, 0.1);
  EXPECT_GT(high, 0.1);
  // Nothing comparable between, below or above the two tones.
  for (double other : {200.0, 280.0, 340.0, 400.0, 500.0})
    EXPECT_LT(ToneAmplitude(middle, rate, other), std::min(low, high) / 20.0) << other << " Hz";
}

TEST(AudioClips, IdleIsDeepAtThePitchTheGamePlaysIt) {
  // Played at pitch 0.2, most of the idle's sound must lie in an engine's low range (below
  // 400 Hz) and repeat slowly enough not to be heard as a loop.
  const AudioClipPtr idle = AudioClips::Get("engine_idle");
  // Pitch 0.2 divides every frequency by five. Giving the filter a fifth of the sample rate makes
  // its 400 Hz limit the heard one, which is 2000 Hz in the clip itself.
  const double heardRate = idle->frequency() * 0.2;
  const auto data = idle->data();
  const double low = signal_check::Rms(signal_check::LowPass(data, heardRate, 400.0));
  EXPECT_GT(low, 0.8 * signal_check::Rms(data));
  // A clip of 2 s divided by 0.2 lasts 10 s.
  EXPECT_NEAR(idle->length() / 0.2, 10.0, 0.01) << "a ten-second cycle at pitch 0.2";
}

}  // namespace
