#pragma once
// PNG files in and out (screenshots, golden images), and the comparison the image tests use.
#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace ImageFile {

// Writes RGBA pixels as PNG; false with a reason in `error`.
bool SavePng(const Texture2D& image, const std::string& path, std::string& error);
// Reads a PNG as RGBA; nullptr with a reason in `error`.
std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string& error);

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
