// The popup animator and its elements: where elements wait, how they slide back, step aside, grow
// and fade, and what the animator switches.
#include <optional>
#include <vector>

#include "WidgetFixture.h"
#include "platform/render/Screen.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasScaler.h"
#include "ui/ButtonAnims.h"
#include "ui/MoveUIBase.h"

namespace widget_test {
namespace {

// One row's slide settings, copied field by field onto a MoveUIBase. A false left means the
// element waits to the right, and a false up means it waits below.
struct Slide {
  bool xDir = false, yDir = false, left = false, up = false;
  int addValue = 0;
};

// Holds one popup per test. root and anims stay null until MakeOne or the test's own Batch fills
// them, and an engine reset inside a test leaves them dangling until the popup is built again.
class PopupTest : public WidgetTest {
 protected:
  void TearDown() override {
    // The hook is static and outlives the engine reset, so a lambda holding this test's panel
    // would otherwise be called by a later test after the panel is gone.
    ButtonAnims::menuLanguagePanel = nullptr;
    WidgetTest::TearDown();
  }

  // A popup root with one element (an image at (100, 50) from the centre) set up by `setup`
  // before it is created.
  MoveUIBase* MakeOne(const std::function<void(MoveUIBase&)>& setup, bool text = false, Color color = Color::White()) {
    MoveUIBase* m = nullptr;
    // setup runs before the batch ends, and Awake comes only at its end, so Awake already sees the
    // test's field values. When MakeOne returns, the element is at its waiting place or has its
    // starting colour.
    Batch([&] {
      root = MakeCanvas("Popup");
      anims = root->AddComponent<ButtonAnims>();
      GameObject* e = text ? &MakeElement<Text>("Label", root, {100, 50}, color)->gameObject()
                           : &MakeElement<Image>("Star", root, {100, 50}, color)->gameObject();
      m = e->AddComponent<MoveUIBase>();
      setup(*m);
    });
    return m;
  }
  static glm::vec3 Pos(const MoveUIBase* m) { return m->transform().Position(); }

  GameObject* root = nullptr;
  ButtonAnims* anims = nullptr;
  // World place of MakeOne's element: 640 + 100 and 360 + 50 give (740, 410, 0), the base for the
  // literal coordinates in the tests below.
  const glm::vec3 rest{kCentre.x + 100.0f, kCentre.y + 50.0f, 0.0f};
};

// The waiting place is the rest place shifted by addValue along the chosen axis: 740 + 250 = 990
// to the right, 410 + 40 = 450 above, 410 - 400 = 10 below.
TEST_F(PopupTest, SlidingElementsWaitAddValueAwayFromTheirPlaceFromCreation) {
  struct Case {
    Slide s;
    glm::vec3 waits;
    float restCoordinate;
  };
  const Case cases[] = {
      {{.xDir = true, .left = true}, {739, 410, 0}, 740},            // addValue 0 counts as 1
      {{.xDir = true, .addValue = 250}, {990, 410, 0}, 740},         // right of its place
      {{.yDir = true, .up = true, .addValue = 40}, {740, 450, 0}, 410},
      {{.yDir = true, .addValue = 400}, {740, 10, 0}, 410},          // below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "xDir " << c.s.xDir << " left " << c.s.left << " up " << c.s.up << " add " << c.s.addValue);
    // Each row needs its own popup in an empty engine. Pointers from the previous row are dead
    // after this, so m is fetched anew.
    Engine::Get().Reset();
    MoveUIBase* m = MakeOne([&](MoveUIBase& e) {
      e.xDir = c.s.xDir, e.yDir = c.s.yDir, e.left = c.s.left, e.up = c.s.up, e.addValue = c.s.addValue;
    });
    ExpectVec(Pos(m), c.waits);
    // _val keeps the rest coordinate of the sliding axis in world units, x for xDir and y for
    // yDir. It is the only record of the place once the element has been moved away.
    EXPECT_FLOAT_EQ(m->_val, c.restCoordinate);
    EXPECT_EQ(m->addValue, c.s.addValue == 0 ? 1 : c.s.addValue);
    EXPECT_FLOAT_EQ(m->time, 1.0f);
    EXPECT_FLOAT_EQ(m->alphaVal, 1.0f);
    Run(1.0f);  // nothing moves it until the popup shows
    ExpectVec(Pos(m), c.waits);
  }
}

TEST_F(PopupTest, RestPlacesAreWhereTheScaledCanvasPutsTheElements) {
  // The screen size is static and later tests count on 1280 x 720, so it is put back at the end.
  // The checks in between are EXPECTs, which do not leave the test early, so the restore is
  // reached even when one fails.
  const int w = Screen::width, h = Screen::height;
  Screen::width = 1920;
  Screen::height = 1080;
  MoveUIBase* m = nullptr;
  Batch([&] {
    root = MakeCanvas("Popup");
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // 1920 / 1280 and 1080 / 720 are both 1.5, so the scale is the same whichever axis the scaler
    // follows.
    scaler->referenceResolution = {1280, 720};
    anims = root->AddComponent<ButtonAnims>();
    m = MakeElement<Image>("E", root, {100, 50})->gameObject().AddComponent<MoveUIBase>();
    m->xDir = true, m->addValue = 300;
  });
  EXPECT_FLOAT_EQ(m->_val, 960.0f + 150.0f);  // 1.5 pixels per canvas unit
  // addValue is in world units and is not scaled with the canvas: 1110 + 300 = 1410, not 1110 +
  // 450.
  EXPECT_FLOAT_EQ(Pos(m).x, 1410.0f);
  anims->CallAllAnims();
  Run(1.0f);
  ExpectVec(Pos(m), {1110, 615, 0});
  Screen::width = w;
  Screen::height = h;
}

// The element waits at 740 - 400 = 340. Half a second of delay and then one of its two seconds
// bring it to the curve's value at 0.5, which for linear is 340 + 200 = 540. Curves that overshoot
// must still end exactly on the rest place.
TEST_F(PopupTest, ShowingSlidesToTheRestPlaceAlongTheCurveAfterTheDelay) {
  const Ease curves[] = {Ease::linear, Ease::easeOutBack, Ease::easeInQuad, Ease::spring, Ease::easeInOutSine};
  for (Ease ease : curves) {
    SCOPED_TRACE(EaseName(ease));
    Engine::Get().Reset();
    MoveUIBase* m = MakeOne([&](MoveUIBase& e) {
      e.xDir = true, e.left = true, e.addValue = 400, e.delay = 0.5f, e.time = 2.0f, e.effectType = ease;
    });
    Run(kFrame);
    anims->CallAllAnims();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Pos(m).x, 340.0f) << "still waiting through the delay";
    Run(1.0f);
    EXPECT_NEAR(Pos(m).x, 340.0f + 400.0f * EaseCurve(ease, 0.5f), 1e-2f) << "half way through its time";
    Run(1.0f);
    ExpectVec(Pos(m), rest);
  }
}

// The second show comes with no hide in between. It must aim at the remembered rest places, not
// shift the elements by addValue again from where they now stand.
TEST_F(PopupTest, APopupShownTwiceLandsOnTheSamePlaces) {
  std::vector<MoveUIBase*> elements;
  Batch([&] {
    root = MakeCanvas("Popup");
    anims = root->AddComponent<ButtonAnims>();
    GameObject* panel = &MakeElement<Image>("Panel", root, {0, 0})->gameObject();
    const Slide slides[] = {{.xDir = true, .left = true, .addValue = 500}, {.yDir = true, .up = true, .addValue = 300}};
    for (int i = 0; i < 2; ++i) {
      MoveUIBase* m = MakeElement<Image>("Button" + std::to_string(i), panel, {-50.0f + 100.0f * i, -80})->gameObject().AddComponent<MoveUIBase>();
      m->xDir = slides[i].xDir, m->yDir = slides[i].yDir, m->left = slides[i].left, m->up = slides[i].up;
      m->addValue = slides[i].addValue;
      elements.push_back(m);
    }
  });
  // The panel sits at the screen centre, so its children's offsets count from (640, 360): 640 - 50
  // = 590, 640 + 50 = 690 and 360 - 80 = 280.
  const glm::vec3 places[] = {{590, 280, 0}, {690, 280, 0}};
  Run(kFrame);
  anims->CallAllAnims();
  Run(1.0f);
  for (int i = 0; i < 2; ++i) ExpectVec(Pos(elements[i]), places[i]);
  anims->CallAllAnims();
  Run(0.5f);
  for (int i = 0; i < 2; ++i) ExpectVec(Pos(elements[i]), places[i]);  // not sent away again
  Run(1.0f);
  for (int i = 0; i < 2; ++i) ExpectVec(Pos(elements[i]), places[i]);
}

// The large addValue of 600 tells the two distances apart: showing covers 600 units, but hiding
// moves just 1 from the rest place, so left goes from 740 to 739 and not to 140.
TEST_F(PopupTest, HidingStepsOneWorldUnitAsideHoweverFarTheElementWaited) {
  struct Case {
    Slide s;
    glm::vec3 hidden;
  };
  const Case cases[] = {
      {{.xDir = true, .left = true, .addValue = 600}, {739, 410, 0}},
      {{.xDir = true, .addValue = 600}, {741, 410, 0}},
      {{.yDir = true, .up = true, .addValue = 600}, {740, 411, 0}},
      {{.yDir = true, .addValue = 600}, {740, 409, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "xDir " << c.s.xDir << " left " << c.s.left << " up " << c.s.up);
    Engine::Get().Reset();
    MoveUIBase* m = MakeOne([&](MoveUIBase& e) {
      e.xDir = c.s.xDir, e.yDir = c.s.yDir, e.left = c.s.left, e.up = c.s.up, e.addValue = c.s.addValue;
      e.revdelay = 0.25f, e.effectType = Ease::linear;
    });
    Run(kFrame);
    anims->CallAllAnims();
    Run(1.0f);
    anims->ReverseAll();
    Run(0.25f);
    ExpectVec(Pos(m), rest);  // waiting out revdelay
    Run(1.0f);
    ExpectVec(Pos(m), c.hidden);
  }
}

// left is set and up is not, so both axes shift downwards in value: 740 - 200 = 540 and 410 - 200
// = 210. Hiding then takes 1 off each.
TEST_F(PopupTest, ElementsWithBothDirectionsSlideBackToTheirPlaceOnBothAxes) {
  MoveUIBase* m = MakeOne([](MoveUIBase& e) { e.xDir = e.yDir = e.left = true, e.addValue = 200; });
  ExpectVec(Pos(m), {540, 210, 0});
  Run(kFrame);
  anims->CallAllAnims();
  Run(1.0f);
  ExpectVec(Pos(m), rest);
  anims->ReverseAll();
  Run(1.0f);
  ExpectVec(Pos(m), {739, 409, 0});
}

// The label is created white, so the expected red, green and blue can only come from _textColor.
// The show fade ends at 0.9 s of the default time of 1, while the hide fade uses the full second:
// 0.8 is down to 0.4 after half of it.
TEST_F(PopupTest, ATextFadeIsInvisibleUntilShownFadesToAlphaValAndOutWhenHidden) {
  const Color placed{1.0f, 0.5f, 0.25f, 1.0f};
  MoveUIBase* m = MakeOne(
      [&](MoveUIBase& e) {
        e.IsText = e.alphaFade = true, e.alphaVal = 0.8f, e._textColor = placed, e.effectType = Ease::linear;
        e.xDir = true, e.addValue = 30;  // a fading element does not slide in when shown
      },
      true);
  Text* text = m->GetComponent<Text>();
  EXPECT_EQ(text->color, Color(1.0f, 0.5f, 0.25f, 0.0f));
  Run(1.0f);
  EXPECT_FLOAT_EQ(text->color.a, 0.0f);

  anims->CallAllAnims();
  Run(0.5f);
  EXPECT_NEAR(text->color.a, 0.8f * 0.5f / 0.9f, 1e-4f) << "the show fade lasts time - 0.1";
  Run(0.5f);
  EXPECT_EQ(text->color, Color(1.0f, 0.5f, 0.25f, 0.8f));
  // 770 is the waiting place, 740 + 30: the fade has run but the element has not slid.
  EXPECT_FLOAT_EQ(Pos(m).x, 770.0f);

  anims->ReverseAll();
  Run(0.5f);
  EXPECT_NEAR(text->color.a, 0.4f, 1e-4f);
  Run(0.5f);
  EXPECT_EQ(text->color, Color(1.0f, 0.5f, 0.25f, 0.0f));
  // The step is counted from the rest place, 740 + 1, and not from 770 where the element was
  // standing.
  EXPECT_FLOAT_EQ(Pos(m).x, 741.0f) << "hiding still steps it aside";

  // Shown again while the hide fade runs: the newer fade wins.
  anims->CallAllAnims();
  Run(0.5f);
  anims->ReverseAll();
  Run(0.25f);
  anims->CallAllAnims();
  // Two seconds outlast both show fades and the interrupted hide fade, so a hide fade still
  // running would have pulled the alpha to 0 by now.
  Run(2.0f);
  EXPECT_FLOAT_EQ(text->color.a, 0.8f);
}

// Showing raises the alpha from the placed 0.3 to the default alphaVal of 1. Hiding heads back
// towards 0.3, passing 1 - 0.7 * 0.5 = 0.65 half way, but when the fade is over the alpha is 0,
// not 0.3.
TEST_F(PopupTest, AnImageFadeReturnsToItsPlacedAlphaThenClears) {
  MoveUIBase* m = MakeOne([](MoveUIBase& e) { e.alphaFade = true, e.effectType = Ease::linear; }, false,
                          Color(0.2f, 0.4f, 0.6f, 0.3f));
  Image* image = m->GetComponent<Image>();
  EXPECT_EQ(m->_textColor, Color(0.2f, 0.4f, 0.6f, 0.3f)) << "the placed colour is kept";
  anims->CallAllAnims();
  Run(1.0f);
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
  anims->ReverseAll();
  Run(0.5f);
  EXPECT_NEAR(image->color.a, 0.65f, 1e-4f);  // half way back to 0.3
  Run(0.5f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(PopupTest, ScaleEffectsOnShowAreNotReversed) {
  struct Case {
    const char* name;
    std::function<void(MoveUIBase&)> setup;
    float startScale;
    std::optional<float> firstFrameScale;  // a pop-up jumps to its start scale at once
    float shown;
  };
  const Case cases[] = {
      {"popup from local scale - 0.5", [](MoveUIBase& e) { e.popup = true; }, 1.0f, 0.5f, 1.0f},
      {"popup from _val", [](MoveUIBase& e) { e.popup = true, e._val = 0.2f; }, 1.0f, 0.2f, 1.0f},
      {"scale shrinks by 0.5", [](MoveUIBase& e) { e.scale = true; }, 1.5f, std::nullopt, 1.0f},
      {"scaleF to 1", [](MoveUIBase& e) { e.scaleF = true; }, 0.25f, std::nullopt, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    MoveUIBase* m = MakeOne([&](MoveUIBase& e) {
      e.transform().SetLocalScale({c.startScale, c.startScale, 1.0f});
      c.setup(e);
    });
    Run(kFrame);
    anims->CallAllAnims();
    // Checked before any frame has run, so the start scale has to be set inside CallAllAnims
    // itself and not by the first tween step.
    if (c.firstFrameScale) ExpectVec(m->transform().LocalScale(), {*c.firstFrameScale, *c.firstFrameScale, 1.0f});
    Run(1.0f);
    ExpectVec(m->transform().LocalScale(), {c.shown, c.shown, 1.0f});
    anims->ReverseAll();
    Run(1.0f);
    ExpectVec(m->transform().LocalScale(), {c.shown, c.shown, 1.0f});
  }
}

// _pos is a world position, so the element ends at (100, 200) whatever its anchored place. The
// second half starts one element on its own, without the animator.
TEST_F(PopupTest, MoveToPosAndCallWithReverse) {
  MoveUIBase* m = MakeOne([](MoveUIBase& e) { e.moveToPos = true, e._pos = {100, 200, 0}; });
  anims->CallAllAnims();
  Run(1.0f);
  ExpectVec(Pos(m), {100, 200, 0});

  Engine::Get().Reset();
  m = MakeOne([](MoveUIBase& e) { e.yDir = true, e.addValue = 100, e.time = 0.5f; });
  m->CallWithReverse();
  Run(0.5f);
  ExpectVec(Pos(m), rest);
  Run(1.0f);  // Reverse is called by name at time + 1 = 1.5 s
  ExpectVec(Pos(m), rest);
  // The hide starts at 1.5 s and takes the element's time of 0.5 s, so the step down from 410 to
  // 409 is complete at 2 s.
  Run(0.5f);
  ExpectVec(Pos(m), {740, 409, 0});
}

// No CallAllAnims here: the element starts by itself from 740 + 80 = 820 and is home after its one
// second.
TEST_F(PopupTest, DirectPlayShowsAsSoonAsCreated) {
  MoveUIBase* m = MakeOne([](MoveUIBase& e) { e.xDir = e.directPlay = true, e.addValue = 80; });
  Run(1.0f);
  ExpectVec(Pos(m), rest);
}

TEST_F(PopupTest, TheAnimatorStartsEveryElementBelowItAndSwitchesItsOverlay) {
  std::vector<MoveUIBase*> elements;
  Image* dim = nullptr;
  Batch([&] {
    root = MakeCanvas("Popup");
    anims = root->AddComponent<ButtonAnims>();
    dim = MakeElement<Image>("Dim", root, {0, 0});
    anims->blackScreen = true;
    anims->_blackTexture = &dim->gameObject();
    GameObject* panel = &MakeElement<Image>("Panel", root, {0, 0})->gameObject();
    for (int i = 0; i < 3; ++i) {
      // One element hangs directly on the root and two sit inside the panel, so the animator has
      // to search deeper than its own children.
      MoveUIBase* m = MakeElement<Image>("E" + std::to_string(i), i == 0 ? root : panel, {0, 0})->gameObject().AddComponent<MoveUIBase>();
      m->xDir = true, m->addValue = 100;
      elements.push_back(m);
    }
  });
  Run(kFrame);
  EXPECT_EQ(anims->_buttons.size(), 3u);
  EXPECT_TRUE(anims->firstTime);
  // The element goes away after the animator has listed it. CallAllAnims must cope with the stale
  // entry and still start the other two, and elements[1] must not be used from here on.
  Engine::Get().Destroy(&elements[1]->gameObject());
  Run(kFrame);
  anims->CallAllAnims();
  EXPECT_TRUE(dim->enabled());
  Run(1.0f);
  EXPECT_FLOAT_EQ(Pos(elements[0]).x, 640.0f);
  EXPECT_FLOAT_EQ(Pos(elements[2]).x, 640.0f);
  anims->ReverseAll();
  // The overlay goes off as soon as hiding begins, before the elements have moved.
  EXPECT_FALSE(dim->enabled());

  // Without blackScreen the overlay is left as it is.
  anims->blackScreen = false;
  anims->CallAllAnims();
  EXPECT_FALSE(dim->enabled());
}

// Nothing calls CallAllAnims: mb_IsOnStart makes the animator do it. The extra frame allows for
// that start before the one-second slide from 410 - 60 = 350.
TEST_F(PopupTest, ShownOnItsFirstFrameWhenAsked) {
  MoveUIBase* m = nullptr;
  Batch([&] {
    root = MakeCanvas("Popup");
    anims = root->AddComponent<ButtonAnims>();
    anims->mb_IsOnStart = true;
    m = MakeElement<Image>("E", root, {100, 50})->gameObject().AddComponent<MoveUIBase>();
    m->yDir = true, m->addValue = 60;
  });
  Run(kFrame + 1.0f);
  ExpectVec(Pos(m), rest);
}

// Goes through the three states of the hook: not set, set but returning null, and returning a
// panel. Only the last may change the panel, and only on hiding; x and y go to 0 at once while z
// stays 1.
TEST_F(PopupTest, HidingCollapsesTheMenusLanguagePanelOnlyWhenTheMenuHasOne) {
  MakeOne([](MoveUIBase&) {});
  GameObject* panel = Make("LanguagePanel");
  Run(kFrame);

  anims->ReverseAll();  // no main menu in this scene
  ExpectVec(panel->transform().LocalScale(), {1, 1, 1});
  ButtonAnims::menuLanguagePanel = [] { return static_cast<GameObject*>(nullptr); };
  anims->ReverseAll();  // a menu without a language panel
  ExpectVec(panel->transform().LocalScale(), {1, 1, 1});
  ButtonAnims::menuLanguagePanel = [panel] { return panel; };
  anims->CallAllAnims();
  ExpectVec(panel->transform().LocalScale(), {1, 1, 1});
  anims->ReverseAll();
  ExpectVec(panel->transform().LocalScale(), {0, 0, 1});
}

}  // namespace
}  // namespace widget_test
