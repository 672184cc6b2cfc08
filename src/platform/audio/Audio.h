#pragma once
// Which audio backend serves the game, chosen by the app at start-up:
//
//   if (!headless) Audio::UseSdlMixer();   // desktop: sound through SDL2_mixer
//   else           Audio::UseRecorder();   // headless runs and tests: every call recorded
//
// Until one is chosen the recorder serves, so tests need not choose. Replacing the backend drops
// whatever was playing; sources pick up the new backend on their next call. Call
// Audio::Shutdown() before the program ends to close the device.
#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/SdlMixerBackend.h"

namespace Audio {

// Opens the audio device through SDL2_mixer. When there is no device the game runs silent on
// the recorder and this returns false (the reason is in the log).
bool UseSdlMixer(const SdlMixerOptions& options = {});
// Makes a fresh recorder the backend and returns it.
AudioRecorder& UseRecorder();

AudioBackend& Backend();
// The recorder when it is the backend, otherwise nullptr.
AudioRecorder* Recorder();
// The mixer when it is the backend, otherwise nullptr.
SdlMixerBackend* Mixer();
// Changes whenever the backend is replaced, so sources know their voices are gone.
std::uint64_t Generation();

// The listener volume (0..1) as last set, applied to every backend.
float ListenerVolume();
void SetListenerVolume(float volume);

// Closes the device; a silent recorder serves afterwards.
void Shutdown();

}  // namespace Audio
