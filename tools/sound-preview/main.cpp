// Writes every sound the game registers as a WAV file, with a line of facts about each, so the
// sounds can be listened to and looked at outside the game.
//
//   sound-preview [output folder]      (default: the current folder)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/WavFile.h"

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  int failures = 0;
  for (std::string_view name : AudioClips::Names()) {
    const AudioClipPtr clip = AudioClips::Get(name);
    float peak = 0.0f;
    double energy = 0.0;
    for (float s : clip->data()) {
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * s;
    }
    const double rms = clip->samples() > 0 ? std::sqrt(energy / clip->samples()) : 0.0;
    const std::filesystem::path file = folder / (std::string(name) + ".wav");
    const bool ok = WavFile::Write(*clip, file.string());
    failures += ok ? 0 : 1;
    std::printf("%-15s %6.2f s  %s  peak %.2f  rms %.3f  -> %s\n", clip->name().c_str(), clip->length(),
                clip->loopable() ? "loop" : "once", peak, rms, ok ? file.string().c_str() : "FAILED");
  }
  return failures == 0 ? 0 : 1;
}
