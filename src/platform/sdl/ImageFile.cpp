/*
 * Reads and writes PNG files and measures how far two pictures differ. Loading pulls the file into
 * memory, passes the bytes through a chunk check that may rewrite them, and only then hands them
 * to stb_image, so the decoder sees just what the check kept. Failures come back as text: a null
 * texture or false goes with a filled error string, while the check returns its message directly
 * and an empty string means success. The two comparison functions share a rule: a pixel counts as
 * different when its worst channel exceeds the threshold.
 */
#include "platform/sdl/ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace ImageFile {

bool SavePng(const Texture2D& image, const std::string& path, std::string& error) {
  // The last argument is the row stride in bytes, four per pixel with no padding.
  const int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels().data(), image.width() * 4);
  if (!ok) error = "could not write " + path;
  return ok != 0;
}

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened before shifting, since a promoted signed int could not hold a top byte of
  // 128 or more. Bytes 0, 0, 1, 2 give 258.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

}  // namespace

// Walks the chunks and rebuilds the file in a copy; the caller's bytes are replaced only on
// success. Checksums are not verified.
std::string CheckPng(std::string& bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < kSignature.size() || std::string_view(bytes).substr(0, 8) != kSignature) return "not a PNG file";
  std::string kept(bytes, 0, kSignature.size());
  std::size_t at = kSignature.size();
  bool header = false;
  while (at < bytes.size()) {
    // Length, type, data, checksum: 12 bytes around the data.
    if (bytes.size() - at < 12) return "a chunk is cut short";
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::uint32_t length = BigEndian32(p);
    // Subtracting from the size cannot wrap after the test above, whereas adding a huge length to
    // the offset could.
    if (length > bytes.size() - at - 12) return "a chunk claims more bytes than the file has";
    const std::string_view type(bytes.data() + at + 4, 4);
    if (!header) {
      // At least 8 data bytes are needed so that width and height lie inside this chunk.
      if (type != "IHDR" || length < 8) return "the file does not start with its header";
      const std::uint32_t w = BigEndian32(p + 8), h = BigEndian32(p + 12);
      if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) return "the picture is too large";
      header = true;
    }
    // An empty data chunk carries nothing; the decoder would copy from a null pointer for it.
    if (!(type == "IDAT" && length == 0)) kept.append(bytes, at, 12 + std::size_t(length));
    // A 13-byte header chunk moves the offset from 8 to 33.
    at += 12 + std::size_t(length);
    // Anything after the end chunk is dropped from the kept copy.
    if (type == "IEND") break;
  }
  if (!header) return "the file has no header";
  bytes = std::move(kept);
  return {};
}

std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Catches a file that could not be opened.
  if (!in.good() && !in.eof()) {
    error = "could not read " + path;
    return nullptr;
  }
  if (std::string problem = CheckPng(bytes); !problem.empty()) {
    error = "could not read " + path + ": " + problem;
    return nullptr;
  }
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file stores, which the copy below relies on.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    error = "could not read " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(w, h);
  std::copy(data, data + std::size_t(w) * std::size_t(h) * 4, t->pixels().begin());
  stbi_image_free(data);
  t->name = path;
  t->MarkChanged();
  return t;
}

Difference Compare(const Texture2D& a, const Texture2D& b, int threshold) {
  Difference d;
  d.sameSize = a.width() == b.width() && a.height() == b.height();
  if (!d.sameSize) {
    d.fractionOverThreshold = 1.0;
    d.maxChannelDelta = 255;
    return d;
  }
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  std::size_t over = 0;
  double total = 0.0;
  for (std::size_t i = 0; i < pa.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) {
      const int delta = std::abs(int(pa[i + std::size_t(c)]) - int(pb[i + std::size_t(c)]));
      worst = std::max(worst, delta);
      total += delta;
    }
    d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
    // With threshold 5, channel deltas 3, 0, 10, 0 count the pixel once and add 13 to the total.
    if (worst > threshold) ++over;
  }
  const double pixels = double(pa.size() / 4);
  d.fractionOverThreshold = pixels > 0 ? double(over) / pixels : 0.0;
  d.meanDelta = pixels > 0 ? total / (pixels * 4.0) : 0.0;
  return d;
}

std::shared_ptr<Texture2D> DifferenceImage(const Texture2D& a, const Texture2D& b, int threshold) {
  auto out = std::make_shared<Texture2D>(a.width(), a.height(), glm::vec4(0, 0, 0, 1));
  // Pictures of different sizes give plain opaque black, sized like the first.
  if (a.width() != b.width() || a.height() != b.height()) return out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const glm::vec4 pa = a.GetPixel(x, y), pb = b.GetPixel(x, y);
      const glm::vec4 delta = glm::abs(pa - pb) * 255.0f;
      const float worst = std::max({delta.r, delta.g, delta.b, delta.a});
      // Matching pixels keep the first picture's colours at 30% brightness, so the red ones stand
      // out.
      const glm::vec3 grey = glm::vec3(pa) * 0.3f;
      out->SetPixel(x, y, worst > float(threshold) ? glm::vec4(1, 0, 0, 1) : glm::vec4(grey, 1.0f));
    }
  return out;
}

}  // namespace ImageFile
