#pragma once
// Turns a UTF-8 string into a bitmap of white glyphs with coverage in alpha; the drawer applies
// the colour (multiply) and places the bitmap.
//
//   TextStyle style;
//   style.fontSize = 32;                      // pixels per em, at the size it will be shown
//   style.language = languageSetup::CurrentlangIndex;
//   style.align = TextAlign::Center;
//   style.wrapWidth = rectWidthInPixels;      // 0: break only at '\n'
//   auto bitmap = TextRasterizer::Shared().Render(text, style);
//   // upload bitmap->rgba (width × height, top row first) once per bitmap->id, then draw it with
//   // its left edge, centre or right edge on the rect's, as `align` says; the lines are
//   // already aligned to one another inside it.
//
// The language picks the font (see FontLibrary) and the script the shaper is told. Arabic text
// comes already shaped by ArabicShaping (presentation forms, in visual order), so every language
// is drawn left to right exactly as given; only wrapping knows that Arabic lines read from the
// right. Characters the language's font lacks are drawn from fallback fonts, so mixed text (a
// Latin word in Arabic) does not show boxes.
//
// Rendered strings are cached (least recently used ones leave first), so drawing the same text
// every frame costs a look-up.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/FontLibrary.h"

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  int fontSize = 24;          // pixels per em (1 to 512)
  int language = 0;           // language index: 0 English ... 11 Arabic
  TextAlign align = TextAlign::Left;
  int wrapWidth = 0;          // pixels; lines wider than this wrap. 0: no wrapping
  float lineSpacing = 1.0f;   // multiple of the font's own line distance
  bool bold = false;
};

struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows top first: 255,255,255,coverage
  int lineHeight = 0;              // pixels from the top of one line to the top of the next
  int ascent = 0;                  // pixels from the top to the first line's baseline
  std::vector<int> lineWidths;     // each line's width in pixels, top line first
  std::uint64_t id = 0;            // unique to this bitmap: a key for the drawer's texture cache

  bool empty() const { return width == 0 || height == 0; }
  std::uint8_t AlphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The rasterizer the game's drawers share.
  static TextRasterizer& Shared();

  // The text drawn in `style` (from the cache when it was drawn before). Never null; an empty
  // text, or one no installed font can draw, gives an empty bitmap.
  std::shared_ptr<const TextBitmap> Render(std::string_view utf8, const TextStyle& style);

  // Code points the language's own font has no glyph for (spaces and line breaks aside). With
  // `withFallbacks`, only those no installed font can draw: these would show as boxes.
  std::u32string MissingGlyphs(std::string_view utf8, int language, bool withFallbacks = false);

  // Whether the shaper was told the script and direction (SDL_ttf built with HarfBuzz).
  bool Shaping();

  struct CacheStats {
    std::size_t hits = 0;
    std::size_t misses = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  CacheStats Stats() const;
  void ClearCache();
  // Bitmaps kept at most (default 32 MiB); the least recently used leave first.
  void SetCacheBudget(std::size_t bytes);

 private:
  struct Font;
  struct Run;
  struct Entry {
    std::string key;
    std::shared_ptr<const TextBitmap> bitmap;
  };

  Font* OpenFont(const FontFace& face, int size, bool embolden, const std::string& script);
  std::vector<Font*> Chain(const TextStyle& style);
  std::vector<Run> Runs(std::u32string_view text, const std::vector<Font*>& chain) const;
  int Width(std::u32string_view text, const std::vector<Font*>& chain) const;
  std::shared_ptr<const TextBitmap> Draw(std::u32string_view text, const TextStyle& style);
  void Trim();

  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
  std::list<Entry> lru_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  CacheStats stats_;
  std::size_t budget_ = 32u << 20;
  std::uint64_t nextId_ = 1;
  bool ready_ = false;
  bool shaping_ = false;
  bool shapingKnown_ = false;
};
