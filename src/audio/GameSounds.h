#pragma once
// The game's own sounds, synthesised in code when first asked for (no recorded audio ships with
// the game) and registered by name with AudioClips. Each clip is made the same way on every run,
// so tests and replays hear the same thing.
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

namespace GameSounds {

// The horn's two fundamentals (a minor third apart, as on many locomotives).
inline constexpr double kHornLowHz = 311.13;
inline constexpr double kHornHighHz = 369.99;
// Sample rate of every synthesised clip.
inline constexpr int kSampleRate = 44100;

}  // namespace GameSounds
