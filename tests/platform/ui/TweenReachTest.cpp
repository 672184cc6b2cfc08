// Tweens reach interface elements: fades through their colours, moves through their Transforms.
#include "UiFixture.h"
#include "platform/tween/Tween.h"

// The tween is started on the panel alone. The title is its child, so the fade must also descend
// the hierarchy to reach it.
TEST_F(UiTest, FadeTweenReachesImagesAndTextsOfAPopup) {
  Canvas* popup = MakeCanvas("PausePopUp");
  Image* panel = MakeImage("Panel", Root(popup), 0, 0, 400, 300);
  Text* title = MakeRect("Title", &panel->transform(), {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, -10}, {300, 40})
                    ->gameObject()
                    .AddComponent<Text>();
  Tween::FadeTo(&panel->gameObject(), {.alpha = 0.0f, .time = 1.0f, .ease = Ease::linear});
  // 30 frames of 1/60 s are half of the one-second linear fade, so alpha is about 0.5. The
  // tolerance of 0.02 is a little more than one frame's step of 1/60.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(panel->color.a, 0.5f, 0.02f);
  EXPECT_NEAR(title->color.a, 0.5f, 0.02f);
}

TEST_F(UiTest, MoveTweenOnAnElementMovesItInScreenPixels) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2.0f;
  Text* warning = MakeRect("WarningText", Root(canvas), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {300, 40})
                      ->gameObject()
                      .AddComponent<Text>();
  // With the pivot in the middle, this is also the height of the text's centre, which must already
  // be 360 on the 720-pixel screen for the last checks to hold.
  const float y = warning->transform().Position().y;
  Tween::MoveTo(&warning->gameObject(), {.y = y + 400, .time = 1.5f, .ease = Ease::linear});
  // 100 frames last about 1.67 s, past the 1.5 s tween, so the element has arrived.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(warning->rectTransform().ScreenRect().center().y, 360.0f + 400.0f, 0.01f);
  EXPECT_NEAR(warning->rectTransform().anchoredPosition().y, 200.0f, 0.01f);  // 400 px at 2 px a unit
}
