#pragma once
// The desktop audio backend on SDL2_mixer.
//
// Every mixer channel plays an endless silent chunk, and an effect on the channel replaces that
// silence with the output of a Voice: SDL_mixer does the device, the channel mixing and the
// clamping, while pitch (by resampling), looping, volume ramps and the listener volume are ours.
// A source gets its own channel on its first Play; one-shots take any free channel (the oldest
// one-shot gives way when none is free).
//
// Locking: the audio thread renders under `mutex_`; the game thread changes voices under the same
// mutex and never calls SDL_mixer while holding it, so the two locks never nest.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct SdlMixerOptions {
  int frequency = 44100;     // requested output rate (the device may choose another)
  int bufferFrames = 1024;   // device buffer: about 23 ms at 44.1 kHz
  int channels = 48;         // mixer channels shared by sources and one-shots
};

class SdlMixerBackend final : public AudioBackend {
 public:
  // Opens the audio device; nullptr (with a log line) when there is none.
  static std::unique_ptr<SdlMixerBackend> Open(const SdlMixerOptions& options = {});
  ~SdlMixerBackend() override;

  int OutputRate() const { return rate_; }
  int OutputChannels() const { return outChannels_; }

  // Keeps a mono copy of the final mix from now on (for tests and recordings of a session).
  void StartCapture();
  // The mix captured since StartCapture, at OutputRate(); capturing stops.
  std::vector<float> StopCapture();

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
  struct Channel {
    Voice voice;
    VoiceId owner = 0;       // the voice this channel belongs to or plays a one-shot for
    bool oneShot = false;
    float oneShotScale = 1.0f;
    std::uint64_t started = 0;  // start order, to find the oldest one-shot
  };
  struct VoiceInfo {
    std::string owner;
    int channel = -1;  // its own channel, once it has played
    VoiceParams params;
  };

  SdlMixerBackend() = default;
  static void Effect(int channel, void* stream, int bytes, void* self);
  static void PostMix(void* self, std::uint8_t* stream, int bytes);
  bool InUse(const Channel& c) const;
  int FreeChannel();

  mutable std::mutex mutex_;
  std::vector<Channel> channels_;
  std::unordered_map<VoiceId, VoiceInfo> voices_;
  std::vector<float> scratch_;  // float mix of one effect call
  std::vector<float> capture_;
  bool capturing_ = false;
  float listenerVolume_ = 1.0f;
  VoiceId nextId_ = 1;
  std::uint64_t startCounter_ = 0;
  int rate_ = 44100;
  int outChannels_ = 2;
  std::uint16_t format_ = 0;
  std::vector<std::uint8_t> silence_;
  void* chunk_ = nullptr;  // the silent Mix_Chunk every channel loops
  bool subsystemStarted_ = false;
  bool deviceOpen_ = false;
};
