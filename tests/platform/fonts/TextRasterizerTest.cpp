/*
 * Checks the text rasterizer on real fonts: UTF-8 strings go in with a TextStyle, and the tests
 * read the returned bitmaps by counting pixels or by comparing one rendering with another. The
 * tests share a single rasterizer, so the fixture empties its cache before each one. Arabic passes
 * through ArabicShaping first, because the rasterizer has to draw its characters in the order
 * given. Font choice, fallback, alignment, wrapping and caching are each tested through the same
 * Render call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/fonts/FontLibrary.h"
#include "platform/fonts/TextRasterizer.h"
#include "platform/text/ArabicShaping.h"
#include "platform/text/Utf8.h"

namespace {

// A sentence per language index, with the letters that set each language apart.
constexpr std::array<const char*, FontLibrary::kLanguageCount> kSamples = {
    "The train leaves platform 3 at 10:45. Drive safely!",
    "Prochain arrêt : gare de Noël. « Œuvre » à l'été, garçon !",
    "¿Listo para conducir? ¡Frena en la estación! Año, niño, pingüino",
    "Próxima estação: São João. Atenção, pão, ações, você, à noite",
    "Il treno è in arrivo. Più veloce, città, perché, caffè",
    "De trein vertrekt van spoor 3. Rijd voorzichtig, één, coöperatie",
    "Поезд отправляется с третьего пути. Съешь же ещё этих мягких булок",
    "Der Zug fährt von Gleis 3 ab. Größe, Übung, Straße, schön, Ärger",
    "기차가 3번 승강장에서 출발합니다. 안전 운전하세요!",
    "電車は3番線から発車します。安全運転でお願いします！カタカナ、ひらがな",
    "列车将从3号站台出发。请安全驾驶！欢迎乘坐火车",
    "القطار يغادر من الرصيف 3. قُد بأمان!",
};

// The game shapes Arabic before it is drawn; the rasterizer gets the shaped form.
std::string AsShown(int language) {
  return language == 11 ? ArabicShaping::Shape(kSamples[11]) : std::string(kSamples[static_cast<size_t>(language)]);
}

// Counts the pixels with alpha above 127 in columns [x0, x1) and rows [y0, y1). A negative x1 or
// y1 stands for the full width or height, so Ink(b) covers the entire bitmap. Faint edge pixels
// are left out.
int Ink(const TextBitmap& b, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1) {
  if (x1 < 0) x1 = b.width;
  if (y1 < 0) y1 = b.height;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += b.AlphaAt(x, y) > 127;
  return n;
}

// Leftmost and rightmost inked columns in rows [y0, y1).
std::pair<int, int> InkColumns(const TextBitmap& b, int y0, int y1) {
  // The start values are inverted so that the first inked pixel replaces both. Rows without ink
  // return {width, -1}, which a caller can tell by lo being greater than hi.
  int lo = b.width, hi = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < b.width; ++x)
      if (b.AlphaAt(x, y) > 127) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TextStyle Style(int language, int size = 24) {
  TextStyle s;
  s.language = language;
  s.fontSize = size;
  return s;
}

class TextRasterizerTest : public ::testing::Test {
 protected:
  TextRasterizer& r = TextRasterizer::Shared();
  void SetUp() override { r.ClearCache(); }
};

TEST_F(TextRasterizerTest, EveryLanguageDrawsItsSampleWithItsOwnFont) {
  ASSERT_TRUE(r.Shaping()) << "SDL_ttf without HarfBuzz cannot be told script or direction";
  for (int lang = 0; lang < FontLibrary::kLanguageCount; ++lang) {
    SCOPED_TRACE(testing::Message() << "language " << lang);
    const std::string text = AsShown(lang);
    // Without its third argument, MissingGlyphs looks at the language's own font alone; the
    // fallback test below passes true to count the fallback fonts as well.
    EXPECT_EQ(Utf8::Encode(r.MissingGlyphs(text, lang)), "") << "drawn as boxes";
    const auto bitmap = r.Render(text, Style(lang));
    ASSERT_FALSE(bitmap->empty());
    EXPECT_EQ(bitmap->lineWidths.size(), 1u);
    EXPECT_GT(Ink(*bitmap), 300) << "the glyphs have ink";
    for (size_t p = 0; p < bitmap->rgba.size(); p += 4) {
      // The bitwise AND of the three colour bytes is 255 only if each of them is 255. Transparent
      // pixels have to be white too; alpha, at p + 3, is not looked at.
      ASSERT_EQ(bitmap->rgba[p] & bitmap->rgba[p + 1] & bitmap->rgba[p + 2], 255) << "white, for the drawer to tint";
    }
  }
}

TEST_F(TextRasterizerTest, EachLanguageGetsTheFaceMadeForIt) {
  struct Case {
    int language;
    const char* family;
    const char* script;
  };
  // The indices follow kSamples: 0 English, 6 Russian, 8 Korean, 9 Japanese, 10 Chinese. Japanese
  // and Chinese have the same script tag, so the family is what tells them apart.
  for (const Case& c : {Case{0, "DejaVu Sans", "Latn"}, Case{6, "DejaVu Sans", "Cyrl"}, Case{8, "Noto Sans CJK KR", "Hang"},
                        Case{9, "Noto Sans CJK JP", "Hani"}, Case{10, "Noto Sans CJK SC", "Hani"}}) {
    const LanguageFont& f = FontLibrary::ForLanguage(c.language);
    EXPECT_TRUE(f.regular.found) << c.family;
    EXPECT_EQ(f.regular.family, c.family);
    EXPECT_EQ(f.script, c.script);
  }
  const LanguageFont& arabic = FontLibrary::ForLanguage(11);
  EXPECT_TRUE(arabic.regular.family == "Noto Sans Arabic" || arabic.regular.family == "Noto Naskh Arabic");
  EXPECT_EQ(arabic.script, "Arab");
  EXPECT_EQ(FontLibrary::ForLanguage(99).regular.family, "DejaVu Sans") << "unknown languages read as English";

  // Korean, Japanese and Chinese share a collection but not a face...
  const LanguageFont &kr = FontLibrary::ForLanguage(8), &jp = FontLibrary::ForLanguage(9), &sc = FontLibrary::ForLanguage(10);
  EXPECT_EQ(kr.regular.file, jp.regular.file);
  EXPECT_NE(kr.regular.index, jp.regular.index);
  EXPECT_NE(jp.regular.index, sc.regular.index);
  // ...and the face shows: "直" is written differently in Japan and in mainland China.
  const auto inJapanese = r.Render("直", Style(9, 64));
  const auto inChinese = r.Render("直", Style(10, 64));
  // Were both languages drawn from one face, the two pixel buffers would be equal.
  EXPECT_NE(inJapanese->rgba, inChinese->rgba);
}

TEST_F(TextRasterizerTest, ShapedArabicIsDrawnLeftToRightAsGiven) {
  // Two presentation forms (isolated alef, isolated meem) must come out in the order given; the
  // shaper must not turn the already reversed text around again.
  const std::string alef = "\uFE8D", meem = "\uFEE1";
  const auto a = r.Render(alef, Style(11, 48));
  const auto m = r.Render(meem, Style(11, 48));
  const auto am = r.Render(alef + meem, Style(11, 48));
  ASSERT_EQ(am->height, a->height);
  // Sums the alpha differences between one letter's bitmap and the left end of the pair, over the
  // columns both have. A low sum means that this letter stands on the left. Rows are taken from
  // the part, which is why the heights are compared first.
  auto difference = [&](const TextBitmap& part) {
    long d = 0;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < std::min(part.width, am->width); ++x) d += std::abs(am->AlphaAt(x, y) - part.AlphaAt(x, y));
    return d;
  };
  // The alef must match the left end more than four times better than the meem: a sum of 1000 for
  // the alef passes only if the meem's is above 4000.
  EXPECT_LT(difference(*a) * 4, difference(*m)) << "the alef is on the left";

  // Shaped words keep their joined forms: the same letters shaped one by one (isolated forms,
  // in the same visual order) take more room.
  const std::u32string word = U"بأمان";
  const std::string joined = ArabicShaping::Shape(Utf8::Encode(word));
  std::string isolated;
  // Going through the word backwards puts its letters in left-to-right visual order. Each letter
  // is shaped as a string of its own, so it has no neighbour to join.
  for (auto c = word.rbegin(); c != word.rend(); ++c) isolated += ArabicShaping::Shape(Utf8::Encode(std::u32string(1, *c)));
  ASSERT_NE(joined, isolated);
  EXPECT_LT(r.Render(joined, Style(11, 48))->width, r.Render(isolated, Style(11, 48))->width);
}

TEST_F(TextRasterizerTest, MissingLettersComeFromFallbackFonts) {
  // Latin inside Arabic text: Noto Sans Arabic has no Latin letters, DejaVu Sans draws them.
  const std::string text = ArabicShaping::Shape("مرحبا XP");
  EXPECT_EQ(r.MissingGlyphs(text, 11), U"XP");
  EXPECT_EQ(r.MissingGlyphs(text, 11, true), U"");
  const auto withLatin = r.Render(text, Style(11));
  const auto without = r.Render(ArabicShaping::Shape("مرحبا"), Style(11));
  EXPECT_GT(Ink(*withLatin), Ink(*without) + 40);
  // A private-use character no font has is reported.
  EXPECT_EQ(r.MissingGlyphs("a\uE000", 0, true), U"\uE000");
}

TEST_F(TextRasterizerTest, AlignsLinesWithinTheBitmap) {
  struct Case {
    TextAlign align;
    int expectLeft;  // where the short line starts: -1 flush left, 0 centred, 1 flush right
  };
  for (const Case& c : {Case{TextAlign::Left, -1}, Case{TextAlign::Center, 0}, Case{TextAlign::Right, 1}}) {
    TextStyle s = Style(0, 32);
    s.align = c.align;
    const auto b = r.Render("WWWWWWWW\nii", s);
    ASSERT_EQ(b->lineWidths.size(), 2u);
    EXPECT_EQ(b->width, b->lineWidths[0]);
    // Starting at lineHeight skips the first line, so the columns found belong to the short second
    // line.
    const auto [lo, hi] = InkColumns(*b, b->lineHeight, b->height);
    // hi is an inclusive column, hence the extra - 1: in a bitmap 100 wide, ink up to column 99
    // leaves 100 - 1 - 99 = 0 on the right.
    const int slackLeft = lo, slackRight = b->width - 1 - hi;
    SCOPED_TRACE(testing::Message() << "slack " << slackLeft << " / " << slackRight);
    if (c.expectLeft < 0) {
      EXPECT_LT(slackLeft, 5);
      EXPECT_GT(slackRight, b->width / 2);
    } else if (c.expectLeft > 0) {
      EXPECT_LT(slackRight, 5);
      EXPECT_GT(slackLeft, b->width / 2);
    } else {
      EXPECT_NEAR(slackLeft, slackRight, 3);
    }
  }
}

TEST_F(TextRasterizerTest, WrapsToTheWidthAndSpacesTheLines) {
  TextStyle s = Style(0, 24);
  const auto oneLine = r.Render(kSamples[0], s);
  s.wrapWidth = 200;
  const auto wrapped = r.Render(kSamples[0], s);
  EXPECT_GE(wrapped->lineWidths.size(), 3u);
  EXPECT_LE(wrapped->width, 200);
  for (int w : wrapped->lineWidths) EXPECT_LE(w, 200);
  EXPECT_EQ(wrapped->lineHeight, oneLine->lineHeight);
  // The first line takes the height of a single-line bitmap and each further line adds one
  // lineHeight. With three lines of 28 px, the wrapped bitmap is 56 px taller than the single
  // line.
  EXPECT_EQ(wrapped->height, oneLine->height + static_cast<int>(wrapped->lineWidths.size() - 1) * wrapped->lineHeight);

  s.lineSpacing = 2.0f;
  const auto spaced = r.Render(kSamples[0], s);
  EXPECT_NEAR(spaced->lineHeight, 2 * wrapped->lineHeight, 1);
  EXPECT_EQ(spaced->lineWidths, wrapped->lineWidths);

  // Chinese wraps between characters, Arabic fills its first line from the right end.
  s = Style(10, 24);
  s.wrapWidth = 120;
  EXPECT_GE(r.Render(kSamples[10], s)->lineWidths.size(), 3u);
  s = Style(11, 24);
  const std::string arabic = AsShown(11);
  // s was just rebuilt without a wrap width, so the inner call measures the sentence on one line.
  // Two thirds of that forces exactly one break: 300 px gives a limit of 200 px.
  s.wrapWidth = r.Render(arabic, s)->width * 2 / 3;
  const auto two = r.Render(arabic, s);
  ASSERT_EQ(two->lineWidths.size(), 2u);
  const std::u32string shown = Utf8::Decode(arabic);
  // Shaped Arabic is in visual order, so the word read first stands after the last space. If there
  // were no space, npos + 1 would wrap to 0 and take the whole text.
  const std::string firstWordRead = Utf8::Encode(std::u32string_view(shown).substr(shown.rfind(U' ') + 1));
  TextStyle single = Style(11, 24);
  const auto lastPieceAlone = r.Render(firstWordRead, single);
  EXPECT_GT(two->lineWidths[0], lastPieceAlone->width) << "the top line holds the start of the sentence";
}

TEST_F(TextRasterizerTest, CachesRenderedStrings) {
  const auto first = r.Render("Level 1", Style(0));
  const auto again = r.Render("Level 1", Style(0));
  // This compares the returned pointers, not the pixels: a cache hit hands back the same bitmap
  // object.
  EXPECT_EQ(first, again);
  EXPECT_EQ(r.Stats().hits, 1u);
  EXPECT_EQ(r.Stats().misses, 1u);
  TextStyle bold = Style(0);
  bold.bold = true;
  const auto thick = r.Render("Level 1", bold);
  EXPECT_NE(thick, first);
  EXPECT_NE(thick->id, first->id);
  EXPECT_GT(Ink(*thick), Ink(*first));
  EXPECT_EQ(r.Stats().entries, 2u);

  // Over budget, the least recently used leave first.
  r.SetCacheBudget(first->rgba.size() + thick->rgba.size());
  r.Render("Level 1", Style(0));  // now the most recent
  // The plain "Level 1" was used a moment ago, so the bold one is the oldest entry and has to make
  // room.
  r.Render("Level 2", Style(0));
  EXPECT_EQ(r.Stats().entries, 2u);
  const size_t misses = r.Stats().misses;
  r.Render("Level 1", Style(0));
  EXPECT_EQ(r.Stats().misses, misses) << "still cached";
  r.Render("Level 1", bold);
  EXPECT_EQ(r.Stats().misses, misses + 1) << "evicted";
  // The rasterizer is shared, so the small budget must not stay behind for other tests. 32u << 20
  // is 33554432 bytes.
  r.SetCacheBudget(32u << 20);
}

TEST_F(TextRasterizerTest, EmptyAndBlankTexts) {
  EXPECT_TRUE(r.Render("", Style(0))->empty());
  const auto blank = r.Render("\n\n", Style(0));
  // Two line feeds separate three empty lines, and each still gets an entry in lineWidths.
  EXPECT_EQ(blank->lineWidths.size(), 3u);
  EXPECT_EQ(Ink(*blank), 0);
  EXPECT_FALSE(r.Render("a", Style(0, 0))->empty()) << "sizes below 1 are drawn at 1";
}

}  // namespace
