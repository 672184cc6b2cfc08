/*
 * Turns a source's public fields into calls on the current backend. Play and PlayOneShot get a
 * voice through EnsureVoice, while the other operations do nothing for a source that has none.
 * voice_ counts only while generation_ equals Audio::Generation(): after a change the old id is
 * not sent on, and the next play makes a new voice. sent_ holds the voice settings last passed to
 * the backend, and LateUpdate compares the fields with it so that only changes are sent.
 */
#include "platform/audio/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// Only null clears `out`. After a wrong type or an unknown name the error goes to ctx and `out`
// keeps what it had.
void FieldCodec<AudioClipPtr>::Read(const nlohmann::json& j, FieldContext& ctx, AudioClipPtr& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) {
    ctx.Error("an audio clip is given by its name");
    return;
  }
  AudioClipPtr found = AudioClips::Get(j.get<std::string>());
  if (!found) {
    ctx.Error("no audio clip named \"" + j.get<std::string>() + "\"");
    return;
  }
  out = std::move(found);
}

FERRO_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

FERRO_COMPONENT(AudioListener) {}

AudioListener::Volume AudioListener::volume;

AudioListener::Volume& AudioListener::Volume::operator=(float v) {
  Audio::SetListenerVolume(v);
  return *this;
}

AudioListener::Volume::operator float() const { return Audio::ListenerVolume(); }

VoiceParams AudioSource::Params() const { return VoiceParams{volume, pitch, loop, mute}; }

VoiceId AudioSource::EnsureVoice() {
  if (voice_ == 0 || generation_ != Audio::Generation()) {
    voice_ = Audio::Backend().CreateVoice(gameObject().name);
    generation_ = Audio::Generation();
  }
  return voice_;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource on {}: {} on a disabled source is ignored", gameObject().name, what);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  sent_ = Params();
  Audio::Backend().Play(EnsureVoice(), clip, sent_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!shot) {
    Log::Warning("AudioSource on {}: PlayOneShot without a clip", gameObject().name);
    return;
  }
  VoiceParams p = Params();
  p.volume = volume * volumeScale;
  p.loop = false;
  // The voice must know the source's own settings for the one-shot's volume scale.
  const VoiceId v = EnsureVoice();
  // Say volume went from 1 to 0.5 this frame and volumeScale is 0.5, so p.volume is 0.25. A
  // backend that divides by the voice's volume gets the scale back as 0.25 / 0.5 = 0.5, but would
  // get 0.25 if it still held the old volume of 1.
  if (sent_.volume != volume || sent_.pitch != pitch || sent_.loop != loop || sent_.mute != mute) {
    sent_ = Params();
    Audio::Backend().SetParams(v, sent_);
  }
  Audio::Backend().PlayOneShot(v, shot, p);
}

void AudioSource::Stop() {
  if (voice_ == 0 || generation_ != Audio::Generation()) return;
  Audio::Backend().Stop(voice_);
}

void AudioSource::Pause() {
  if (voice_ == 0 || generation_ != Audio::Generation()) return;
  Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
  if (voice_ == 0 || generation_ != Audio::Generation()) return;
  Audio::Backend().UnPause(voice_);
}

bool AudioSource::isPlaying() const {
  if (voice_ == 0 || generation_ != Audio::Generation()) return false;
  return Audio::Backend().IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Stop has no CanPlay check, so it does its work even though the source is being switched off.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
  if (voice_ == 0 || generation_ != Audio::Generation()) return;
  const VoiceParams now = Params();
  if (now.volume == sent_.volume && now.pitch == sent_.pitch && now.loop == sent_.loop && now.mute == sent_.mute) return;
  sent_ = now;
  Audio::Backend().SetParams(voice_, sent_);
}

AudioSource::~AudioSource() {
  // An id from an earlier generation is not passed on, since the current backend may have given
  // the same number to another source's voice.
  if (voice_ != 0 && generation_ == Audio::Generation()) Audio::Backend().DestroyVoice(voice_);
}
