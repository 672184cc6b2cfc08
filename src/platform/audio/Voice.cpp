/*
 * Renders one clip into an interleaved float mix, resampling by linear interpolation and moving
 * the level towards its target a little each frame. Start, Stop and SetPaused only change state;
 * the fade after a stop and the end of a clip that does not loop are worked out inside MixInto, so
 * a voice stopped while playing goes idle only if it keeps being mixed.
 */
#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>

void Voice::Start(AudioClipPtr clip, const VoiceParams& params) {
  clip_ = std::move(clip);
  params_ = params;
  position_ = 0.0;
  state_ = clip_ && clip_->samples() > 0 ? State::Playing : State::Idle;
  // Clips begin at a zero crossing, so the level can start where it is meant to be.
  levelSet_ = false;
}

void Voice::Stop() {
  // A playing voice keeps its clip for the fade. A paused one lets go at once, and a second Stop
  // during the fade cuts it short.
  if (state_ == State::Playing) {
    state_ = State::Stopping;
  } else {
    state_ = State::Idle;
    clip_.reset();
  }
}

void Voice::SetPaused(bool paused) {
  if (paused && state_ == State::Playing) state_ = State::Paused;
  if (!paused && state_ == State::Paused) state_ = State::Playing;
}

void Voice::SetParams(const VoiceParams& params) { params_ = params; }

double Voice::PositionSeconds() const { return clip_ ? position_ / clip_->frequency() : 0.0; }

float Voice::TargetGain() const {
  if (state_ == State::Stopping || params_.mute) return 0.0f;
  return std::clamp(params_.volume, 0.0f, 1.0f);
}

void Voice::MixInto(float* out, int frames, int channels, int outputRate, float gain) {
  if (!IsAudible() || !clip_ || outputRate <= 0) return;
  const auto data = clip_->data();
  const double n = static_cast<double>(data.size());
  const float pitch = std::min(params_.pitch, kMaxPitch);
  // A 22050 Hz clip at pitch 1 on a 44100 Hz output steps 0.5, so each clip sample covers two
  // frames.
  const double step = pitch > 0.0f ? pitch * static_cast<double>(clip_->frequency()) / outputRate : 0.0;
  const float rampStep = static_cast<float>(1.0 / (kRampSeconds * outputRate));
  const float target = TargetGain() * std::clamp(gain, 0.0f, 1.0f);
  if (!levelSet_) {
    level_ = target;
    levelSet_ = true;
  }

  for (int f = 0; f < frames; ++f) {
    // At 44100 Hz a full swing takes about 220 frames. The min and max land exactly on the target,
    // which lets the Stopping test below see 0.
    if (level_ < target) level_ = std::min(target, level_ + rampStep);
    if (level_ > target) level_ = std::max(target, level_ - rampStep);
    if (state_ == State::Stopping && level_ <= 0.0f) {
      state_ = State::Idle;
      clip_.reset();
      return;
    }
    // Linear interpolation between neighbouring samples; a loop's last sample leads to its first.
    const auto i = static_cast<size_t>(position_);
    const double frac = position_ - static_cast<double>(i);
    const double a = data[i];
    const double b = i + 1 < data.size() ? data[i + 1] : (params_.loop ? data[0] : 0.0);
    const float s = static_cast<float>(a + (b - a) * frac) * level_;
    for (int c = 0; c < channels; ++c) out[f * channels + c] += s;

    position_ += step;
    if (position_ >= n) {
      if (params_.loop) {
        // A remainder, not one subtraction: a very short clip can be overrun by more than its
        // length in one step.
        position_ = std::fmod(position_, n);
      } else {
        state_ = State::Idle;
        clip_.reset();
        return;
      }
    }
  }
}
