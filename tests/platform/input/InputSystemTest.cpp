/*
 * Tests how queued raw events turn into the state a game polls each frame. A test pushes events,
 * runs a frame and then reads touches, keys or the mouse through Input. The central rule is that a
 * press and its release never show in the same frame: the release waits for the next one, and
 * whatever was queued behind it waits too, so order is kept. Losing focus and resetting the engine
 * are the two ways in which held state ends without a release event. The key name test stands
 * apart and runs no frames.
 */
#include "InputFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(InputTest, TouchGoesThroughBeganMovedHeldEndedOverFramesThenDisappears) {
  Push(RawInputEvent::FingerDown(77, {100, 200}));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // 77 is the number in the raw event; the game sees the lowest free id instead.
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.position, glm::vec2(100, 200));
  EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

  Push(RawInputEvent::FingerMove(77, {110, 190}));
  Push(RawInputEvent::FingerMove(77, {130, 180}));  // two moves in one frame add up
  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, glm::vec2(130, 180));
  // The delta is measured from the position shown in the frame before: (130, 180) - (100, 200) =
  // (30, -20).
  EXPECT_EQ(t.deltaPosition, glm::vec2(30, -20));

  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Held);
  EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

  Push(RawInputEvent::FingerUp(77, {131, 180}));
  Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, glm::vec2(131, 180));

  Frame();
  // A lifted finger stays in the list for the one frame that reports Ended.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);  // out of range reads as no finger
}

TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
  // Both events arrive before one frame: the lift waits, so the game sees the press.
  Push(RawInputEvent::FingerDown(5, {10, 10}));
  Push(RawInputEvent::FingerMove(5, {12, 10}));
  Push(RawInputEvent::FingerUp(5, {12, 10}));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Began));
  // The move to (12, 10) is held back as well, so the Began frame shows where the finger landed.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));
  Frame();
  // The move and the lift of a later frame apply together.
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Ended));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(2, 0));
  Frame();
  EXPECT_THAT(Phases(), IsEmpty());
}

TEST_F(InputTest, WaitingEventHoldsBackEverythingAfterItSoOrderIsKept) {
  Push(RawInputEvent::FingerDown(1, {0, 0}));
  Push(RawInputEvent::FingerUp(1, {0, 0}));
  Push(RawInputEvent::KeyPressed(KeyCode::Space));
  Frame();
  // Space sits in the queue behind the waiting lift, so it is not seen yet, although the lift has
  // nothing to do with that key.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Ended));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputTest, FingersGetTheLowestFreeIdAndKeepIt) {
  Push(RawInputEvent::FingerDown(900, {1, 1}));
  Push(RawInputEvent::FingerDown(901, {2, 2}));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Push(RawInputEvent::FingerUp(900, {1, 1}));
  Frame();
  // The lift had a frame of its own, so id 0 is free by the time this finger arrives.
  Push(RawInputEvent::FingerDown(902, {3, 3}));
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The list is in order of arrival, not of id, so the older finger with id 1 comes before the
  // newer one with id 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);  // the remaining finger keeps its id
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the new one takes the freed id
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, KeyDownAndUpAreTrueForExactlyOneFrame) {
  Push(RawInputEvent::KeyPressed(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // Escape also counts as the back key.
  EXPECT_TRUE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey("escape"));
  EXPECT_TRUE(Input::anyKeyDown());
  Push(RawInputEvent::KeyPressed(KeyCode::Escape));  // key repeat while held changes nothing
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Push(RawInputEvent::KeyReleased(KeyCode::Escape));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, QuickKeyPressInOneFrameIsHeldForThatFrame) {
  Push(RawInputEvent::KeyPressed(KeyCode::W));
  Push(RawInputEvent::KeyReleased(KeyCode::W));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  // The release waits for the next frame; applied now, it would leave GetKey false in the very
  // frame that reports the press.
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(InputTest, MouseActsAsFirstTouchWhileLeftButtonIsDown) {
  Push(RawInputEvent::MouseMoved({50, 60}));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(50, 60));

  Push(RawInputEvent::MousePressed(0, {50, 60}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

  Push(RawInputEvent::MouseMoved({70, 60}));
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

  Push(RawInputEvent::MouseReleased(0, {70, 60}));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  // Right button and mouse-only mode give no touches.
  Input::mouseActsAsTouch = false;
  Push(RawInputEvent::MousePressed(0, {1, 1}));
  Push(RawInputEvent::MousePressed(1, {1, 1}));
  Frame();
  // A second frame lets through whatever the first may have held back, so a touch count of 0 is
  // not merely a delay.
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, LosingFocusReleasesKeysAndCancelsFingers) {
  Push(RawInputEvent::KeyPressed(KeyCode::S));
  Push(RawInputEvent::FingerDown(3, {5, 5}));
  Frame();
  Push(RawInputEvent::LostFocus());
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
  EXPECT_FALSE(Input::GetKey(KeyCode::S));
  // The phase is Canceled, not Ended, so a game can tell a finger lost with the focus from a real
  // lift.
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Canceled));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EngineResetDropsQueuedEventsAndState) {
  Push(RawInputEvent::KeyPressed(KeyCode::A));
  Frame();
  Push(RawInputEvent::FingerDown(1, {0, 0}));
  Engine::Get().Reset();
  // If the queue outlived Reset, this frame would apply the FingerDown and show one touch.
  Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(KeyNames, NamesAndShortFormsResolve) {
  struct Case {
    const char* name;
    // nullopt marks names that must not resolve: a misspelling, the empty string and "None".
    std::optional<KeyCode> key;
  } cases[] = {
      {"Space", KeyCode::Space}, {"space", KeyCode::Space},     {"ESCAPE", KeyCode::Escape}, {"back", KeyCode::Escape},
      {"esc", KeyCode::Escape},  {"W", KeyCode::W},             {"w", KeyCode::W},           {"F11", KeyCode::F11},
      {"1", KeyCode::Alpha1},    {"Alpha9", KeyCode::Alpha9},   {"up", KeyCode::UpArrow},    {"enter", KeyCode::Return},
      {"Keypad0", KeyCode::Keypad0}, {"Spcae", std::nullopt},   {"", std::nullopt},          {"None", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Each code from 1 to Count - 1 must come back from its own name, so a new key without a name,
  // or with one that another key already has, fails here. Value 0 is left out.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<KeyCode>(k))), static_cast<KeyCode>(k)) << KeyName(static_cast<KeyCode>(k));
}

TEST_F(InputTest, UnknownKeyNameReadsAsNotPressed) {
  Push(RawInputEvent::KeyPressed(KeyCode::Space));
  Frame();
  // Space is down at this point, so the misspelt name must neither match it nor disturb the lookup
  // that follows.
  EXPECT_FALSE(Input::GetKey("Spcae"));
  EXPECT_TRUE(Input::GetKey("Space"));
}
