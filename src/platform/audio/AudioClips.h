#pragma once
// The game's own sounds, synthesised in code when first asked for (no recorded audio ships with
// the game). Each clip is made the same way on every run, so tests and replays hear the same thing.
//
//   "horn"            two-tone air horn with attack and release (2.2 s)
//   "engine_idle"     diesel idle, a seamless loop authored for playback at pitch 0.2
//   "engine_slow"     engine under load with rail joints passing slowly, seamless loop
//   "engine_fast"     engine at speed with rolling roar and quick rail joints, seamless loop
//   "brake"           brake squeal with hiss, seamless loop (played while the brake is held)
//   "click", "click2" button clicks (the second one softer, for level selection)
//   "crowd"           passengers murmuring on the platform, seamless loop
//   "level_complete"  rising major arpeggio and chord
//   "level_failed"    falling "wah-wah" phrase
//   "music_menu"      calm four-chord loop for the menus
//   "music_drive"     livelier eight-bar loop with drums, bass and a tune for driving
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace AudioClips {

// The horn's two fundamentals (a minor third apart, as on many locomotives).
inline constexpr double kHornLowHz = 311.13;
inline constexpr double kHornHighHz = 369.99;
// Sample rate of every synthesised clip.
inline constexpr int kSampleRate = 44100;

// The named clip, made on first use and shared afterwards; nullptr (with a log line) for a name
// that is not one of Names().
AudioClipPtr Get(std::string_view name);
// Every clip name, in a fixed order.
std::span<const std::string_view> Names();
// Makes every clip now, so that the first play of a sound does not stall a frame.
void GenerateAll();
// Makes a fresh copy of a clip, bypassing the shared one (nullptr for an unknown name).
AudioClipPtr Synthesize(std::string_view name);

}  // namespace AudioClips
