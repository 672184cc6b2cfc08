/*
 * Drives pointer input through the interface from end to end: pushed finger and mouse events are
 * picked up by the next engine frame, hit-tested against the canvases, and passed to buttons,
 * triggers, sliders and components with pointer handlers. Bindings call component methods by name,
 * and ClickRecorder notes those calls so that TakeCalls can return and clear them. Steps given
 * with Down, MoveTo and Up are followed by a Frame before their effect is checked, while Tap needs
 * none after it. The slider tests share one slider whose place on the screen makes finger
 * positions easy to turn into values.
 */
#include "UiFixture.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/PointerEvents.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A hold control: records presses and releases and what its Update sees.
class HoldProbe : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  // Set by the press and cleared by the release, and read by Update in between, so the log shows
  // on which side of Update each event arrived.
  bool held = false;
  std::vector<std::string> log;
  void OnPointerDown(const PointerEventData&) override {
    held = true;
    log.push_back("down");
  }
  void OnPointerUp(const PointerEventData& e) override {
    held = false;
    // A canceled touch also arrives as a release, told apart only by this flag. A control that
    // lets go on release therefore needs no separate path for it.
    log.push_back(e.canceled ? "up(canceled)" : "up");
  }
  void Update() override {
    if (held) log.push_back("update-held");
  }
};

// Springs its slider back to the middle on release, as the track-switch slider does.
class SpringBack : public Component, public IPointerUpHandler {
 public:
  // Needs a Slider on the same object, as the result is used without a null check.
  void OnPointerUp(const PointerEventData&) override { GetComponent<Slider>()->SetValue(0.0f); }
};

}  // namespace

TEST_F(UiTest, HitTestingPicksTheFrontmostCanvasThenTheLastDrawnGraphic) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 5);
  Canvas* sameOrderLater = MakeCanvas("Later", 0);
  // The images overlap on purpose. At (60, 60) the sibling (50 to 150), the child (0 to 100), the
  // parent (0 to 300) and the back image (0 to 400) lie on top of each other, while (360, 360) is
  // covered only by the front and back images.
  MakeImage("backImage", Root(back), 0, 0, 400, 400);
  Image* parent = MakeImage("parent", Root(sameOrderLater), 0, 0, 300, 300);
  Image* child = MakeImage("child", &parent->transform(), 0, 0, 100, 100);
  Image* sibling = MakeImage("sibling", Root(sameOrderLater), 50, 50, 100, 100);
  MakeImage("frontImage", Root(front), 350, 350, 100, 100);

  struct Case {
    glm::vec2 point;
    const char* hit;
  } cases[] = {
      {{360, 360}, "frontImage"},  // highest sorting order wins over everything
      {{380, 10}, "backImage"},    // only the back canvas there
      {{200, 200}, "parent"},      // equal orders: the later canvas is in front of "Back"
      {{20, 20}, "child"},         // a child draws over its parent
      {{60, 60}, "sibling"},       // a later sibling draws over the earlier one's child
      {{900, 600}, nullptr},
  };
  for (const Case& c : cases) {
    // A miss gives null, so both sides fall back to "(none)" and a failure still prints two
    // readable names.
    GameObject* g = EventSystem::Raycast(c.point);
    EXPECT_EQ(g ? g->name : "(none)", c.hit ? c.hit : "(none)") << c.point.x << "," << c.point.y;
  }

  // From here the layers are taken away one at a time and stay away, so the hit at (60, 60) moves
  // down from sibling to child to parent to backImage. The order of these steps matters.
  sibling->raycastTarget = false;
  EXPECT_EQ(EventSystem::Raycast({60, 60})->name, "child") << "a graphic that takes no touches lets them through";
  child->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast({60, 60})->name, "parent") << "a disabled graphic takes no touches";
  sameOrderLater->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast({60, 60})->name, "backImage") << "a disabled canvas hides its elements, objects stay active";
  EXPECT_TRUE(parent->gameObject().activeInHierarchy());
  // This switches off the whole object rather than just its canvas component. At (360, 360) only
  // the back image is left, so the list of hits has one entry.
  front->gameObject().SetActive(false);
  EXPECT_EQ(EventSystem::Raycast({360, 360})->name, "backImage");
  EXPECT_EQ(EventSystem::RaycastAll({360, 360}).size(), 1u);
}

TEST_F(UiTest, DisabledNestedCanvasHidesOnlyItsPart) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* panel = MakeImage("panel", Root(canvas), 0, 0, 200, 200);
  // Anchors from 0 to 1 with no extra size make the popup fill its parent. It has no graphic of
  // its own, so only its button can be hit.
  RectTransform* popupRoot = MakeRect("popup", Root(canvas), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  Canvas* popup = popupRoot->gameObject().AddComponent<Canvas>();
  MakeImage("popupButton", &popupRoot->transform(), 0, 0, 100, 100);
  EXPECT_EQ(EventSystem::Raycast({50, 50})->name, "popupButton");
  popup->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast({50, 50})->name, "panel");
  // The outer canvas also leaves the button out of its draw list, so drawing and hit-testing agree
  // on what is hidden.
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), std::vector<Graphic*>{panel});
}

TEST_F(UiTest, ButtonClickCallsItsBindingWithTheStringArgument) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* controller = Engine::Get().CreateObject("LevelEnabler");
  controller->AddComponent<ClickRecorder>();
  Image* img = MakeImage("Retry", Root(canvas), 100, 100, 200, 80);
  Button* button = img->gameObject().AddComponent<Button>();
  PersistentCall call;
  call.target = controller;
  // Marks the target as given, which sends the call to the controller. The bindings in the next
  // test leave it out and reach the button's own object instead.
  call.hasTarget = true;
  call.method = "OnButtonClick";
  call.argument = "Retry";
  button->onClick.persistentCalls.push_back(call);
  int listened = 0;
  button->onClick.AddListener([&] { ++listened; });
  // A label on the button takes the touch; the click still reaches the button above it.
  Text* label = MakeRect("Label", &img->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0})->gameObject().AddComponent<Text>();
  label->text = "Retry";

  Tap({150, 130});
  EXPECT_THAT(TakeCalls(), ElementsAre("click:Retry"));
  EXPECT_EQ(listened, 1);

  // Stops both the named binding and the code listener, and tints the image on the same object
  // with the disabled colour.
  button->interactable = false;
  Tap({150, 130});
  EXPECT_THAT(TakeCalls(), IsEmpty());
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(img->drawColor(), button->colors.disabledColor);
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheButtonThatWasPressed) {
  Canvas* canvas = MakeCanvas("Canvas");
  auto makeButton = [&](const std::string& name, float x) {
    Button* b = MakeImage(name, Root(canvas), x, 0, 100, 100)->gameObject().AddComponent<Button>();
    // The bindings below have no target, so each button needs a recorder of its own. The name goes
    // along as the argument to show which button fired.
    b->gameObject().AddComponent<ClickRecorder>();
    PersistentCall call;
    call.method = "OnButtonClick";
    call.argument = name;
    b->onClick.persistentCalls.push_back(call);  // no target: the button's own object
    return b;
  };
  Button* a = makeButton("A", 0);
  makeButton("B", 200);

  Down({50, 50});
  Frame();
  EXPECT_TRUE(a->isPressed());
  EXPECT_EQ(a->GetComponent<Image>()->drawColor(), a->colors.pressedColor);
  // A covers x 0 to 100 and B covers 200 to 300, so this slides from one button onto the other
  // with the finger still down.
  MoveTo({250, 50});
  Frame();
  Up({250, 50});
  Frame();
  EXPECT_THAT(TakeCalls(), IsEmpty()) << "pressed on A, released on B";
  EXPECT_FALSE(a->isPressed());

  Down({50, 50});
  Frame();
  MoveTo({250, 50});
  Frame();
  MoveTo({60, 40});
  Frame();
  // The finger lifts 10 pixels from where it went down, having left A in between. The click counts
  // because both ends of the touch are over A.
  Up({60, 40});
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("click:A")) << "slid off and back before lifting";
}

TEST_F(UiTest, HoldControlGetsDownBeforeUpdateAndUpWhereverTheFingerLifts) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* brake = MakeImage("Brake", Root(canvas), 0, 0, 100, 100);
  HoldProbe* probe = brake->gameObject().AddComponent<HoldProbe>();
  Frame();  // the probe starts

  Down({10, 10});
  Frame();
  EXPECT_THAT(probe->log, ElementsAre("down", "update-held")) << "pointer events run before the frame's Updates";
  MoveTo({500, 500});  // off the button: still held
  Frame();
  Frame();
  Up({500, 500});
  Frame();
  // One update-held comes from the press frame and two from the frames after the slide. The
  // release frame adds none, because the release is handled before that frame's Update.
  EXPECT_THAT(probe->log, ElementsAre("down", "update-held", "update-held", "update-held", "up"));

  probe->log.clear();
  Down({10, 10}, 2);
  Frame();
  // The system takes the touch away without a lift. The control must still be told, or it would
  // stay held for good.
  InputSystem::Get().Push(RawInputEvent::FingerCancel(2, {10, 10}));
  Frame();
  EXPECT_THAT(probe->log, ElementsAre("down", "update-held", "up(canceled)"));
}

TEST_F(UiTest, TwoFingersHoldTwoControlsAtOnce) {
  Canvas* canvas = MakeCanvas("Canvas");
  HoldProbe* brake = MakeImage("Brake", Root(canvas), 0, 0, 100, 100)->gameObject().AddComponent<HoldProbe>();
  HoldProbe* horn = MakeImage("Horn", Root(canvas), 300, 0, 100, 100)->gameObject().AddComponent<HoldProbe>();
  Down({10, 10}, 1);
  Down({310, 10}, 2);
  Frame();
  EXPECT_TRUE(brake->held);
  EXPECT_TRUE(horn->held);
  // Only finger 2 lifts, so the brake held by finger 1 must not notice. Each finger keeps its own
  // pressed object.
  Up({310, 10}, 2);
  Frame();
  EXPECT_TRUE(brake->held);
  EXPECT_FALSE(horn->held);
}

TEST_F(UiTest, EventTriggerCallsItsBindingsOnPressReleaseAndClick) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Horn", Root(canvas), 0, 0, 100, 100);
  img->gameObject().AddComponent<ClickRecorder>();
  auto* trigger = img->gameObject().AddComponent<EventTrigger>();
  auto bind = [](UIEvent& e, const std::string& arg) {
    PersistentCall c;
    c.method = "OnButtonClick";
    c.argument = arg;
    e.persistentCalls.push_back(c);
  };
  bind(trigger->onPointerDown, "down");
  bind(trigger->onPointerUp, "up");
  bind(trigger->onPointerClick, "click");
  Tap({50, 50});
  // The release comes before the click. The "click:" in front comes from the recorder's method,
  // and the part after it is the argument of each binding.
  EXPECT_THAT(TakeCalls(), ElementsAre("click:down", "click:up", "click:click"));
}

// The power lever: a vertical slider filled from the bottom, 0..3, 300 units tall at 1 pixel per
// unit, its handle area the slider itself.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    // The base set-up resets the state the canvas is built on, so it has to run first.
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas("Canvas");
    // With anchors and pivot at the bottom-left, the slider covers x 100 to 160 and y 100 to 400.
    // A finger at height y therefore means (y - 100) / 100, so y 250 is 1.5.
    RectTransform* r = MakeRect("Accelerometer", Root(canvas), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {60, 300});
    r->gameObject().AddComponent<Image>();
    slider = r->gameObject().AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    slider->maxValue = 3.0f;
    RectTransform* fill = MakeRect("Fill", &r->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    fill->gameObject().AddComponent<Image>();
    slider->fillRect = fill;
    // Stretched across the width and 30 tall. The slider places it by moving its vertical anchors,
    // so at value 0 its centre is at y 100.
    RectTransform* handle = MakeRect("Handle", &r->transform(), {0, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {0, 30});
    handle->gameObject().AddComponent<Image>();
    slider->handleRect = handle;
    slider->SetValue(0.0f);
  }
  Slider* slider = nullptr;
};

TEST_F(SliderTest, PressAndDragMapTheFingerToTheValueBottomToTop) {
  struct Case {
    float y;
    float value;
  } cases[] = {{100, 0.0f}, {250, 1.5f}, {400, 3.0f}, {175, 0.75f}, {700, 3.0f}, {20, 0.0f}};
  for (const Case& c : cases) {
    // Presses away from the handle jump the value to the finger.
    slider->SetValue(c.y < 250 ? 3.0f : 0.0f);
    // The value was just set to the end away from the finger's goal, so the handle is 150 pixels
    // from this press and no grab offset distorts the drag. Positions past either end clamp: 700
    // gives 3 and 20 gives 0.
    Down({130, 250});
    Frame();
    MoveTo({130, c.y});
    Frame();
    EXPECT_NEAR(slider->value(), c.value, 1e-4f) << "finger at y " << c.y;
    Up({130, c.y});
    Frame();
  }
}

TEST_F(SliderTest, WholeNumbersRoundAndTheHandleFollows) {
  slider->wholeNumbers = true;
  slider->maxValue = 10.0f;
  Down({130, 100 + 300 * 0.46f});  // 4.6 of 10
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  // The finger lifts at 238, but the handle rests on the rounded value: 5 of 10 is anchor 0.5,
  // which is y 250.
  Up({130, 238});
  Frame();
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().y, 0.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().y, 0.5f);
  EXPECT_NEAR(slider->HandleScreenPoint().y, 250.0f, 1e-3f);
}

TEST_F(SliderTest, PressOnTheHandleKeepsItUnderTheFinger) {
  slider->SetValue(1.5f);  // handle centred at y 250, 30 tall
  Down({130, 260});        // 10 above its centre
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1.5f) << "taking the handle does not jump it";
  // The 10 pixels between finger and centre are kept, so a finger at 290 puts the centre at 280,
  // which is 1.8. Without the offset it would be 1.9.
  MoveTo({130, 290});
  Frame();
  EXPECT_NEAR(slider->value(), 1.8f, 1e-4f);
  Up({130, 290});
  Frame();
}

TEST_F(SliderTest, ValuesAreClampedAndChangesNotified) {
  slider->gameObject().AddComponent<ClickRecorder>();
  PersistentCall call;
  call.method = "OnValue";
  // Passes the slider's new value to the method in place of a fixed text argument.
  call.dynamicArgument = true;
  slider->onValueChanged.persistentCalls.push_back(call);
  slider->SetValue(5.0f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->SetValue(3.0f);  // no change, no call
  slider->SetValue(-1.0f);
  slider->SetValueWithoutNotify(2.0f);
  // Setting 5 clamps to 3 and reports 3, and setting -1 clamps to 0 and reports 0. The repeated 3
  // and the silent 2 add nothing.
  EXPECT_THAT(TakeCalls(), ElementsAre("value:3.000000", "value:0.000000"));
  slider->interactable = false;
  Down({130, 400});
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.0f) << "a slider that is not interactable ignores fingers";
}

TEST_F(UiTest, SpringBackSliderReturnsToTheMiddleOnRelease) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* r = MakeRect("DirectionChangeSlider", Root(canvas), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 40});
  r->gameObject().AddComponent<Image>();
  Slider* s = r->gameObject().AddComponent<Slider>();
  s->minValue = -1.0f;
  r->gameObject().AddComponent<SpringBack>();
  Down({100, 20});
  Frame();
  // The slider runs from -1 to 1 over 200 pixels, so x 190 is -1 + 2 * 0.95 = 0.9.
  MoveTo({190, 20});
  Frame();
  EXPECT_NEAR(s->value(), 0.9f, 1e-4f);
  // The release must not read the finger's position back into the value after SpringBack has set
  // it, or the slider would end at 0.9 again.
  Up({190, 20});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
}

TEST_F(UiTest, MouseIsItsOwnPointerWhenItDoesNotActAsATouch) {
  // A global setting, so the last line puts it back for later tests. The checks in between do not
  // end the test when they fail, so that line is still reached.
  Input::mouseActsAsTouch = false;
  Canvas* canvas = MakeCanvas("Canvas");
  Button* b = MakeImage("Play", Root(canvas), 0, 0, 100, 100)->gameObject().AddComponent<Button>();
  b->gameObject().AddComponent<ClickRecorder>();
  PersistentCall call;
  call.method = "Ping";
  b->onClick.persistentCalls.push_back(call);
  InputSystem::Get().Push(RawInputEvent::MousePressed(0, {10, 10}));
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(-1));
  // Released two pixels from the press but still over the button, which is enough for a click.
  InputSystem::Get().Push(RawInputEvent::MouseReleased(0, {12, 10}));
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("ping"));
  Input::mouseActsAsTouch = true;
}
