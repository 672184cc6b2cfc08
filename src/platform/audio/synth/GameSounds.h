#pragma once
// One function per synthesised game sound; AudioClips names them and caches the results.
#include "platform/audio/AudioClip.h"

namespace synth {

AudioClipPtr MakeHorn();
AudioClipPtr MakeEngineIdle();
AudioClipPtr MakeEngineSlow();
AudioClipPtr MakeEngineFast();
AudioClipPtr MakeBrake();
AudioClipPtr MakeClick();
AudioClipPtr MakeClick2();
AudioClipPtr MakeCrowd();
AudioClipPtr MakeLevelComplete();
AudioClipPtr MakeLevelFailed();
AudioClipPtr MakeMenuMusic();
AudioClipPtr MakeDriveMusic();

}  // namespace synth
