#pragma once
// Clips that scenes and code name by a string ("horn", "click"): each is made by a function
// registered under its name and shared. Get hands out the clip at once and its sound is made the
// first time its samples or length are needed (AudioClip.h), so reading a scene makes no sound;
// StartMaking makes them all on worker threads meanwhile, for a game that will play them. A game registers its sounds
// from static registration objects in its files:
//
//   static const ClipRegistration kHorn("horn", &MakeHorn);
//
// AudioSource's clip field looks names up here.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace AudioClips {

// Makers may run on worker threads side by side (GenerateAll), so they share no state.
using Maker = std::function<AudioClipPtr()>;

// One name, one sound: registering a name twice is a mistake, logged, and the later maker wins.
void Register(std::string name, Maker make);
// The named clip, shared; its sound is made when first needed (or already made by GenerateAll or
// StartMaking). nullptr (with a log line) for a name that is not one of Names().
AudioClipPtr Get(std::string_view name);
// Every registered clip name, in alphabetical order.
std::span<const std::string_view> Names();
// Makes every clip now, so that the first play of a sound does not stall a frame.
void GenerateAll();
// Starts making every clip not made yet on worker threads and returns at once; a clip asked for
// before its worker is done is waited for. The program waits for the workers as it ends.
void StartMaking();
// Makes a fresh copy of a clip, bypassing the shared one (nullptr for an unknown name).
AudioClipPtr Synthesize(std::string_view name);

}  // namespace AudioClips

// Registers a clip while the program starts.
struct ClipRegistration {
  ClipRegistration(std::string name, AudioClips::Maker make) { AudioClips::Register(std::move(name), std::move(make)); }
};
