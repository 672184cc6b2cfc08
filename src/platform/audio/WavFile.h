#pragma once
// Writes a clip as a 16-bit PCM WAV file, to listen to or inspect the synthesised sounds.
#include <string>

#include "platform/audio/AudioClip.h"

namespace WavFile {

// False (with a log line) when the file cannot be written.
bool Write(const AudioClip& clip, const std::string& path);

}  // namespace WavFile
