#pragma once
// Where audio sources send their sounds. The desktop plays them through SDL2_mixer
// (SdlMixerBackend); the headless runner and tests record them (AudioRecorder). Game code never
// sees a backend: it talks to AudioSource and AudioListener, and the app picks the backend at
// start-up through Audio::UseSdlMixer() / Audio::UseRecorder().
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"

// One per AudioSource: its own sound plus the one-shots it started. 0 is "no voice".
using VoiceId = std::uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // `owner` names the source's object in recordings and log lines.
  virtual VoiceId CreateVoice(const std::string& owner) = 0;
  // Stops the voice and its one-shots and forgets it.
  virtual void DestroyVoice(VoiceId voice) = 0;

  // Starts `clip` from the beginning, replacing the voice's current sound (one-shots go on).
  virtual void Play(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) = 0;
  // Plays `clip` once over whatever the voice is doing; `params.volume` already includes the
  // one-shot's own volume scale. Several one-shots of one voice may overlap.
  virtual void PlayOneShot(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) = 0;
  // Stops the voice's sound and its one-shots.
  virtual void Stop(VoiceId voice) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void UnPause(VoiceId voice) = 0;
  // New volume, pitch, loop or mute for the playing sound; one-shots follow pitch and mute, and
  // keep their own volume scale relative to the new volume.
  virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
  // The voice's sound or one of its one-shots is playing (not paused, not finished).
  virtual bool IsPlaying(VoiceId voice) const = 0;

  // Global volume of everything heard, 0..1.
  virtual void SetListenerVolume(float volume) = 0;
  // Silences every voice at once (engine reset).
  virtual void StopAll() = 0;
};
