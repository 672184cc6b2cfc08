/*
 * Renders single voices into plain float buffers, with no audio device, and measures the result:
 * length, tone strength, loudness and the largest step between neighbouring samples. The clips are
 * generated sines, so the expected numbers follow from frequency, rate and pitch. A voice is
 * started, mixed block by block and changed between renders, so its position and fades carry over
 * from one render to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/SignalCheck.h"
#include "platform/audio/Voice.h"

namespace {

using signal_check::Peak;
using signal_check::Rms;
using signal_check::ToneAmplitude;

AudioClipPtr Sine(double hz, double seconds, int rate, bool loop = false, float amp = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amp * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
  return std::make_shared<const AudioClip>("sine", rate, std::move(s), loop);
}

// Mono output until the voice falls silent (or `limit` frames), in blocks like a device asks.
std::vector<float> Render(Voice& v, int rate, int limit, float gain = 1.0f) {
  // Whole blocks only, so the length is a multiple of 512 and can pass the limit: a limit of 44100
  // gives up to 87 blocks, or 44544 frames.
  std::vector<float> out;
  while (static_cast<int>(out.size()) < limit && (v.IsAudible() || v.IsPaused())) {
    std::vector<float> block(512, 0.0f);
    v.MixInto(block.data(), 512, 1, rate, gain);
    if (v.IsPaused()) break;
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

TEST(Voice, PitchChangesSpeedAndFrequencyTogether) {
  struct Case {
    float pitch;
    int clipRate, outputRate;
    double heardHz, heardSeconds;
  };
  // A one-second 441 Hz clip, at various pitches and across differing clip and device rates.
  for (const Case& c : {Case{1.0f, 44100, 44100, 441, 1.0}, Case{2.0f, 44100, 44100, 882, 0.5},
                        Case{0.5f, 44100, 44100, 220.5, 2.0}, Case{1.0f, 22050, 44100, 441, 1.0},
                        Case{1.0f, 44100, 48000, 441, 1.0}}) {
    Voice v;
    v.Start(Sine(441, 1.0, c.clipRate), {.pitch = c.pitch});
    const std::vector<float> out = Render(v, c.outputRate, 10 * c.outputRate);
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", " << c.clipRate << " -> " << c.outputRate);
    // The tolerance covers the padding of the last block, less than 512 frames or about 0.012 s.
    EXPECT_NEAR(static_cast<double>(out.size()) / c.outputRate, c.heardSeconds, 0.02);
    EXPECT_GT(ToneAmplitude(out, c.outputRate, c.heardHz), 0.45);
    EXPECT_LT(ToneAmplitude(out, c.outputRate, 441.0 * 1.3), 0.02);
    EXPECT_FALSE(v.IsPlaying()) << "a clip that does not loop ends";
  }
}

TEST(Voice, LoopKeepsPlayingAcrossTheLoopPoint) {
  Voice v;
  // 100 whole cycles: the loop is continuous, so the output is one clean tone with no seam.
  v.Start(Sine(441, 100.0 / 441.0, 44100, true), {.loop = true});
  const std::vector<float> out = Render(v, 44100, 44100);
  ASSERT_EQ(out.size(), 44544u) << "still playing after many passes";
  EXPECT_TRUE(v.IsPlaying());
  float worstStep = 0.0f;
  for (size_t i = 1; i < out.size(); ++i) worstStep = std::max(worstStep, std::abs(out[i] - out[i - 1]));
  // The steepest step of the sine itself, 0.5 * 2 * pi * 441 / 44100, is about 0.031; 1% is added
  // to spare. A jump at the loop point would show up as a larger step.
  EXPECT_LT(worstStep, 0.5f * 2.0f * M_PI * 441.0f / 44100.0f * 1.01f);

  // Switching looping off lets the current pass finish.
  v.SetParams({.loop = false});
  const std::vector<float> rest = Render(v, 44100, 44100);
  // At most one pass of 100 cycles at 100 samples each, plus the rounding up to a block.
  EXPECT_LE(rest.size(), 100u * 100u + 512u);
  EXPECT_FALSE(v.IsPlaying());
}

TEST(Voice, StopFadesOutInsteadOfCutting) {
  Voice v;
  v.Start(Sine(441, 1.0, 44100, false, 1.0f), {});
  // Render rounds 11025 up to 22 blocks, 11264 frames, where the wave stands at about -0.77, so a
  // hard cut there would be a large jump.
  Render(v, 44100, 441 * 25);  // stop near a crest of the wave
  v.Stop();
  EXPECT_FALSE(v.IsPlaying()) << "stopped at once as far as the game can tell";
  const std::vector<float> tail = Render(v, 44100, 44100);
  const double rampFrames = Voice::kRampSeconds * 44100;
  EXPECT_LE(tail.size(), rampFrames + 512);
  EXPECT_GT(Peak(std::span(tail).first(20)), 0.5f) << "the sound goes on briefly";
  EXPECT_LT(std::abs(tail.back()), 0.01f);
  EXPECT_FALSE(v.IsAudible());
}

TEST(Voice, VolumeMuteAndListenerGainScaleTheOutput) {
  auto level = [](VoiceParams p, float gain) {
    Voice v;
    v.Start(Sine(441, 0.5, 44100), p);
    return Rms(Render(v, 44100, 44100, gain));
  };
  const double full = level({}, 1.0f);
  // A sine's RMS is its amplitude over the square root of 2, here 0.354. The silence padding the
  // last block (22050 samples in 22528 frames) lowers it to about 0.350, within the tolerance.
  EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(level({.volume = 0.5f}, 1.0f), full / 2.0, 0.01);
  EXPECT_NEAR(level({}, 0.25f), full / 4.0, 0.01);
  EXPECT_NEAR(level({.volume = 3.0f}, 1.0f), full, 0.01) << "volume is at most 1";
  EXPECT_EQ(level({.mute = true}, 1.0f), 0.0);
}

TEST(Voice, VolumeAndListenerChangesRampWithoutAJump) {
  auto worstStep = [](const std::vector<float>& out) {
    float worst = 0.0f;
    for (size_t i = 1; i < out.size(); ++i) worst = std::max(worst, std::abs(out[i] - out[i - 1]));
    return worst;
  };
  // A full-scale 441 Hz sine moves at most 0.063 per sample; a cut to silence would jump by ~1.
  Voice v;
  v.Start(Sine(441, 1.0, 44100, false, 1.0f), {});
  Render(v, 44100, 441 * 25);
  v.SetParams({.volume = 0.0f});
  EXPECT_LT(worstStep(Render(v, 44100, 4096)), 0.1f);
  EXPECT_TRUE(v.IsPlaying()) << "volume 0 is not a stop";

  // Back to the default volume on the same running voice. By the end about 23552 of its 44100
  // frames are used, so the final zero comes from the gain and not from the clip ending.
  v.SetParams({});
  Render(v, 44100, 4096, 1.0f);
  const std::vector<float> muted = Render(v, 44100, 4096, 0.0f);  // the sound switch turned off
  EXPECT_LT(worstStep(muted), 0.1f);
  EXPECT_EQ(muted.back(), 0.0f);
}

TEST(Voice, PauseHoldsThePlaceAndMuteKeepsRunning) {
  Voice v;
  v.Start(Sine(441, 1.0, 44100), {});
  Render(v, 44100, 4096);
  const double at = v.PositionSeconds();
  v.SetPaused(true);
  EXPECT_FALSE(v.IsPlaying());
  std::vector<float> block(512, 0.0f);
  v.MixInto(block.data(), 512, 1, 44100, 1.0f);
  EXPECT_EQ(Peak(block), 0.0f);
  EXPECT_EQ(v.PositionSeconds(), at);
  v.SetPaused(false);
  EXPECT_TRUE(v.IsPlaying());

  v.SetParams({.mute = true});
  v.MixInto(block.data(), 512, 1, 44100, 1.0f);
  // Muted, the voice still moves on by the whole block, so unmuting later picks up where the sound
  // would have been.
  EXPECT_NEAR(v.PositionSeconds(), at + 512.0 / 44100.0, 1e-6);
}

TEST(Voice, WritesEveryOutputChannel) {
  Voice v;
  v.Start(Sine(441, 0.1, 44100), {});
  std::vector<float> stereo(2 * 256, 0.0f);
  // 256 frames of 2 interleaved floats hold about 2.5 cycles, enough to reach the crests at 0.5.
  v.MixInto(stereo.data(), 256, 2, 44100, 1.0f);
  for (size_t f = 0; f < 256; ++f) EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]);
  EXPECT_GT(Peak(stereo), 0.4f);
}

}  // namespace
