#pragma once
// Draws the interface over the cameras' pictures: first the legacy screen-space textures and
// texts (by pixel rectangle and z), then every shown root canvas in sorting order, each element
// in hierarchy order. Images draw their sprite simple, nine-sliced or filled (horizontal,
// vertical, radial) with their colour; texts go through the shared text rasterizer at the size
// they appear on the screen and are kept as textures while they are in use.
//
// The font of a text follows its script: Hangul draws in the Korean face, kana in the Japanese
// one, Arabic in the Arabic font, other Han text in the face of the interface language when that
// is Chinese, Japanese or Korean (TextLanguage::current), else Chinese.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/render/TextLanguage.h"
#include "platform/render/Texture2D.h"

class GlRenderer;
class Image;
class Text;
class GUITexture;
class GUIText;
struct TextBitmap;
struct TextStyle;

// The language whose font draws `utf8` best (see TextLanguage.h for Han text).
int LanguageForText(std::string_view utf8);

class CanvasRenderer {
 public:
  // Draws the legacy elements and the canvases onto the renderer's 2-D layer.
  void Draw(GlRenderer& renderer);

  int textsDrawn() const { return textsDrawn_; }
  std::size_t cachedTextures() const { return textTextures_.size(); }

 private:
  void DrawImage(GlRenderer& r, const Image& image);
  void DrawText(GlRenderer& r, const Text& text);
  void DrawGuiTexture(GlRenderer& r, const GUITexture& t);
  void DrawGuiText(GlRenderer& r, const GUIText& t);
  // The bitmap as a texture, made once per bitmap.
  const Texture2D* TextureOf(const TextBitmap& bitmap);

  struct CachedText {
    std::shared_ptr<Texture2D> texture;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, CachedText> textTextures_;
  std::uint64_t frame_ = 0;
  int textsDrawn_ = 0;
};
