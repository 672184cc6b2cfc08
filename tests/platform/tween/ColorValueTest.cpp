// Colour and fade tweens through ColorTarget, and value tweens with their update callbacks.
#include "TweenFixture.h"

namespace {

// A popup: a panel with a label and an icon that is switched off for now.
struct Popup {
  GameObject* panel;
  Tint *panelTint, *labelTint, *iconTint;
};

// Builds a chain, panel > label > icon, not two siblings, so a tween that reaches the icon has
// gone down two levels and has not skipped an inactive object. Each tint gets its own colour at
// alpha 1, which makes a mixed-up or overwritten channel visible.
Popup MakePopup() {
  Engine& e = Engine::Get();
  GameObject* panel = e.CreateObject("panel");
  GameObject* label = e.CreateObject("label", &panel->transform());
  GameObject* icon = e.CreateObject("icon", &label->transform());
  icon->SetActive(false);
  Popup p{panel, panel->AddComponent<Tint>(), label->AddComponent<Tint>(), icon->AddComponent<Tint>()};
  p.panelTint->color = Color(1, 0, 0, 1);
  p.labelTint->color = Color(0, 1, 0, 1);
  p.iconTint->color = Color(0, 0, 1, 1);
  return p;
}

TEST_F(TweenTest, FadeReachesEveryColourBelowTheObjectAndOnlyItsAlpha) {
  struct Case {
    bool includeChildren;
    float panel, label, icon;  // alpha half way
  };
  const Case cases[] = {{true, 0.5f, 0.5f, 0.5f}, {false, 0.5f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.includeChildren ? "with children" : "object only");
    Engine::Get().Reset();
    // Built again for each row, because the fade of the row before has already changed the alphas.
    // Two frames of 0.25 s take a one-second linear fade from 1 to 0.5.
    Popup p = MakePopup();
    Tween::FadeTo(p.panel, {.alpha = 0, .time = 1, .ease = Ease::linear, .includeChildren = c.includeChildren});
    Frames(2);
    EXPECT_FLOAT_EQ(p.panelTint->color.a, c.panel);
    EXPECT_FLOAT_EQ(p.labelTint->color.a, c.label);
    EXPECT_FLOAT_EQ(p.iconTint->color.a, c.icon);
    EXPECT_EQ(p.panelTint->color, Color(1, 0, 0, c.panel)) << "red, green and blue untouched";
    EXPECT_EQ(p.iconTint->color, Color(0, 0, 1, c.icon));
  }
}

TEST_F(TweenTest, FadeFromStartsInvisibleAndComesBack) {
  Popup p = MakePopup();
  p.labelTint->color.a = 0.8f;
  Tween::FadeFrom(p.panel, {.alpha = 0, .time = 0.5f, .delay = 0.5f});
  // No frame has run yet, so the start alpha is applied by the call itself and not when the delay
  // ends; otherwise the popup would flash up for half a second first.
  EXPECT_EQ(p.panelTint->color.a, 0);
  EXPECT_EQ(p.labelTint->color.a, 0);
  // 1.25 s in all, past the 0.5 s delay and the 0.5 s fade.
  Frames(5);
  EXPECT_FLOAT_EQ(p.panelTint->color.a, 1);
  EXPECT_FLOAT_EQ(p.labelTint->color.a, 0.8f) << "each colour goes back to its own alpha";
}

TEST_F(TweenTest, ColourTweensTheChannelsItNames) {
  GameObject* g = Make();
  auto* tint = g->AddComponent<Tint>();
  Tween::ColorTo(g, {.r = 0, .b = 0.5f, .time = 1, .ease = Ease::linear, .loop = Loop::pingPong});
  Frames(2);
  tint->color.g = 0.2f;  // channels the tween does not name belong to whoever sets them
  tint->color.a = 0.3f;
  // One second is up here, so red has gone from 1 to 0 and blue from 1 to 0.5. Two frames later
  // the way back is half done: red 0.5, blue 0.75.
  Frames(2);
  EXPECT_EQ(tint->color, Color(0, 0.2f, 0.5f, 0.3f));
  Frames(2);
  EXPECT_EQ(tint->color, Color(0.5f, 0.2f, 0.75f, 0.3f)) << "on its way back";
}

TEST_F(TweenTest, ColourOfADestroyedComponentIsLeftAlone) {
  Popup p = MakePopup();
  Tween::ColorTo(p.panel, {.color = Color::Black(), .time = 1, .ease = Ease::linear});
  Frames(1);
  // Only the component goes, while the label object stays as the icon's parent. The tween is
  // already under way, so it has to notice the loss on a later frame, and labelTint must not be
  // read from here on.
  Engine::Get().Destroy(p.labelTint);
  Frames(3);  // the label's colour is gone; the rest still gets there
  EXPECT_EQ(p.panelTint->color, Color::Black());
  EXPECT_EQ(p.iconTint->color, Color::Black());
}

TEST_F(TweenTest, ValueTweenHandsEveryValueToItsCallbacks) {
  GameObject* element = Make("element");
  auto* r = element->AddComponent<Receiver>();
  std::vector<float> direct;
  Tween::ValueTo(element, {.from = 2,
                           .to = 4,
                           .time = 1,
                           .ease = Ease::easeInQuad,
                           .onUpdate = "OnValue",
                           .onUpdateFn = [&](float v) { direct.push_back(v); },
                           .onComplete = "Done"});
  // Two frames more than the tween needs, so a final value handed out twice would show up as a
  // fifth entry.
  Frames(6);
  // 2 + 2 t^2 at t = 0.25, 0.5, 0.75, 1, the last one once, just before the completion call.
  const std::vector<float> expected = {2.125f, 2.5f, 3.125f, 4};
  EXPECT_EQ(direct, expected);
  ASSERT_EQ(r->values.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(r->values[i], expected[i]);
  EXPECT_EQ(r->done, 1);
}

TEST_F(TweenTest, ValueUpdatesGoToTheirOwnTarget) {
  GameObject* driver = Make("driver");
  GameObject* label = Make("label");
  auto* own = driver->AddComponent<Receiver>();
  auto* target = label->AddComponent<Receiver>();
  // Both objects carry a receiver, so values sent to the driver by mistake would be caught in its
  // list.
  Tween::ValueTo(driver, {.from = 1, .to = 0, .time = 0.5f, .ease = Ease::linear, .onUpdate = "OnValue",
                          .onUpdateTarget = label});
  Frames(3);
  EXPECT_TRUE(own->values.empty());
  EXPECT_EQ(target->values, (std::vector<float>{0.5f, 0}));
}

}  // namespace
