/*
 * Simulates playback without sound: calls on a known voice change its tracks and append an
 * AudioCall, while calls on an unknown id are ignored and leave no record. Nothing runs in the
 * background. Find, IsPlaying and CurrentClip first call Advance, which moves the tracks on by the
 * unscaled time since the voice was last looked at. That has to happen before a setting changes,
 * or the time already elapsed would be counted at the new pitch or pause state.
 */
#include "platform/audio/AudioRecorder.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/Time.h"

std::string_view ToString(AudioOp op) {
  switch (op) {
    case AudioOp::Play: return "Play";
    case AudioOp::PlayOneShot: return "PlayOneShot";
    case AudioOp::Stop: return "Stop";
    case AudioOp::Pause: return "Pause";
    case AudioOp::UnPause: return "UnPause";
    case AudioOp::Volume: return "Volume";
    case AudioOp::Pitch: return "Pitch";
    case AudioOp::Loop: return "Loop";
    case AudioOp::Mute: return "Mute";
    case AudioOp::ListenerVolume: return "ListenerVolume";
  }
  return "?";
}

std::string Describe(const AudioCall& c) {
  if (c.op == AudioOp::ListenerVolume) return fmt::format("{:.3f} #{} listener volume={:g}", c.time, c.frame, c.volume);
  return fmt::format("{:.3f} #{} {} {} {} volume={:g} pitch={:g}{}{}", c.time, c.frame, c.source, ToString(c.op),
                     c.clip.empty() ? "-" : c.clip, c.volume, c.pitch, c.loop ? " loop" : "", c.mute ? " mute" : "");
}

// A looping track never finishes and its length is not asked for. Otherwise the end is inclusive,
// so an empty clip of length 0 is finished at once.
bool AudioRecorder::Track::Finished() const {
  return !clip || (!loop && position >= static_cast<double>(clip->length()));
}

std::vector<AudioCall> AudioRecorder::CallsFor(std::string_view source) const {
  std::vector<AudioCall> out;
  for (const AudioCall& c : calls_)
    if (c.source == source) out.push_back(c);
  return out;
}

std::string AudioRecorder::CurrentClip(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return {};
  Advance(it->second);
  const VoiceState& v = it->second;
  return v.hasMain && !v.main.Finished() ? v.main.clip->name() : std::string();
}

// Works in seconds of clip, not of clock: at pitch 2, half a second since the last look moves a
// track on by 1.0, which ends a clip of 0.9 seconds. A negative pitch is clamped to 0, so the
// track stands still.
void AudioRecorder::Advance(VoiceState& v) const {
  const double now = Time::unscaledTime;
  const double dt = std::max(0.0, now - v.clock);
  // The clock moves on even while paused, so time spent in a pause is dropped and not caught up
  // after UnPause.
  v.clock = now;
  if (v.paused || dt <= 0.0) return;
  auto run = [dt](Track& t) { t.position += dt * std::clamp(t.pitch, 0.0f, Voice::kMaxPitch); };
  if (v.hasMain) {
    run(v.main);
    // Only the flag is cleared and main.clip stays set, so hasMain must be checked before main is
    // taken for a current sound.
    if (v.main.Finished()) v.hasMain = false;
  }
  for (Track& t : v.oneShots) run(t);
  std::erase_if(v.oneShots, [](const Track& t) { return t.Finished(); });
}

AudioRecorder::VoiceState* AudioRecorder::Find(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  Advance(it->second);
  return &it->second;
}

void AudioRecorder::Record(const VoiceState* v, AudioOp op, const AudioClipPtr& clip, const VoiceParams& params) {
  AudioCall c;
  c.time = Time::time;
  c.frame = Time::frameCount;
  c.source = v ? v->owner : std::string();
  c.clip = clip ? clip->name() : std::string();
  c.op = op;
  c.volume = params.volume;
  c.pitch = params.pitch;
  c.loop = params.loop;
  c.mute = params.mute;
  calls_.push_back(std::move(c));
}

VoiceId AudioRecorder::CreateVoice(const std::string& owner) {
  const VoiceId id = nextId_++;
  VoiceState& v = voices_[id];
  v.owner = owner;
  v.clock = Time::unscaledTime;
  return id;
}

void AudioRecorder::DestroyVoice(VoiceId voice) { voices_.erase(voice); }

void AudioRecorder::Play(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->params = params;
  // The pause flag belongs to the whole voice, so starting the clip also lets one-shots held by
  // Pause run on.
  v->paused = false;
  v->main = Track{clip, 0.0, params.pitch, params.loop};
  v->hasMain = clip != nullptr;
  Record(v, AudioOp::Play, clip, params);
}

void AudioRecorder::PlayOneShot(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) {
  VoiceState* v = Find(voice);
  if (!v) return;
  // A one-shot does not lift a pause: added to a paused voice, it stays at position 0 until
  // UnPause or Play.
  if (clip) v->oneShots.push_back(Track{clip, 0.0, params.pitch, false});
  Record(v, AudioOp::PlayOneShot, clip, params);
}

void AudioRecorder::Stop(VoiceId voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  // Taken before hasMain is cleared, so the record can name the clip that was stopped.
  const AudioClipPtr clip = v->hasMain ? v->main.clip : nullptr;
  v->hasMain = false;
  v->paused = false;
  v->oneShots.clear();
  Record(v, AudioOp::Stop, clip, v->params);
}

void AudioRecorder::Pause(VoiceId voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->paused = true;
  Record(v, AudioOp::Pause, v->hasMain ? v->main.clip : nullptr, v->params);
}

void AudioRecorder::UnPause(VoiceId voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->paused = false;
  Record(v, AudioOp::UnPause, v->hasMain ? v->main.clip : nullptr, v->params);
}

void AudioRecorder::SetParams(VoiceId voice, const VoiceParams& params) {
  VoiceState* v = Find(voice);
  if (!v) return;
  // A copy, as the stored settings are overwritten before the comparison below. Changing volume
  // and mute together gives two records, each carrying all the new settings.
  const VoiceParams old = v->params;
  v->params = params;
  v->main.pitch = params.pitch;
  v->main.loop = params.loop;
  for (Track& t : v->oneShots) t.pitch = params.pitch;
  const AudioClipPtr clip = v->hasMain ? v->main.clip : nullptr;
  // One line per setting that changed, so a trace reads like the game's own assignments.
  if (old.volume != params.volume) Record(v, AudioOp::Volume, clip, params);
  if (old.pitch != params.pitch) Record(v, AudioOp::Pitch, clip, params);
  if (old.loop != params.loop) Record(v, AudioOp::Loop, clip, params);
  if (old.mute != params.mute) Record(v, AudioOp::Mute, clip, params);
}

// A const query that still advances the voice, which is why voices_ is mutable.
bool AudioRecorder::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  VoiceState& v = it->second;
  Advance(v);
  return !v.paused && (v.hasMain || !v.oneShots.empty());
}

void AudioRecorder::SetListenerVolume(float volume) {
  if (volume == listenerVolume_) return;
  listenerVolume_ = volume;
  VoiceParams p;
  p.volume = volume;
  Record(nullptr, AudioOp::ListenerVolume, nullptr, p);
}

// The voices stay registered, so their ids remain usable for a later Play. No call is recorded.
void AudioRecorder::StopAll() {
  for (auto& [id, v] : voices_) {
    v.hasMain = false;
    v.paused = false;
    v.oneShots.clear();
  }
}
