/*
 * Writes a mono clip as a 44-byte header followed by its samples, splitting each number into bytes
 * by hand so that the host's byte order does not matter. Single writes are not checked: a failure
 * stays set on the stream and is picked up by the one test after the flush.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/core/Log.h"

namespace WavFile {
namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool Write(const AudioClip& clip, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    Log::Error("WavFile: cannot write {}", path);
    return false;
  }
  const auto samples = clip.data();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.frequency());
  // Little-endian RIFF header for one channel of 16-bit samples.
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 samples make 200 data bytes and a size of
  // 236.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping in the 16-bit cast; -1 becomes -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  out.flush();
  if (!out) {
    Log::Error("WavFile: writing {} failed", path);
    return false;
  }
  return true;
}

}  // namespace WavFile
