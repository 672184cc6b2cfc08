// The engine's own pictures, which any game gets: a plain white one and the soft round sprites
// that the particle presets use.
#include <glm/vec4.hpp>

#include "platform/render/ImageDraw.h"
#include "platform/render/ImageLibrary.h"

namespace {

using glm::vec4;
using namespace ImageDraw;

const ImageRegistration kWhite("white", [] { return Sprite::Create(Texture2D::White()); });

const ImageRegistration kSoft("particle_soft", [] {
  auto t = std::make_shared<Texture2D>(64, 64);
  FillSoftDisc(*t, {32, 32}, 31, vec4(1));
  return Sprite::Create(t);
});

const ImageRegistration kSpark("particle_spark", [] {
  auto t = std::make_shared<Texture2D>(32, 32);
  FillSoftDisc(*t, {16, 16}, 15, vec4(1, 1, 1, 0.6f));
  FillCircle(*t, {16, 16}, 5, Solid(vec4(1)));
  return Sprite::Create(t);
});

const ImageRegistration kSnow("particle_snow", [] {
  auto t = std::make_shared<Texture2D>(32, 32);
  FillCircle(*t, {16, 16}, 10, Solid(vec4(1, 1, 1, 0.95f)));
  FillSoftDisc(*t, {16, 16}, 15, vec4(1, 1, 1, 0.5f));
  return Sprite::Create(t);
});

}  // namespace
