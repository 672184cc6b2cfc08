#include "platform/text/ArabicShaping.h"

#include <gtest/gtest.h>

#include "platform/text/Utf8.h"

namespace {

// Expected values are the Arabic Presentation Forms-B code points, written left to right as the
// renderer draws them (so the first code point of a word's logical order is at the right end).
// Forms used below, as (isolated, final, initial, medial):
//   alef FE8D FE8E - -      beh  FE8F FE90 FE91 FE92    teh  FE95 FE96 FE97 FE98
//   hah  FEA1 FEA2 FEA3 FEA4  dal FEA9 FEAA - -          thal FEAB FEAC - -
//   reh  FEAD FEAE - -      seen FEB1 FEB2 FEB3 FEB4    tah  FEC1 FEC2 FEC3 FEC4
//   ain  FEC9 FECA FECB FECC  qaf FED5 FED6 FED7 FED8   lam  FEDD FEDE FEDF FEE0
//   meem FEE1 FEE2 FEE3 FEE4  heh FEE9 FEEA FEEB FEEC   waw  FEED FEEE - -
//   yeh  FEF1 FEF2 FEF3 FEF4  teh marbuta FE93 FE94 - -
//   hamza never joins, so it keeps its base code point U+0621 (drawn like its isolated form).
//   lam-alef FEFB FEFC, with madda FEF5 FEF6, hamza above FEF7 FEF8, hamza below FEF9 FEFA.
struct Case {
  const char* what;
  const char* input;        // logical order, as stored in the translation table
  std::u32string expected;  // visual order, left to right
};

const Case kCases[] = {
    // Single letters stand alone: isolated forms.
    {"beh alone", "ب", U"\uFE8F"},
    {"alef alone", "ا", U"\uFE8D"},
    {"hamza alone", "ء", U"\u0621"},
    {"heh alone", "ه", U"\uFEE9"},

    // Dual-joining letters: beh initial, yeh medial, teh final ("house").
    {"dual joining word", "بيت", U"\uFE96\uFEF4\uFE91"},
    // Right-joining letters never join to the letter after them: all isolated ("rose").
    {"right joining word", "ورد", U"\uFEA9\uFEAD\uFEED"},
    // beh initial + alef final; alef does not join left, so the second beh is isolated ("door").
    {"join broken by alef", "باب", U"\uFE8F\uFE8E\uFE91"},
    // Hamza is non-joining: it ends the word isolated after a final alef ("sky").
    {"non-joining hamza", "سماء", U"\u0621\uFE8E\uFEE4\uFEB3"},
    // meem initial, dal final, reh isolated (dal broke the join), seen initial, teh marbuta final.
    {"teh marbuta", "مدرسة", U"\uFE94\uFEB3\uFEAD\uFEAA\uFEE3"},

    // Lam followed by an alef becomes one ligature glyph, isolated or final.
    {"lam alef", "لا", U"\uFEFB"},
    {"lam alef hamza above", "لأ", U"\uFEF7"},
    {"lam alef hamza below", "لإ", U"\uFEF9"},
    {"lam alef madda", "لآ", U"\uFEF5"},
    // seen initial, (lam medial + alef final) -> FEFC, meem isolated ("peace").
    {"lam alef final", "سلام", U"\uFEE1\uFEFC\uFEB3"},
    {"lam alef after beh", "بلا", U"\uFEFC\uFE91"},

    // Diacritics are left out and do not disturb joining: "Muhammad" with damma, fatha, shadda.
    {"harakat dropped", "مُحَمَّد", U"\uFEAA\uFEE4\uFEA4\uFEE3"},
    {"kasra and sukun dropped", "بِسْمِ", U"\uFEE2\uFEB4\uFE91"},
    // A fatha between lam and alef must not block the ligature.
    {"haraka inside lam alef", "لَا", U"\uFEFB"},

    // Joining fillers steer the forms and are then dropped.
    {"tatweel before", "ـب", U"\uFE90"},
    {"tatweel after", "بـ", U"\uFE91"},
    {"zwj after", "ب\u200D", U"\uFE91"},
    {"zwj before", "\u200Dب", U"\uFE90"},
    {"zwnj splits", "ب\u200Cب", U"\uFE8F\uFE8F"},
    {"zwnj prevents lam alef", "ل\u200Cا", U"\uFE8D\uFEDD"},
    {"bidi marks dropped", "\u200Fبيت\u200E", U"\uFE96\uFEF4\uFE91"},

    // Digits become Arabic-Indic and a number keeps its own left-to-right order.
    {"number after word", "رقم 123", U"\u0661\u0662\u0663 \uFEE2\uFED7\uFEAD"},
    {"number between words", "عدد 12 قطار",
     U"\uFEAD\uFE8E\uFEC4\uFED7 \u0661\u0662 \uFEA9\uFEAA\uFECB"},
    // The comma between digits stays inside the number.
    {"grouped number", "السعر 1,500", U"\u0661,\u0665\u0660\u0660 \uFEAE\uFECC\uFEB4\uFEDF\uFE8D"},

    // Embedded Latin keeps its order; the Arabic around it is reversed.
    {"latin after word", "مرحبا Ali", U"Ali \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    // The paragraph is right-to-left even when it opens with Latin or a number.
    {"latin first", "Ali مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3 Ali"},
    {"number first", "3 محطات", U"\uFE95\uFE8E\uFEC4\uFEA4\uFEE3 \u0663"},
    {"latin between words", "قطار TGV سريع",
     U"\uFECA\uFEF3\uFEAE\uFEB3 TGV \uFEAD\uFE8E\uFEC4\uFED7"},

    // Punctuation ending a right-to-left sentence is drawn at its left end; brackets mirror.
    {"arabic question mark", "ماذا؟", U"\u061F\uFE8D\uFEAB\uFE8E\uFEE3"},
    {"brackets mirrored", "(بيت)", U"(\uFE96\uFEF4\uFE91)"},

    // Lines keep their top-to-bottom order; each line is reordered on its own.
    {"two lines", "بيت\nباب", U"\uFE96\uFEF4\uFE91\n\uFE8F\uFE8E\uFE91"},
    {"crlf line end", "بيت\r\nباب", U"\uFE96\uFEF4\uFE91\r\n\uFE8F\uFE8E\uFE91"},
    {"empty line kept", "بيت\n\nباب", U"\uFE96\uFEF4\uFE91\n\n\uFE8F\uFE8E\uFE91"},
};

TEST(ArabicShaping, ShapesAndReordersForLeftToRightDrawing) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Utf8::Decode(ArabicShaping::Shape(c.input)), c.expected) << c.what;
  }
}

TEST(ArabicShaping, TextWithoutRightToLeftLettersIsReturnedUnchanged) {
  const char* const texts[] = {
      "", "Hello, World 123!", "Привет", "日本語のテキスト", "(a) [b] 2024", "\u0661\u0662",
      "line one\nline two\r\n",
  };
  for (const char* text : texts) {
    EXPECT_EQ(ArabicShaping::Shape(text), text);
    EXPECT_FALSE(ArabicShaping::ContainsRightToLeft(text)) << text;
  }
}

TEST(ArabicShaping, MalformedBytesDoNotStopShaping) {
  // The replacement mark does not join, so beh stands isolated and yeh starts a new word.
  EXPECT_EQ(Utf8::Decode(ArabicShaping::Shape("ب\xFFيت")), U"\uFE96\uFEF3\uFFFD\uFE8F");
}

}  // namespace
