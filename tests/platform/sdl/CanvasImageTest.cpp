// The interface drawn over the world: every script of the game legible, art and widgets in place.
#include <gtest/gtest.h>

#include "CanvasFixture.h"
#include "DesktopTestSupport.h"
#include "SceneFixture.h"
#include "platform/fonts/TextRasterizer.h"

namespace {

TEST_F(DesktopTest, TwelveLanguageCanvasOverTheSceneMatchesGolden) {
  fixture::BuildRailwayScene();
  fixture::BuildLanguageCanvas();
  auto frame = Frames(3);
  ASSERT_TRUE(frame);
  EXPECT_EQ(app_->canvasRenderer().textsDrawn(), 1 + 12 + 3 + 1);
  // No language needs a glyph that no installed font has (those would show as boxes).
  for (const char* line : fixture::kLanguageLines) {
    const std::string shaped = ArabicShaping::Shape(line);
    EXPECT_TRUE(TextRasterizer::Shared().MissingGlyphs(shaped, LanguageForText(shaped), true).empty()) << line;
  }
  ExpectMatchesGolden(*frame, "canvas_languages");
}

}  // namespace

namespace {

TEST(CanvasText, FontFollowsTheScriptAndHanTextTheInterfaceLanguage) {
  struct Case {
    const char* text;
    int interfaceLanguage;
    int font;
  };
  const Case cases[] = {
      {"Start", -1, 0},        {"Démarrer", 1, 1},   {"Поезд", 6, 6},       {"기차 출발", -1, 8},
      {"発車させよう", -1, 9}, {"启动火车", -1, 10}, {"列車", 9, 9},        {"列車", 8, 8},
      {"列車", 2, 10},         {"ﺍﻟﻘﻄﺎﺭ", -1, 11},  {"Train 12 قطار", 0, 11},
  };
  const int saved = TextLanguage::current;
  for (const auto& c : cases) {
    TextLanguage::current = c.interfaceLanguage;
    EXPECT_EQ(LanguageForText(c.text), c.font) << c.text << " with interface language " << c.interfaceLanguage;
  }
  TextLanguage::current = saved;
}

}  // namespace
