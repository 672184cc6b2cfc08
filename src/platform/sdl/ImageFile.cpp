#include "platform/sdl/ImageFile.h"

#include <algorithm>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace ImageFile {

bool SavePng(const Texture2D& image, const std::string& path, std::string& error) {
  const int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels().data(), image.width() * 4);
  if (!ok) error = "could not write " + path;
  return ok != 0;
}

std::shared_ptr<Texture2D> LoadPng(const std::string& path, std::string& error) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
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
    if (worst > threshold) ++over;
  }
  const double pixels = double(pa.size() / 4);
  d.fractionOverThreshold = pixels > 0 ? double(over) / pixels : 0.0;
  d.meanDelta = pixels > 0 ? total / (pixels * 4.0) : 0.0;
  return d;
}

std::shared_ptr<Texture2D> DifferenceImage(const Texture2D& a, const Texture2D& b, int threshold) {
  auto out = std::make_shared<Texture2D>(a.width(), a.height(), glm::vec4(0, 0, 0, 1));
  if (a.width() != b.width() || a.height() != b.height()) return out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const glm::vec4 pa = a.GetPixel(x, y), pb = b.GetPixel(x, y);
      const glm::vec4 delta = glm::abs(pa - pb) * 255.0f;
      const float worst = std::max({delta.r, delta.g, delta.b, delta.a});
      const glm::vec3 grey = glm::vec3(pa) * 0.3f;
      out->SetPixel(x, y, worst > float(threshold) ? glm::vec4(1, 0, 0, 1) : glm::vec4(grey, 1.0f));
    }
  return out;
}

}  // namespace ImageFile
