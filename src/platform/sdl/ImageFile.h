#pragma once
// PNG files in and out (screenshots, golden images), and the comparison the image tests use.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace ImageFile {

// Writes RGBA pixels as PNG; false with a reason in `error`.
bool SavePng(const Texture2D& image, const std::string& path, std::string& error);
// Reads a PNG as RGBA; nullptr with a reason in `error`.
// Pictures come from downloads too: a file is checked chunk by chunk before it is decoded, so a
// chunk that claims more bytes than the file holds (the decoder would allocate them first) or a
// picture wider or taller than this is refused with a message.
inline constexpr std::uint32_t kMaxPngSide = 8192;
std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string& error);
// The check alone, on the file's bytes: "" when they may be decoded, else why not. Empty data
// chunks are dropped from `bytes` on the way (they carry nothing).
std::string CheckPng(std::string& bytes);

struct Difference {
  bool sameSize = false;
  int maxChannelDelta = 0;         // the largest difference of one channel, 0..255
  double fractionOverThreshold = 0.0;  // share of pixels where some channel differs by more than the threshold
  double meanDelta = 0.0;          // average channel difference over all pixels
};
// Pixel by pixel: GPUs and driver versions round slightly differently, so tests allow a small
// per-channel `threshold` and a small share of pixels beyond it.
Difference Compare(const Texture2D& a, const Texture2D& b, int threshold);
// An image showing where two images differ (red where beyond the threshold), for failed tests.
std::shared_ptr<Texture2D> DifferenceImage(const Texture2D& a, const Texture2D& b, int threshold);

}  // namespace ImageFile
