/*
 * Plays voices through SDL_mixer by looping a silent chunk on each mixer channel and letting
 * Effect, registered on that channel, write the voice's sound over the silence. Game calls change
 * channels_ and voices_, the audio thread reads the channels in Effect, and mutex_ keeps the two
 * apart. A VoiceId is not a channel: the first successful Play gives a voice a channel that it
 * keeps until destroyed, while each one-shot takes a channel of its own for as long as it sounds.
 */
#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(const SdlMixerOptions& options) {
  // Each step below notes its success in a flag or pointer, so an early return destroys b and the
  // destructor undoes just the steps that were reached.
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio subsystem ({}); sound is off", SDL_GetError());
    return nullptr;
  }
  b->subsystemStarted_ = true;
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames) != 0) {
    Log::Warning("Audio: cannot open an audio device ({}); sound is off", Mix_GetError());
    return nullptr;
  }
  b->deviceOpen_ = true;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  // Effect and PostMix convert only these two formats, so a device that settled on another one is
  // turned down here.
  if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) {
    Log::Warning("Audio: device sample format {:#x} is not supported; sound is off", format);
    return nullptr;
  }
  b->rate_ = rate;
  b->format_ = format;
  b->outChannels_ = std::max(channels, 1);
  // Sized before a channel starts, because the audio thread may call Effect as soon as one plays.
  b->channels_.resize(static_cast<size_t>(std::max(options.channels, 1)));

  // About a tenth of a second of silence per pass of the looping chunk.
  const int bytesPerFrame = (format == AUDIO_F32SYS ? 4 : 2) * b->outChannels_;
  // At 44100 Hz in 16-bit stereo this is 4 bytes × 4410 frames = 17640 bytes. Zero bytes are
  // silence in both accepted formats.
  b->silence_.assign(static_cast<size_t>(bytesPerFrame * std::max(rate / 10, 256)), 0);
  // The chunk points into silence_ and copies nothing, so the buffer must stay in place until the
  // chunk is freed.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(b->silence_.data(), static_cast<Uint32>(b->silence_.size()));
  if (!chunk) {
    Log::Warning("Audio: cannot make the mixer chunk ({}); sound is off", Mix_GetError());
    return nullptr;
  }
  b->chunk_ = chunk;
  const int count = Mix_AllocateChannels(static_cast<int>(b->channels_.size()));
  for (int ch = 0; ch < count; ++ch) {
    // The loop count of -1 keeps the channel playing for good. SDL_mixer calls an effect only
    // while its channel plays and drops it when the channel finishes, so a chunk that ended would
    // silence the channel.
    if (!Mix_RegisterEffect(ch, &SdlMixerBackend::Effect, nullptr, b.get()) || Mix_PlayChannel(ch, chunk, -1) < 0) {
      Log::Warning("Audio: cannot start mixer channel {} ({}); sound is off", ch, Mix_GetError());
      return nullptr;
    }
  }
  b->channels_.resize(static_cast<size_t>(count));
  Log::Info("Audio: SDL_mixer on \"{}\", {} Hz, {} output channels, {} voices", SDL_GetCurrentAudioDriver(), rate,
            b->outChannels_, count);
  return b;
}

// Callbacks come off and the device closes before the chunk and the members go, since Effect and
// PostMix work through a raw pointer to this object.
SdlMixerBackend::~SdlMixerBackend() {
  if (deviceOpen_) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    for (int ch = 0; ch < static_cast<int>(channels_.size()); ++ch) Mix_UnregisterAllEffects(ch);
    Mix_CloseAudio();
  }
  if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));  // does not own the silence buffer
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::Effect(int channel, void* stream, int bytes, void* self) {
  auto* b = static_cast<SdlMixerBackend*>(self);
  const int sampleBytes = b->format_ == AUDIO_F32SYS ? 4 : 2;
  // A frame is one sample for each output channel: 4096 bytes of 16-bit stereo are 4096 / (2 × 2)
  // = 1024 frames, or 2048 samples in count.
  const int frames = bytes / (sampleBytes * b->outChannels_);
  const size_t count = static_cast<size_t>(frames * b->outChannels_);
  std::lock_guard lock(b->mutex_);
  if (channel < 0 || channel >= static_cast<int>(b->channels_.size())) return;
  Voice& voice = b->channels_[static_cast<size_t>(channel)].voice;
  if (!voice.IsAudible()) return;  // the chunk is silence already
  b->scratch_.assign(count, 0.0f);
  voice.MixInto(b->scratch_.data(), frames, b->outChannels_, b->rate_, b->listenerVolume_);
  if (b->format_ == AUDIO_F32SYS) {
    std::memcpy(stream, b->scratch_.data(), count * sizeof(float));
  } else {
    // Samples are clamped before scaling because a louder mix would not fit: 1.2 × 32767 is about
    // 39320, beyond the 16-bit range. The float branch passes such values on unchanged.
    auto* out = static_cast<Sint16*>(stream);
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<Sint16>(std::clamp(b->scratch_[i], -1.0f, 1.0f) * 32767.0f);
  }
}

// Receives the finished mix of all channels and keeps it as mono at the device rate by averaging
// each frame: left 0.5 and right 0.1 are stored as 0.3.
void SdlMixerBackend::PostMix(void* self, std::uint8_t* stream, int bytes) {
  auto* b = static_cast<SdlMixerBackend*>(self);
  std::lock_guard lock(b->mutex_);
  if (!b->capturing_) return;
  const int ch = b->outChannels_;
  if (b->format_ == AUDIO_F32SYS) {
    const auto* in = reinterpret_cast<const float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float)) / ch;
    for (int f = 0; f < frames; ++f) {
      float sum = 0.0f;
      for (int c = 0; c < ch; ++c) sum += in[f * ch + c];
      b->capture_.push_back(sum / static_cast<float>(ch));
    }
  } else {
    const auto* in = reinterpret_cast<const Sint16*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(Sint16)) / ch;
    for (int f = 0; f < frames; ++f) {
      float sum = 0.0f;
      for (int c = 0; c < ch; ++c) sum += static_cast<float>(in[f * ch + c]) / 32767.0f;
      b->capture_.push_back(sum / static_cast<float>(ch));
    }
  }
}

void SdlMixerBackend::StartCapture() {
  {
    std::lock_guard lock(mutex_);
    capture_.clear();
    capturing_ = true;
  }
  // Set after mutex_ is released. SDL_mixer takes the audio lock here, and the audio thread holds
  // that lock while PostMix waits for mutex_, so holding both in the opposite order could
  // deadlock.
  Mix_SetPostMix(&SdlMixerBackend::PostMix, this);
}

std::vector<float> SdlMixerBackend::StopCapture() {
  // Unhooked before mutex_ is taken, for the same lock order as in StartCapture.
  Mix_SetPostMix(nullptr, nullptr);
  std::lock_guard lock(mutex_);
  capturing_ = false;
  return std::move(capture_);
}

// Call with mutex_ held and with an element of channels_, not a copy, as the last test compares
// addresses. A paused sound counts as in use, so it is not overwritten while it waits.
bool SdlMixerBackend::InUse(const Channel& c) const {
  if (c.voice.IsAudible() || c.voice.IsPaused()) return true;
  // A one-shot's channel is free again once its sound is over, even though owner still names the
  // source.
  if (c.oneShot || c.owner == 0) return false;
  // A source keeps the channel it was given while it exists.
  auto it = voices_.find(c.owner);
  return it != voices_.end() && it->second.channel >= 0 &&
         &channels_[static_cast<size_t>(it->second.channel)] == &c;
}

// Returns the lowest free index, or else the one-shot with the smallest start number: of two
// started as 7 and 9, the 7 is cut off. The result is -1 only when every channel is in use and
// none holds a one-shot. Call with mutex_ held.
int SdlMixerBackend::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!InUse(channels_[i])) return static_cast<int>(i);
  // All taken: the oldest one-shot makes room.
  int oldest = -1;
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.oneShot && (oldest < 0 || c.started < channels_[static_cast<size_t>(oldest)].started))
      oldest = static_cast<int>(i);
  }
  return oldest;
}

VoiceId SdlMixerBackend::CreateVoice(const std::string& owner) {
  std::lock_guard lock(mutex_);
  const VoiceId id = nextId_++;
  voices_[id].owner = owner;
  return id;
}

void SdlMixerBackend::DestroyVoice(VoiceId voice) {
  std::lock_guard lock(mutex_);
  for (Channel& c : channels_) {
    if (c.owner != voice) continue;
    c.voice.Stop();
    c.owner = 0;
    c.oneShot = false;
  }
  voices_.erase(voice);
}

void SdlMixerBackend::Play(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) {
  // A clip still to be made is made here, not under the lock the mixer thread waits on.
  if (clip) clip->Prepare();
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  VoiceInfo& info = it->second;
  info.params = params;
  if (info.channel < 0) {
    const int ch = FreeChannel();
    // The channel stays unset on failure, so the next Play tries again.
    if (ch < 0) {
      Log::Warning("Audio: no free mixer channel for {}", info.owner);
      return;
    }
    info.channel = ch;
  }
  Channel& c = channels_[static_cast<size_t>(info.channel)];
  c.owner = voice;
  c.oneShot = false;
  c.started = ++startCounter_;
  c.voice.Start(clip, params);
}

void SdlMixerBackend::PlayOneShot(VoiceId voice, const AudioClipPtr& clip, const VoiceParams& params) {
  if (clip) clip->Prepare();
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !clip) return;
  const int ch = FreeChannel();
  if (ch < 0) {
    Log::Warning("Audio: no free mixer channel for a one-shot of {}", it->second.owner);
    return;
  }
  Channel& c = channels_[static_cast<size_t>(ch)];
  c.owner = voice;
  c.oneShot = true;
  c.started = ++startCounter_;
  // Recovers the one-shot's own scale for SetParams: with the voice at 0.5 and params.volume 0.25
  // it is 0.5, and a later voice volume of 0.8 then gives 0.4. At a voice volume of 0 there is
  // nothing to divide by, so the scale is taken as 1.
  const float base = it->second.params.volume;
  c.oneShotScale = base > 0.0f ? params.volume / base : 1.0f;
  VoiceParams p = params;
  p.loop = false;
  c.voice.Start(clip, p);
}

// Matching by owner reaches the voice's own sound and its one-shots alike. The voice keeps its
// channel, so a later Play starts there again.
void SdlMixerBackend::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  for (Channel& c : channels_)
    if (c.owner == voice) c.voice.Stop();
}

void SdlMixerBackend::Pause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  for (Channel& c : channels_)
    if (c.owner == voice) c.voice.SetPaused(true);
}

void SdlMixerBackend::UnPause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  for (Channel& c : channels_)
    if (c.owner == voice) c.voice.SetPaused(false);
}

void SdlMixerBackend::SetParams(VoiceId voice, const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.params = params;
  for (Channel& c : channels_) {
    if (c.owner != voice) continue;
    if (!c.oneShot) {
      c.voice.SetParams(params);
    } else {
      VoiceParams p = params;
      p.volume = params.volume * c.oneShotScale;
      p.loop = false;
      c.voice.SetParams(p);
    }
  }
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  for (const Channel& c : channels_)
    if (c.owner == voice && c.voice.IsPlaying()) return true;
  return false;
}

void SdlMixerBackend::SetListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Only the sounds end. Voices and their channels stay assigned, so sources can play again with the
// ids they hold.
void SdlMixerBackend::StopAll() {
  std::lock_guard lock(mutex_);
  for (Channel& c : channels_) c.voice.Stop();
}
