// SDL events pushed into the queue take the same road as a person's: window pixels to screen
// points, fingers with phases, the back key, and a canvas button clicked with the mouse.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "CanvasFixture.h"
#include "DesktopTestSupport.h"
#include "platform/input/Input.h"
#include "platform/sdl/SdlInput.h"

namespace {

// The event is queued by value, so the local may die on return. `which` is 0 because `Translate`
// drops a mouse event marked `SDL_TOUCH_MOUSEID`.
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = 0;
  SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, not pixels. The id ties a finger's down,
// motion and up events into one touch.
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

void PushKey(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

TEST_F(DesktopTest, MouseAndFingersBecomeTouchesInScreenPixelsFromTheBottom) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
  PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, kHeight - 1 - 50));
  // 0.5 of a 640-wide window is 320, and 0.25 of 360 rows is 90 from the top, flipped here to
  // count from the bottom.
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(320, kHeight - 1 - 90));
  PushFinger(SDL_FINGERMOTION, 77, 0.6f, 0.25f);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // The mouse sent nothing this frame, so its touch is still listed but Held.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Held);
  PushFinger(SDL_FINGERUP, 77, 0.6f, 0.25f);
  PushMouse(SDL_MOUSEBUTTONUP, 100, 50);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  // An ended touch is reported for one frame; the next one must find the list empty.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DesktopTest, EscapeAndThePhoneBackKeyArriveAsTheBackKeyAndQuitEndsTheLoop) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    PushKey(SDL_KEYDOWN, k);
    Frames(1);
    EXPECT_TRUE(Input::GetBackKeyDown()) << k;
    // Both keys land on `KeyCode::Escape`, so the first must be released before the second can
    // count as a new press.
    PushKey(SDL_KEYUP, k);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  }
  PushKey(SDL_KEYDOWN, SDLK_w);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // `Step` is called directly because its return value is what tells the loop to stop.
  EXPECT_FALSE(app_->Step(1.0f / 30.0f));
  EXPECT_TRUE(app_->quitRequested());
}

TEST_F(DesktopTest, AClickWithTheMouseOnACanvasButtonCallsIt) {
  fixture::BuildLanguageCanvas();
  Frames(1);
  auto* play = GameObject::Find("Canvas/Panel/PlayButton");
  ASSERT_TRUE(play);
  int clicks = 0;
  play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // Where the button is on the screen, as a window point (rows from the top).
  const Rect r = play->GetComponent<RectTransform>()->ScreenRect();
  // `ScreenRect` counts rows from the bottom and SDL from the top, hence the flip.
  const int x = int(r.center().x), y = kHeight - 1 - int(r.center().y);
  PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
  Frames(1);
  // Pressing alone must not fire; the click comes with the release.
  EXPECT_EQ(clicks, 0);
  PushMouse(SDL_MOUSEBUTTONUP, x, y);
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

// SDL can also report a finger as a mouse, and letting that through would count one finger twice.
TEST(SdlInput, MouseEventsMadeUpFromFingersAreDropped) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(SdlInput::Translate(e, {}).has_value());
  e.button.which = 0;
  // On a high-density screen the window's units are half the pixels.
  e.button.x = 10;
  e.button.y = 0;
  const auto raw = SdlInput::Translate(e, {.windowWidth = 640, .windowHeight = 360, .pixelWidth = 1280, .pixelHeight = 720});
  ASSERT_TRUE(raw.has_value());
  // x is 10 * 1280 / 640 = 20; the top row, y = 0, becomes 720 - 1 - 0 = 719.
  EXPECT_EQ(raw->position, glm::vec2(20, 719));
}

}  // namespace
