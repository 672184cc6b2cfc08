#pragma once
// One sound being played: where it is in its clip, how fast it runs (pitch), how loud it is.
// The mixer backend keeps one Voice per mixer channel and renders it on the audio thread; the
// voice itself knows nothing of threads or devices, so its arithmetic can be tested directly.
#include "platform/audio/AudioClip.h"

// What a source may change about its sound while it plays.
struct VoiceParams {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed; 2 is an octave up and twice as fast. <= 0 holds still.
  bool loop = false;
  bool mute = false;    // keeps running silently, as a muted source does
};

class Voice {
 public:
  // Longest pitch a voice follows; faster settings are held at this.
  static constexpr float kMaxPitch = 3.0f;
  // Level changes (volume, mute, listener volume, stop) are spread over this long, so they do
  // not click.
  static constexpr double kRampSeconds = 0.005;

  // Starts `clip` from its beginning (replacing whatever was playing).
  void Start(AudioClipPtr clip, const VoiceParams& params);
  // Stops at once for IsPlaying(); the sound itself fades out over kRampSeconds.
  void Stop();
  void SetPaused(bool paused);
  void SetParams(const VoiceParams& params);

  const VoiceParams& Params() const { return params_; }
  const AudioClipPtr& Clip() const { return clip_; }
  // Started, not stopped, not paused, not past the end of a clip that does not loop.
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  // Producing sound now (includes the fade after Stop).
  bool IsAudible() const { return state_ == State::Playing || state_ == State::Stopping; }
  // Seconds into the clip (at the clip's own rate).
  double PositionSeconds() const;

  // Adds this voice to `out`, `frames` frames of `channels` interleaved samples at `outputRate`,
  // scaled by `gain` (the listener volume, 0..1; its changes are ramped like the volume's).
  void MixInto(float* out, int frames, int channels, int outputRate, float gain);

 private:
  enum class State { Idle, Playing, Paused, Stopping };
  float TargetGain() const;

  AudioClipPtr clip_;
  VoiceParams params_;
  State state_ = State::Idle;
  double position_ = 0.0;  // in clip samples
  float level_ = 0.0f;     // the ramped volume × listener gain actually applied
  bool levelSet_ = false;  // a new sound starts at its level instead of ramping up to it
};
