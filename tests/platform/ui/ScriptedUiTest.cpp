// A scripted input file drives a fixture canvas: its element events become touches at the
// elements' places and go through the same hit-testing as a finger.
#include "UiFixture.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/PointerEvents.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Update adds one for each frame in which the press is still down, so heldFrames measures the
// length of the scripted hold in frames.
class Brake : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool held = false;
  int heldFrames = 0;
  void OnPointerDown(const PointerEventData&) override { held = true; }
  void OnPointerUp(const PointerEventData&) override { held = false; }
  void Update() override { heldFrames += held ? 1 : 0; }
};

}  // namespace

TEST_F(UiTest, ScriptClicksAButtonDragsASliderAndHoldsAControl) {
  // Laid out for 800 x 480 and shown at 1280 x 720, so canvas units are not pixels.
  Canvas* canvas = MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 480};
  GameObject* controller = Engine::Get().CreateObject("LevelEnabler");
  controller->AddComponent<ClickRecorder>();

  // Anchors and pivot sit at the centre, so the button spans 80 units to each side and runs from
  // 130 to 70 units below the middle.
  Button* retry = MakeRect("Retry", Root(canvas), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, -100}, {160, 60})
                      ->gameObject()
                      .AddComponent<Button>();
  retry->gameObject().AddComponent<Image>();
  // The call is bound by data: the method is looked up by name on the controller, and the argument
  // reaches ClickRecorder as the text after "click:".
  PersistentCall call;
  call.target = controller;
  call.hasTarget = true;
  call.method = "OnButtonClick";
  call.argument = "Retry";
  retry->onClick.persistentCalls.push_back(call);
  // A decoy with the same name on a hidden canvas: the script must pick the one on screen.
  Canvas* popup = MakeCanvas("Popup", 3);
  MakeImage("Retry", Root(popup), 0, 0, 800, 480);
  // Only the Canvas component is switched off. The object itself stays active, so being active is
  // not enough to tell the decoy from the real button.
  popup->SetEnabled(false);

  RectTransform* lever = MakeRect("Accelerometer", Root(canvas), {1, 0}, {1, 0}, {1, 0}, {-40, 40}, {50, 300});
  lever->gameObject().AddComponent<Image>();
  Slider* slider = lever->gameObject().AddComponent<Slider>();
  slider->direction = Slider::Direction::BottomToTop;
  slider->maxValue = 3.0f;
  // Stretched over the lever and 20 units shorter, the area is 280 units high, which leaves room
  // for half of the 20-unit handle at either end.
  RectTransform* area = MakeRect("Handle Slide Area", &lever->transform(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, -20});
  RectTransform* handle = MakeRect("Handle", &area->transform(), {0, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {0, 20});
  handle->gameObject().AddComponent<Image>();
  slider->handleRect = handle;
  slider->SetValue(0.0f);

  Brake* brake = MakeImage("Brake", Root(canvas), 40, 40, 100, 100)->gameObject().AddComponent<Brake>();
  // An inactive object gives the script a name it cannot resolve, for the error expected at the
  // end.
  MakeImage("Hidden", Root(canvas), 300, 300, 10, 10)->gameObject().SetActive(false);

  ScriptedInput script;
  std::string error;
  ASSERT_TRUE(script.LoadFile(std::string(FERRO_TEST_DATA_DIR) + "/fixtures/click_and_drag.json", &error)) << error;
  // Frame is never handed the script, so once started it has to feed its events in by itself while
  // the loop runs.
  script.Start();

  std::vector<float> values;
  for (int f = 0; f < 16; ++f) {
    Frame();
    values.push_back(slider->value());
  }
  EXPECT_THAT(TakeCalls(), ElementsAre("click:Retry"));
  // 2.25 is three quarters of the maximum of 3. Keeping one value per frame pins down when the
  // drag arrives, not just where it ends.
  EXPECT_NEAR(values[5], 2.25f, 1e-4f) << "the frame after the drag's press holds the dragged value";
  EXPECT_NEAR(slider->value(), 2.25f, 1e-4f);
  EXPECT_EQ(brake->heldFrames, 4);
  EXPECT_FALSE(brake->held);
  EXPECT_TRUE(script.done());
  // The entry that names the inactive object is recorded as an error, yet the script still has to
  // reach its end.
  ASSERT_EQ(script.runErrors().size(), 1u);
  EXPECT_THAT(script.runErrors()[0], HasSubstr("entry 5 (line 6): no active object named \"Canvas/Hidden\""));
}
