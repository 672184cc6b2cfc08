/*
 * Checks how elements are laid out on a canvas: anchors, pivot, position and size are given in
 * canvas units, and the canvas scale turns them into screen pixels. It also goes the other way,
 * where moving, scaling or turning the Transform changes the anchored position, the screen
 * rectangle and the hit area. Rectangles are worked out from the current screen size when they are
 * read, so a test can change Screen and ask again without a layout call. The last test checks the
 * scale factor on its own, without a canvas.
 */
#include "UiFixture.h"

namespace {

// Compares the four sides separately and does not stop at the first miss, so a failure shows which
// of position and size is off.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

}  // namespace

// Laid out for 800 x 600 and matched to the width: 1280 x 720 gives 1.6 pixels per unit and a
// canvas of 800 x 450 units; 1600 x 1200 gives 2 and 800 x 600.
TEST_F(UiTest, AnchorsPivotPositionAndSizeGiveTheScreenRectangleAtTwoScreenSizes) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // The top-right row at 1280 x 720: its corner is at (790, 430) of 800 x 450 units, so its left
    // is 690 and its bottom 380, which times 1.6 give 1104 and 608. Where the anchors are apart,
    // sizeDelta is added to the stretch between them: the bottom bar is 800 - 20 = 780 units wide,
    // or 1248 pixels.
    Rect at1280x720, at1600x1200;
  } cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {560, 320, 160, 80}, {700, 550, 200, 100}},
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {16, 32, 160, 80}, {20, 40, 200, 100}},
      {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1104, 608, 160, 80}, {1380, 1060, 200, 100}},
      {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-20, 40}, {16, 16, 1248, 64}, {20, 20, 1560, 80}},
      {"full stretch", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {0, 0, 1280, 720}, {0, 0, 1600, 1200}},
      {"pivot right-bottom", {.25f, .5f}, {.25f, .5f}, {1, 0}, {0, 0}, {100, 50}, {160, 360, 160, 80}, {200, 600, 200, 100}},
  };
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  std::vector<RectTransform*> rects;
  for (const Case& c : cases)
    rects.push_back(MakeRect(c.name, Root(canvas), c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta));
  // A child pinned to the right end of the bottom bar: the bar spans 10..790 x 10..50 units.
  RectTransform* knob = MakeRect("knob", &rects[3]->transform(), {1, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {20, 20});

  for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at1280x720, cases[i].name);
  // The knob's centre is at (790, 30) units, the middle of the bar's right end. Less half its size
  // of 20 that is (780, 20), or (1248, 32) in pixels.
  ExpectRect(knob->ScreenRect(), {1248, 32, 32, 32}, "knob");
  // The Transform follows: world units are pixels and the element's position is its pivot.
  EXPECT_NEAR(rects[1]->transform().Position().x, 16, 1e-3f);
  EXPECT_NEAR(rects[1]->transform().Position().y, 32, 1e-3f);

  // The new screen has another shape as well as another size, so the canvas grows from 450 to 600
  // units in height. Elements anchored to the top or the middle have to move, not just scale.
  Screen::width = 1600;
  Screen::height = 1200;
  for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->ScreenRect(), cases[i].at1600x1200, cases[i].name);
  ExpectRect(knob->ScreenRect(), {1560, 40, 40, 40}, "knob");
  for (std::size_t i = 0; i < rects.size(); ++i)
    EXPECT_EQ(rects[i]->anchoredPosition(), cases[i].position) << "a new screen keeps " << cases[i].name << "'s place";
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPositionInCanvasUnits) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2.0f;
  RectTransform* msg = MakeRect("WarningText", Root(canvas), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 40});
  const float y = msg->transform().Position().y;
  EXPECT_FLOAT_EQ(y, 360.0f);
  // A move tween lifts the message 400 world units, which on a screen canvas are pixels.
  msg->transform().SetPosition({640, y + 400, 0});
  // 400 pixels at 2 pixels per unit are 200 units. The rectangle's centre may leave the 720-pixel
  // screen; nothing clamps it.
  EXPECT_NEAR(msg->anchoredPosition().y, 200.0f, 1e-3f);
  EXPECT_NEAR(msg->ScreenRect().center().y, 760.0f, 1e-3f);
  msg->SetAnchoredPosition({0, 0});  // back to its rest place
  EXPECT_FLOAT_EQ(msg->transform().Position().y, 360.0f);
}

TEST_F(UiTest, TransformScaleAndRotationActAroundThePivot) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* r = MakeRect("btn", Root(canvas), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 20});
  r->transform().SetLocalScale({2, 3, 1});
  ExpectRect(r->ScreenRect(), {100, 100, 100, 60}, "scaled from the bottom-left pivot");
  // The scaled element covers x 100 to 200 and y 100 to 160, so this point is just inside the far
  // corner and the next one just past the right edge.
  EXPECT_TRUE(r->ContainsScreenPoint({199, 159}));
  EXPECT_FALSE(r->ContainsScreenPoint({201, 100}));

  r->transform().SetLocalScale({1, 1, 1});
  // The anchored position stays at (100, 100), so with the pivot in the middle the element is now
  // centred there.
  r->SetPivot({.5f, .5f});
  r->transform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn about the screen normal
  // The 50 x 20 element covers x 90 to 110 and y 75 to 125 after the turn. Unturned, the two
  // points tested below would give the opposite answers.
  const Rect turned = r->ScreenRect();
  EXPECT_NEAR(turned.width, 20, 1e-3f);
  EXPECT_NEAR(turned.height, 50, 1e-3f);
  EXPECT_TRUE(r->ContainsScreenPoint({100, 120}));    // 20 above the centre: inside the turned box
  EXPECT_FALSE(r->ContainsScreenPoint({120, 100}));   // 20 to the side: outside it

  r->transform().SetLocalScale({0, 0, 1});
  // The point is the pivot itself, the one place a zero-sized element could still be said to
  // touch.
  EXPECT_FALSE(r->ContainsScreenPoint({100, 100})) << "a collapsed element covers nothing";
}

TEST(CanvasScalerTest, ScaleFactorForEachModeAndMatch) {
  using M = CanvasScaler::ScreenMatchMode;
  struct Case {
    CanvasScaler::ScaleMode mode;
    // Width and height ratios are 1.6 and 1.2. Expand takes the smaller, Shrink the larger, and
    // the match value blends them, with 0.5 giving their geometric mean.
    M match;
    float matchWidthOrHeight;
    float expected;
  } cases[] = {
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.0f, 1.6f},    // 1280 / 800
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 1.0f, 1.2f},    // 720 / 600
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, M::MatchWidthOrHeight, 0.5f, 1.3856406f},  // sqrt(1.6 * 1.2)
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, M::Expand, 0.0f, 1.2f},
      {CanvasScaler::ScaleMode::ScaleWithScreenSize, M::Shrink, 0.0f, 1.6f},
      {CanvasScaler::ScaleMode::ConstantPixelSize, M::MatchWidthOrHeight, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    // Built without an object or canvas: the factor depends only on these fields and the screen
    // size passed in.
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchWidthOrHeight;
    s.referenceResolution = {800, 600};
    // Set for each row, but only the constant pixel size row returns it. The others show that
    // scaling with the screen ignores it.
    s.scaleFactor = 2.0f;
    EXPECT_NEAR(s.ScaleFor({1280, 720}), c.expected, 1e-5f);
  }
}
