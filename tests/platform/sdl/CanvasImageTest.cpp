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
    EXPECT_TRUE(TextRasterizer::Shared().MissingGlyphs(shaped, TextLanguage::ForText(shaped), true).empty()) << line;
  }
  ExpectMatchesGolden(*frame, "canvas_languages");
}

}  // namespace
