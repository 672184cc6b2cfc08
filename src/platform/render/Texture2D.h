#pragma once
// An RGBA image in memory that materials, sprites and the interface draw with.
//
// Pixels are 8-bit RGBA, straight (not premultiplied) alpha, rows stored top row first like an
// image file; texture coordinate (0, 0) is the bottom-left corner of the picture. Whoever edits
// the pixels after the texture was drawn calls MarkChanged() so the GPU copy is redone.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

class Texture2D {
 public:
  enum class Filter { Point, Bilinear, Trilinear };
  enum class Wrap { Repeat, Clamp };

  Texture2D(int width, int height, const glm::vec4& fill = glm::vec4(0.0f));

  std::string name;
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  // Row-major RGBA, top row first: 4 * width * height bytes.
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // (x, y) with y = 0 the top row; out-of-range reads give transparent black.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& c);
  // Source-over blending of `c` onto the pixel, weighted by `coverage` (0..1).
  void BlendPixel(int x, int y, const glm::vec4& c, float coverage = 1.0f);
  void Fill(const glm::vec4& c);

  void MarkChanged() { version_ = NextVersion(); }
  // Unique across all textures and edits (see Mesh::version).
  std::uint64_t version() const { return version_; }

  // A 1x1 white texture: materials without a texture sample this.
  static std::shared_ptr<Texture2D> White();

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  static std::uint64_t NextVersion();
  std::uint64_t version_ = NextVersion();
};

// A rectangle of a texture drawn as a picture: world-space sprites and interface images.
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  glm::vec4 rect{0.0f};         // x, y, width, height in pixels, y from the bottom of the texture
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 inside rect; the point placed on the object's position
  float pixelsPerUnit = 100.0f;
  // Nine-slice borders in pixels (left, bottom, right, top): the corners keep their size when
  // an interface image is stretched. Zero means a plain stretch.
  glm::vec4 border{0.0f};

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100.0f,
                                        const glm::vec4& border = glm::vec4(0.0f));
  // Size in world units (rect size / pixelsPerUnit).
  glm::vec2 size() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
};
