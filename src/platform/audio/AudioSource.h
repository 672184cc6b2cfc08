#pragma once
// A component that plays sounds: its own clip (Play, looping or not) and any number of
// overlapping one-shots (PlayOneShot), at its volume and pitch.
//
// The fields may be changed at any time; a playing sound follows new volume, pitch, loop and mute
// settings by the end of the frame. A source plays only while enabled on an active object: it
// starts its clip when enabled if playOnAwake is set, and stops when disabled or destroyed.
#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/Component.h"

class AudioSource : public Component {
 public:
  AudioClipPtr clip;        // what Play plays
  float volume = 1.0f;      // 0..1
  float pitch = 1.0f;       // playback speed (and so pitch); 1 is as recorded
  bool loop = false;
  bool playOnAwake = true;  // start `clip` whenever the source becomes enabled
  bool mute = false;

  // Starts `clip` from its beginning (restarting it if it plays already).
  void Play();
  // Plays `shot` once over whatever else this source plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipPtr& shot, float volumeScale = 1.0f);
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is playing (false while paused).
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  ~AudioSource() override;

 private:
  VoiceParams Params() const;
  // This source's voice on the current backend, made on first use.
  VoiceId EnsureVoice();
  bool CanPlay(const char* what) const;

  VoiceId voice_ = 0;
  std::uint64_t generation_ = 0;  // backend the voice lives on
  VoiceParams sent_;              // settings the backend has
};
