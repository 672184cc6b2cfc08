#pragma once
// The headless audio backend: plays nothing and writes down every call, with the game time, the
// source's object name, the clip and the settings, so tests and the level trace can check what
// the player would have heard. It also follows each sound's progress on the frame clock
// (unscaled, as real audio ignores the time scale), so IsPlaying turns false when a clip that does
// not loop has run its length at its pitch.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

enum class AudioOp { Play, PlayOneShot, Stop, Pause, UnPause, Volume, Pitch, Loop, Mute, ListenerVolume };

std::string_view ToString(AudioOp op);

struct AudioCall {
  float time = 0.0f;        // game seconds (Time::time) when the call was made
  std::int64_t frame = 0;   // Time::frameCount
  std::string source;       // the source's object name; empty for the listener
  std::string clip;         // clip playing or started; empty when none
  AudioOp op = AudioOp::Play;
  float volume = 1.0f;      // for ListenerVolume: the new listener volume
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
};

// One line for logs and traces: "12.500 #625 HornSource Play horn volume=1 pitch=1 loop".
std::string Describe(const AudioCall& call);

class AudioRecorder final : public AudioBackend {
 public:
  const std::vector<AudioCall>& Calls() const { return calls_; }
  // The calls made for one source object, in order.
  std::vector<AudioCall> CallsFor(std::string_view source) const;
  void Clear() { calls_.clear(); }
  float ListenerVolume() const { return listenerVolume_; }
  // What the voice's own sound is (empty when it plays nothing); one-shots are not included.
  std::string CurrentClip(VoiceId voice) const;

  VoiceId CreateVoice(const std::string& owner) override;
  void DestroyVoice(VoiceId voice) override;
  void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) override;
  void PlayOneShot(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void Pause(VoiceId voice) override;
  void UnPause(VoiceId voice) override;
  void SetParams(VoiceId voice, const VoiceParams& params) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetListenerVolume(float volume) override;
  void StopAll() override;

 private:
  // A sound followed on the clock: seconds of clip played so far.
  struct Track {
    AudioClipPtr clip;
    double position = 0.0;
    float pitch = 1.0f;
    bool loop = false;
    bool Finished() const;
  };
  struct VoiceState {
    std::string owner;
    VoiceParams params;
    Track main;
    bool hasMain = false;
    bool paused = false;
    std::vector<Track> oneShots;
    double clock = 0.0;  // unscaled time the tracks were last advanced to
  };

  // Brings the voice's tracks up to the current frame time.
  void Advance(VoiceState& v) const;
  VoiceState* Find(VoiceId voice);
  void Record(const VoiceState* v, AudioOp op, const AudioClipPtr& clip, const VoiceParams& params);

  mutable std::unordered_map<VoiceId, VoiceState> voices_;
  std::vector<AudioCall> calls_;
  VoiceId nextId_ = 1;
  float listenerVolume_ = 1.0f;
};
