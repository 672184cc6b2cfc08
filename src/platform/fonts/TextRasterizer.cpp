/*
 * Draws UTF-8 text into white RGBA bitmaps through SDL_ttf and caches the results. Render looks
 * the text and style up; on a miss Draw builds a chain of fonts, splits and wraps the text, cuts
 * each line into runs of one font, and blends the rendered runs into one bitmap. Opened fonts stay
 * in a map until the rasterizer is destroyed, so the raw Font pointers in chains and runs remain
 * valid. The public calls take the mutex, which is not recursive, and the private helpers expect
 * it to be held already.
 */
#include "platform/fonts/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/fonts/TextLayout.h"
#include "platform/text/Utf8.h"

struct TextRasterizer::Font {
  TTF_Font* ttf = nullptr;
  int ascent = 0;
  int height = 0;
  int lineSkip = 0;
  ~Font() {
    if (ttf) TTF_CloseFont(ttf);
  }
  bool Has(char32_t c) const { return TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(c)) != 0; }
};

struct TextRasterizer::Run {
  Font* font;
  std::string utf8;
};

namespace {

// These characters neither cause a change of font in Runs nor count as missing in MissingGlyphs.
bool Invisible(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\u3000'; }

// Decides which fallback faces are given the Arabic script. Find stores the name it was asked for,
// so this tests the spelling in the fallback list.
bool IsArabicFamily(const std::string& family) { return family.find("Arabic") != std::string::npos; }

}  // namespace

// When SDL_ttf fails to start, ready_ stays false, OpenFont returns null for every face and Render
// gives empty bitmaps.
TextRasterizer::TextRasterizer() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error("Fonts: SDL_ttf does not start ({}); no text will be drawn", TTF_GetError());
}

TextRasterizer::~TextRasterizer() {
  index_.clear();
  lru_.clear();
  // The fonts must be closed while SDL_ttf is still running, hence before TTF_Quit.
  fonts_.clear();
  if (ready_) TTF_Quit();
}

TextRasterizer& TextRasterizer::Shared() {
  static TextRasterizer rasterizer;
  return rasterizer;
}

TextRasterizer::Font* TextRasterizer::OpenFont(const FontFace& face, int size, bool embolden, const std::string& script) {
  if (!ready_ || !face.found) return nullptr;
  // Size, style and script are settings of the opened font, so each combination gets a font of its
  // own. Face 1 of a.ttc at size 32, emboldened, for Latin text has the key "a.ttc#1@32b/Latn".
  const std::string key = fmt::format("{}#{}@{}{}/{}", face.file, face.index, size, embolden ? "b" : "", script);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  auto font = std::make_unique<Font>();
  font->ttf = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
  if (!font->ttf) {
    Log::Warning("Fonts: cannot open {} face {} ({})", face.file, face.index, TTF_GetError());
    // The null entry records the failure, so later requests return null from the look-up without
    // opening the file or logging again.
    fonts_[key] = nullptr;
    return nullptr;
  }
  if (embolden) TTF_SetFontStyle(font->ttf, TTF_STYLE_BOLD);
  // Text arrives in the order it is to be drawn (Arabic already reversed by its shaping), so
  // the shaper runs left to right for every script.
  bool shaped = TTF_SetFontDirection(font->ttf, TTF_DIRECTION_LTR) == 0;
  if (!script.empty()) shaped = TTF_SetFontScriptName(font->ttf, script.c_str()) == 0 && shaped;
  if (!shaped && (shaping_ || !shapingKnown_))
    Log::Warning("Fonts: the shaper takes no script or direction for {} ({})", face.family, TTF_GetError());
  // The first font opened decides whether shaping counts as available. If it fails, the warning
  // above appears that once and later fonts stay quiet; if it succeeds, any later font that fails
  // is still reported.
  if (!shapingKnown_) shaping_ = shaped;
  shapingKnown_ = true;
  font->ascent = TTF_FontAscent(font->ttf);
  font->height = TTF_FontHeight(font->ttf);
  font->lineSkip = TTF_FontLineSkip(font->ttf);
  Font* raw = font.get();
  fonts_[key] = std::move(font);
  return raw;
}

// Lists the fonts to try for a style, the language's own first. A real bold face is opened as it
// is; without one the regular face is emboldened, as fallbacks are for bold text. The chain is
// empty when no font opens.
std::vector<TextRasterizer::Font*> TextRasterizer::Chain(const TextStyle& style) {
  const int size = std::clamp(style.fontSize, 1, 512);
  const LanguageFont& lf = FontLibrary::ForLanguage(style.language);
  std::vector<Font*> chain;
  Font* primary = nullptr;
  if (style.bold && lf.bold.found) primary = OpenFont(lf.bold, size, false, lf.script);
  if (!primary) primary = OpenFont(lf.regular, size, style.bold, lf.script);
  if (primary) chain.push_back(primary);
  for (const FontFace& f : FontLibrary::Fallbacks()) {
    // The index has to be compared as well as the file, because different faces can share one
    // collection file.
    if (f.file == lf.regular.file && f.index == lf.regular.index) continue;
    if (Font* font = OpenFont(f, size, style.bold, IsArabicFamily(f.family) ? "Arab" : ""))
      chain.push_back(font);
  }
  return chain;
}

// Cuts text into stretches drawn with one font. The current font is kept while it has the
// character; otherwise the chain is searched from the front. If "a" is only in font A, "漢" only in
// B and "." in both, "a.漢." becomes "a." in A and "漢." in B.
std::vector<TextRasterizer::Run> TextRasterizer::Runs(std::u32string_view text, const std::vector<Font*>& chain) const {
  std::vector<Run> runs;
  if (chain.empty()) return runs;
  Font* current = nullptr;
  for (char32_t c : text) {
    // Spaces and marks every font has stay with the run they are in.
    Font* pick = current && (Invisible(c) || current->Has(c)) ? current : nullptr;
    for (size_t i = 0; !pick && i < chain.size(); ++i)
      if (chain[i]->Has(c)) pick = chain[i];
    if (!pick) pick = current ? current : chain.front();  // drawn as the font's missing glyph
    if (pick != current || runs.empty()) {
      runs.push_back({pick, {}});
      current = pick;
    }
    Utf8::Append(runs.back().utf8, c);
  }
  return runs;
}

// Measures with the same split into runs that Draw uses, so wrapping sees the fonts the line will
// be drawn with. A run that cannot be measured adds nothing.
int TextRasterizer::Width(std::u32string_view text, const std::vector<Font*>& chain) const {
  int total = 0;
  for (const Run& r : Runs(text, chain)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.font->ttf, r.utf8.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

std::shared_ptr<const TextBitmap> TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
  // The text comes last, after a fixed number of fields, so a '|' inside it cannot make two
  // different requests share a key.
  const std::string key = fmt::format("{}|{}|{}|{}|{}|{}|", style.fontSize, style.language, static_cast<int>(style.align),
                                      style.wrapWidth, style.lineSpacing, style.bold ? 1 : 0) +
                          std::string(utf8);
  std::lock_guard lock(mutex_);
  if (auto it = index_.find(key); it != index_.end()) {
    ++stats_.hits;
    // splice moves the node to the front without invalidating the iterator held in index_.
    lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->bitmap;
  }
  ++stats_.misses;
  std::shared_ptr<const TextBitmap> bitmap = Draw(Utf8::Decode(utf8), style);
  lru_.push_front({key, bitmap});
  index_[key] = lru_.begin();
  stats_.bytes += bitmap->rgba.size();
  Trim();
  return bitmap;
}

// Works in two passes: the first renders every run and finds the widest line, the second places
// the lines, since centre and right alignment need that width.
std::shared_ptr<const TextBitmap> TextRasterizer::Draw(std::u32string_view text, const TextStyle& style) {
  auto bitmap = std::make_shared<TextBitmap>();
  bitmap->id = nextId_++;
  const std::vector<Font*> chain = Chain(style);
  if (chain.empty()) return bitmap;
  const Font& primary = *chain.front();
  const bool rightToLeft = FontLibrary::ForLanguage(style.language).script == "Arab";

  // Lines as code point ranges of `text`, top first.
  std::vector<TextLayout::Range> lines;
  for (const TextLayout::Range& line : TextLayout::SplitLines(text)) {
    const std::u32string_view piece = text.substr(line.begin, line.end - line.begin);
    if (style.wrapWidth <= 0) {
      lines.push_back(line);
      continue;
    }
    // Wrap counts from the start of piece, so line.begin is added back to its ranges. In "ab\ncd"
    // the second line starts at 3, and its range 0 to 2 becomes 3 to 5.
    auto measure = [&](size_t b, size_t e) { return Width(piece.substr(b, e - b), chain); };
    for (const TextLayout::Range& r : TextLayout::Wrap(piece, style.wrapWidth, measure, rightToLeft))
      lines.push_back({line.begin + r.begin, line.begin + r.end});
  }
  if (text.empty()) return bitmap;

  struct DrawnLine {
    std::vector<std::pair<SDL_Surface*, int>> pieces;  // surface and its font's ascent
    int width = 0;
  };
  std::vector<DrawnLine> drawn(lines.size());
  int width = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const Run& run : Runs(text.substr(lines[i].begin, lines[i].end - lines[i].begin), chain)) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(run.font->ttf, run.utf8.c_str(), white);
      if (!s) continue;  // e.g. nothing drawable in the run
      drawn[i].pieces.emplace_back(s, run.font->ascent);
      drawn[i].width += s->w;
    }
    width = std::max(width, drawn[i].width);
  }

  // With a lineSkip of 38 and a spacing of 1.5 the step is 57. It is at least 1, even for a zero
  // or negative spacing.
  const int step = std::max(1, static_cast<int>(std::lround(primary.lineSkip * std::max(style.lineSpacing, 0.0f))));
  bitmap->lineHeight = step;
  bitmap->ascent = primary.ascent;
  // The last line takes the font's full height rather than a step: three lines with step 38 and
  // height 37 need 2 * 38 + 37 = 113 rows.
  const int height = width > 0 ? step * static_cast<int>(lines.size() - 1) + primary.height : 0;
  if (width > 0 && height > 0) {
    bitmap->width = width;
    bitmap->height = height;
    bitmap->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t p = 0; p < bitmap->rgba.size(); p += 4) bitmap->rgba[p] = bitmap->rgba[p + 1] = bitmap->rgba[p + 2] = 255;
  }
  // This loop also runs when the bitmap has no pixels, because it frees the surfaces and fills
  // lineWidths.
  for (size_t i = 0; i < drawn.size(); ++i) {
    DrawnLine& line = drawn[i];
    bitmap->lineWidths.push_back(line.width);
    int x = 0;
    if (style.align == TextAlign::Center) x = (width - line.width) / 2;
    if (style.align == TextAlign::Right) x = width - line.width;
    const int top = step * static_cast<int>(i);
    for (auto [surface, ascent] : line.pieces) {
      // Pieces from different fonts share the line's baseline.
      const int y0 = top + primary.ascent - ascent;
      SDL_LockSurface(surface);
      const SDL_PixelFormat* f = surface->format;
      for (int y = 0; y < surface->h; ++y) {
        const int ty = y0 + y;
        // A fallback font with a larger ascent than the primary can start above the bitmap:
        // ascents of 35 and 30 give y0 = -5 on the first line. Rows outside are skipped, which
        // keeps the write within rgba.
        if (ty < 0 || ty >= bitmap->height) continue;
        // Rows are pitch bytes apart, which may be more than the width times four.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int sx = 0; sx < surface->w; ++sx) {
          const int tx = x + sx;
          if (tx < 0 || tx >= bitmap->width) continue;
          const unsigned a = (row[sx] & f->Amask) >> f->Ashift;
          std::uint8_t& out = bitmap->rgba[(static_cast<size_t>(ty) * bitmap->width + tx) * 4 + 3];
          // Lines overlap when the step is smaller than the glyph height, so coverage is combined,
          // not overwritten: 128 over 128 gives 128 + 128 * 127 / 255 = 191.
          out = static_cast<std::uint8_t>(a + out * (255 - a) / 255);
        }
      }
      SDL_UnlockSurface(surface);
      x += surface->w;
      SDL_FreeSurface(surface);
    }
  }
  return bitmap;
}

bool TextRasterizer::Shaping() {
  std::lock_guard lock(mutex_);
  // Whether shaping works is known only after a font has been opened, so a default chain is built
  // for it. If none opens, the answer is false and the next call tries again.
  if (!shapingKnown_) Chain(TextStyle{});
  return shaping_;
}

std::u32string TextRasterizer::MissingGlyphs(std::string_view utf8, int language, bool withFallbacks) {
  std::lock_guard lock(mutex_);
  TextStyle style;
  style.language = language;
  std::vector<Font*> chain = Chain(style);
  if (!withFallbacks && !chain.empty() && FontLibrary::ForLanguage(language).regular.found) chain.resize(1);
  // Without the language's own font the chain holds only fallbacks, so it is emptied and every
  // visible character is reported, once each in order of first appearance.
  if (!FontLibrary::ForLanguage(language).regular.found && !withFallbacks) chain.clear();
  std::u32string missing;
  for (char32_t c : Utf8::Decode(utf8)) {
    if (Invisible(c)) continue;
    const bool drawn = std::any_of(chain.begin(), chain.end(), [c](const Font* f) { return f->Has(c); });
    if (!drawn && missing.find(c) == std::u32string::npos) missing.push_back(c);
  }
  return missing;
}

TextRasterizer::CacheStats TextRasterizer::Stats() const {
  std::lock_guard lock(mutex_);
  CacheStats s = stats_;
  // The entry count is not kept in stats_; it is read from the list here.
  s.entries = lru_.size();
  return s;
}

void TextRasterizer::ClearCache() {
  std::lock_guard lock(mutex_);
  lru_.clear();
  index_.clear();
  // The byte count must return to zero together with the list, or Trim would work from a wrong
  // total. Fonts stay open, bitmaps held by callers live on, and nextId_ continues, so ids are not
  // reused.
  stats_ = {};
}

void TextRasterizer::SetCacheBudget(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
  Trim();
}

void TextRasterizer::Trim() {
  // The newest entry always stays, even when it alone is over the budget.
  while (stats_.bytes > budget_ && lru_.size() > 1) {
    stats_.bytes -= lru_.back().bitmap->rgba.size();
    // The key lives in the list node, so the index entry goes first. With a budget of 100 and
    // sizes 60, 30 and 40, newest first, dropping the 40 leaves 90 and ends the loop.
    index_.erase(lru_.back().key);
    lru_.pop_back();
  }
}
