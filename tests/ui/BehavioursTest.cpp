// The small behaviours: pulses, spins, blinks, scrolls, frame animations, button effects, the
// frame-rate label and the holders, each with the defaults and timings it is built with.
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "support/Scratch.h"
#include "WidgetFixture.h"
#include "platform/core/Registry.h"
#include "platform/input/InputSystem.h"
#include "platform/input/RawInputEvent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/GUITexture.h"
#include "ui/ButtonEffects.h"
#include "ui/FPSDisplay.h"
#include "ui/KeepAlive.h"
#include "ui/PulseAnims.h"
#include "ui/SpinAnims.h"
#include "ui/SurfaceAnims.h"
#include "ui/UIAnimation.h"
#include "ui/UIAnimationForBetween.h"

namespace widget_test {
namespace {

// Puts one behaviour at a time on a fresh object, runs the engine for a known number of frames and
// compares scale, colour, angle, texture or text with values worked out by hand. Frames normally
// last kFrame, 0.125 s, which adds up exactly in binary, so an event due at 0.5 s falls on the
// fourth frame; the short pulses need the finer step here. Fields that a behaviour reads as it
// starts are set inside a Batch or while its object is inactive. Table tests reset the engine for
// each row, so no tween or object carries over to the next one.
constexpr float kFine = 0.025f;  // frames for the short pulses

class BehavioursTest : public WidgetTest {
 protected:
  // Time scale is a global that the paused-game test leaves at 0; it goes back to 1 here, so that
  // later tests do not run with time standing still.
  void TearDown() override {
    Time::timeScale = 1.0f;
    WidgetTest::TearDown();
  }
};

TEST_F(BehavioursTest, PulsesKeepTheirDefaultsAndTimings) {
  struct Sample {
    float at;  // seconds after the first frame
    glm::vec3 scale;
  };
  struct Case {
    const char* name;
    std::function<void(GameObject&)> add;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      {"ScaleObj: from 0.9 and back over 1 s, ping-pong",
       [](GameObject& g) { g.AddComponent<ScaleObj>(); },
       {{0.0f, {0.9f, 0.9f, 1}}, {0.5f, {0.95f, 0.95f, 1}}, {1.0f, {1, 1, 1}}, {2.0f, {0.9f, 0.9f, 1}}}},
      {"ScaleObjDelay: the same swing after _delay",
       [](GameObject& g) { g.AddComponent<ScaleObjDelay>()->_delay = 1.0f; },
       {{0.95f, {1, 1, 1}}, {1.05f, {0.9f, 0.9f, 1}}, {2.05f, {1, 1, 1}}}},
      {"ButtonScaleAnim: to 1.1 on all axes in 0.2 s and back",
       [](GameObject& g) { g.AddComponent<ButtonScaleAnim>(); },
       {{0.1f, {1.05f, 1.05f, 1.05f}}, {0.2f, {1.1f, 1.1f, 1.1f}}, {0.4f, {1, 1, 1}}, {0.6f, {1.1f, 1.1f, 1.1f}}}},
      {"ButtonAnimationForAds: the same pulse",
       [](GameObject& g) { g.AddComponent<ButtonAnimationForAds>(); },
       {{0.2f, {1.1f, 1.1f, 1.1f}}, {0.4f, {1, 1, 1}}}},
      {"PingPong: times 1.3 in 0.3 s, half a second after it is enabled",
       [](GameObject& g) { g.AddComponent<PingPong>()->effectType = Ease::linear; },
       // Enabled one frame before the first: 0.8 s and 1.1 s after it was enabled.
       {{0.45f, {1, 1, 1}}, {0.775f, {1.3f, 1.3f, 1}}, {1.075f, {1, 1, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    GameObject* g = Make("Pulse");
    c.add(*g);
    Engine::Get().Frame(kFine);
    float now = 0.0f;
    for (const Sample& s : c.samples) {
      SCOPED_TRACE(testing::Message() << "at " << s.at);
      // Sample times are absolute but Run takes a duration, so only the gap since the previous
      // sample is run. ButtonScaleAnim, for example, moves 0.1 in 0.2 s, or 0.0125 per fine frame,
      // which is why the tolerance below lets a value be one such frame off.
      Run(s.at - now, kFine);
      now = s.at;
      // One fine frame of slack: delayed calls land on the first frame at or after their time.
      ExpectVec(g->transform().LocalScale(), s.scale, 0.0151f);
    }
  }
}

TEST_F(BehavioursTest, ButtonAnimControlSwitchesWhatItHasWhenEnabled) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    Engine::Get().Reset();
    GameObject* button = Make("WatchVideo");
    Animator* animator = button->AddComponent<Animator>();
    ScaleObjDelay* pulse = button->AddComponent<ScaleObjDelay>();
    // Both components start in the opposite state to the one asked for, so the checks below can
    // pass only if the control really switched them.
    animator->SetEnabled(!on);
    pulse->SetEnabled(!on);
    GameObject* holder = Make("Holder");
    // The holder stays inactive while the control's fields are filled in. Activating it afterwards
    // is what makes the control act, with its targets and BoolVal already in place.
    holder->SetActive(false);
    ButtonAnimControl* control = holder->AddComponent<ButtonAnimControl>();
    control->ANimObj = animator;
    control->ScaleCompnnt = pulse;  // banimComp left unset: skipped
    control->BoolVal = on;
    holder->SetActive(true);
    EXPECT_EQ(animator->enabled(), on);
    EXPECT_EQ(pulse->enabled(), on);
  }
}

TEST_F(BehavioursTest, GlowingASwapsItsTwoColoursEveryTargetTime) {
  Image* image = MakeElement<Image>("Glow", MakeCanvas("C"), {0, 0});
  glowingA* glow = image->gameObject().AddComponent<glowingA>();
  glow->_color1 = Color::Red();
  glow->_color2 = Color::Blue();
  // Three frames reach 0.375 s and leave the image untouched. The fourth reaches 0.5 s and brings
  // the first swap, which goes to _color2 and sets colorTag to 1; the next half second returns to
  // _color1 and tag 0.
  Run(0.375f);
  EXPECT_EQ(image->color, Color::White());
  Run(kFrame);
  EXPECT_EQ(image->color, Color::Blue());
  EXPECT_EQ(glow->colorTag, 1);
  Run(0.5f);
  EXPECT_EQ(image->color, Color::Red());
  EXPECT_EQ(glow->colorTag, 0);
}

TEST_F(BehavioursTest, UVMappingScrollsItsOwnCopyOfTheMaterial) {
  GameObject* belt = Make("Belt");
  MeshRenderer* r = belt->AddComponent<MeshRenderer>();
  auto shared = Material::Create("belt", Color::White());
  shared->mainTextureOffset = {0.1f, 0.2f};
  r->SetSharedMaterial(shared);
  UVMapping* uv = belt->AddComponent<UVMapping>();
  uv->mf_XSpeed = 0.5f;
  uv->mf_YSpeed = 3.0f;  // not switched on
  uv->mb_IsXMovement = true;
  Run(1.0f);
  ASSERT_NE(uv->_Material, nullptr);
  // The scrolling must happen on a separate material. If the shared one moved, its offset would
  // change for everything else drawn with it, which the last check of this test rules out.
  EXPECT_NE(uv->_Material, shared);
  EXPECT_NEAR(uv->_Material->mainTextureOffset.x, 0.1f + 0.5f * 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(uv->_Material->mainTextureOffset.y, 0.2f);
  EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.1f, 0.2f));
}

TEST_F(BehavioursTest, RotateObjectEasesItsSpinUpAfterItsDelay) {
  GameObject* fan = Make("Fan");
  RotateObject* rot = nullptr;
  // The delay has to be set before the batch closes, because the component reads it on starting.
  // With the default of 0, as in the second half of this test, MakeRun is already true before any
  // frame has run.
  Batch([&] {
    rot = fan->AddComponent<RotateObject>();
    rot->m_delay = 1.0f;
    rot->RotateOffset = {0, 0, 80};
  });
  Run(0.875f);
  EXPECT_FALSE(rot->MakeRun);
  EXPECT_NEAR(fan->transform().EulerAngles().z, 0.0f, 1e-4f);
  Run(0.125f);  // CanRun at 1 s, after this frame's Update
  EXPECT_TRUE(rot->MakeRun);
  Run(kFrame);
  EXPECT_NEAR(rot->RotateMulti.z, 10.0f, 1e-4f);  // Lerp(0, 80, 0.125)
  Run(kFrame);
  EXPECT_NEAR(rot->RotateMulti.z, 10.0f + 70.0f * 0.125f, 1e-4f);
  // A frame adds the whole of RotateMulti to the angle, with no frame-time factor: 10 degrees in
  // the first running frame and 18.75 in the second give 28.75. Frame time enters only through the
  // easing towards RotateOffset.
  EXPECT_NEAR(fan->transform().EulerAngles().z, 10.0f + 18.75f, 1e-3f);

  Engine::Get().Reset();
  fan = Make("Fan");
  Batch([&] { rot = fan->AddComponent<RotateObject>(); });  // m_delay 0: runs at once
  EXPECT_TRUE(rot->MakeRun);
}

TEST_F(BehavioursTest, RotateComponentTurnsBySpeedTimesTheFirstFrameTime) {
  GameObject* wheel = Make("Wheel");
  rotateComponent* r = wheel->AddComponent<rotateComponent>();
  r->zz = 30.0f;
  r->speed = 2.0f;
  Run(kFrame);
  // The first frame turns zz into a fixed step: 30 * 2 * 0.125 = 7.5 degrees. The five frames of
  // 0.05 s that follow reuse it, so six steps in all make 45 degrees.
  EXPECT_FLOAT_EQ(r->zz, 7.5f);
  Run(0.25f, 0.05f);  // later frame times do not change the step
  EXPECT_NEAR(wheel->transform().EulerAngles().z, 7.5f * 6.0f, 1e-3f);
}

TEST_F(BehavioursTest, UIAnimationShowsItsFramesInTurnAndLoopsWhenAsked) {
  // Every sprite gets a texture of its own, so comparing pointers tells which frame is showing.
  // The sprites are held here by shared pointers and therefore survive the engine resets below.
  std::vector<std::shared_ptr<Sprite>> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(Sprite::Create(std::make_shared<Texture2D>(4, 4)));

  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Engine::Get().Reset();
    GameObject* spinner = Make("Spinner");
    GUITexture* screen = spinner->AddComponent<GUITexture>();
    UIAnimation* anim = spinner->AddComponent<UIAnimation>();
    anim->_loading = frames;
    anim->fromStart = true;
    anim->loop = loop;
    Engine::Get().Frame(kFine);
    EXPECT_EQ(screen->texture, frames[0]->texture);
    // What shows after each further 0.1 s. Without loop the animation stays on the last frame,
    // index 2; with loop it wraps to 0 and goes on to 1.
    const int expected[] = {1, 2, loop ? 0 : 2, loop ? 1 : 2};
    for (int shown : expected) {
      Run(0.1f, kFine);
      EXPECT_EQ(screen->texture, frames[shown]->texture);
    }
  }

  // On request, on a world sprite.
  Engine::Get().Reset();
  GameObject* marker = Make("Marker");
  SpriteRenderer* sprite = marker->AddComponent<SpriteRenderer>();
  UIAnimation* anim = Make("Animator")->AddComponent<UIAnimation>();
  anim->_loading = frames;
  anim->sprites = true;
  anim->_spriteTarget = sprite;
  // fromStart is not set here, so half a second passes with no sprite shown. AnimateTexture then
  // shows frame 0 at once, without waiting for an engine frame.
  Run(0.5f);
  EXPECT_EQ(sprite->sprite, nullptr);
  anim->AnimateTexture();
  EXPECT_EQ(sprite->sprite, frames[0]);
  Run(0.125f);
  EXPECT_EQ(sprite->sprite, frames[1]);

  // The list is emptied while the earlier run still has its third frame to show. Neither that run
  // nor the new request may index into the empty list, and the sprite on screen stays as it was.
  anim->_loading.clear();
  anim->loop = true;
  anim->AnimateTexture();  // no frames: nothing runs
  Run(0.5f);
  EXPECT_EQ(sprite->sprite, frames[1]);
}

TEST_F(BehavioursTest, UIAnimationForBetweenSlidesInWhileTheGameIsPaused) {
  UIAnimationForBetween* a = nullptr;
  Batch([&] {
    Image* banner = MakeElement<Image>("Banner", MakeCanvas("C"), {100, 50});
    a = banner->gameObject().AddComponent<UIAnimationForBetween>();
    a->xDir = a->left = true;
    a->addValue = 300;
    a->effectType = Ease::linear;
  });
  // With the time scale at 0 the slide can advance only on unscaled time. The banner rests at x =
  // 740, kept in _val, and starts addValue to the left of it at 440; linear easing puts it at 440
  // + 150 = 590 after half of its one-second run.
  Time::timeScale = 0.0f;
  Engine::Get().Frame(kFrame);
  EXPECT_FLOAT_EQ(a->transform().Position().x, 440.0f);
  EXPECT_FLOAT_EQ(a->_val, 740.0f);
  Run(0.5f);
  EXPECT_NEAR(a->transform().Position().x, 590.0f, 1e-3f);
  Run(0.5f);
  EXPECT_NEAR(a->transform().Position().x, 740.0f, 1e-3f);
  a->ReverseAnimate();
  Run(1.0f);
  EXPECT_NEAR(a->transform().Position().x, 739.0f, 1e-3f);
}

TEST_F(BehavioursTest, BtnEffectThrobsUntilSwitchedOff) {
  Image* image = MakeElement<Image>("Glow", MakeCanvas("C"), {0, 0});
  BtnEffect* fx = image->gameObject().AddComponent<BtnEffect>();
  fx->mb_IsStartOnAwake = fx->mb_colorEffect = true;
  // The extra kFrame is the frame in which the effect starts; the whole second after it is one leg
  // of the throb, and the next second leads back to white.
  Run(kFrame + 1.0f);
  EXPECT_EQ(image->color, Color(0.0f, 1.0f, 1.0f, 1.0f));  // cyan at the end of a leg
  Run(1.0f);
  EXPECT_EQ(image->color, Color::White());
  fx->BtnEffectOff();
  EXPECT_EQ(Tween::Count(&image->gameObject()), 0);

  fx->mb_colorEffect = false;
  fx->BtnEffectOn();
  // StopByName returns how many tweens it stopped, so this shows that switching on started exactly
  // one under that name. It also clears the way for the second BtnEffectOn, whose leg is then
  // timed from its beginning.
  EXPECT_EQ(Tween::StopByName(&image->gameObject(), "BtnEffect"), 1);
  fx->BtnEffectOn();
  Run(1.0f);
  ExpectVec(image->transform().LocalScale(), {0.0025f, 0.0025f, 1.0f}, 1e-5f);
}

// A scenery button in front of the main camera, pressed through real touches.
TEST_F(BehavioursTest, ClickButtonEffectSqueezesOnItsColliderAndSpringsBack) {
  GameObject* cam = Make("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  Image* image = nullptr;
  ClickButtonEffect* fx = nullptr;
  // Position and scale are set before the batch closes because the effect records the object's
  // scale in _scale as its size to spring back to. Recorded too early, it would not be the 2
  // expected below.
  Batch([&] {
    GameObject* button = Make("PlayButton");
    button->transform().SetPosition({0, 0, 5});
    button->transform().SetLocalScale({2, 2, 2});
    button->AddComponent<BoxCollider>();
    image = button->AddComponent<Image>();  // something for the colour tweens to reach
    fx = button->AddComponent<ClickButtonEffect>();
  });
  GameObject* button = &fx->gameObject();
  ExpectVec(fx->_scale, {2, 2, 2});
  ASSERT_TRUE(ColliderTouch::Hits(*button, 640, 360));
  EXPECT_FALSE(ColliderTouch::Hits(*button, 10, 10));

  InputSystem::Get().Push(RawInputEvent::FingerDown(7, {640, 360}));
  Run(kFrame + 0.25f);
  EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 1.0f));
  Run(0.125f);  // the squeeze ends at 0.3 s and hands over to the punch
  // The squeeze goes to 0.9 of the recorded size, 2 * 0.9 = 1.8. The punch is swinging around that
  // value at this moment, hence the wide tolerance; half a second later it has settled and is
  // compared closely.
  EXPECT_NEAR(button->transform().LocalScale().x, 1.8f, 0.2f);
  Run(0.5f);
  ExpectVec(button->transform().LocalScale(), {1.8f, 1.8f, 1.8f});

  InputSystem::Get().Push(RawInputEvent::FingerUp(7, {640, 360}));
  Run(kFrame + 0.375f);
  ExpectVec(button->transform().LocalScale(), {2, 2, 2});
  EXPECT_EQ(image->color, Color::White());

  // A press that starts beside it does nothing.
  InputSystem::Get().Push(RawInputEvent::FingerDown(8, {10, 10}));
  Run(kFrame);
  EXPECT_EQ(Tween::Count(button), 0);
  // The finger is lifted again so that the input system, which is shared between tests, is not
  // left with a touch held down.
  InputSystem::Get().Push(RawInputEvent::FingerUp(8, {10, 10}));
  Run(kFrame);
}

TEST_F(BehavioursTest, CanvasButtonsDipWhenPressedAndSpringToTheirSize) {
  struct Case {
    const char* name;
    bool makelarge;
    // Scale factors right after the press and once the release has finished. The object's name
    // picks the resting size: 1 for Brake, 1.2 for Halt, 1.5 for Horn. A press goes 0.2 below
    // that, or 0.2 above it when makelarge is set.
    float pressed, released;
  };
  const Case cases[] = {
      {"Brake", false, 0.8f, 1.0f},
      {"Brake", true, 1.2f, 1.0f},
      {"Halt", false, 1.0f, 1.2f},
      {"Horn", false, 1.3f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " makelarge " << c.makelarge);
    Engine::Get().Reset();
    UIButtonClickAnimation* a = MakeElement<Image>(c.name, MakeCanvas("C"), {0, 0})->gameObject().AddComponent<UIButtonClickAnimation>();
    a->makelarge = c.makelarge;
    Run(kFrame);
    // The handlers are called directly with empty event data. The dip is immediate, so no frame is
    // run before it is checked, while the release is animated and gets a quarter of a second.
    a->OnPointerDown({});
    ExpectVec(a->transform().LocalScale(), glm::vec3(c.pressed));
    a->OnPointerUp({});
    Run(0.25f);
    ExpectVec(a->transform().LocalScale(), glm::vec3(c.released));
  }
}

TEST_F(BehavioursTest, OnMouseDownEffectPlaysOnlyWhenNothingAnimatesIt) {
  GameObject* g = Make("Coin");
  g->transform().SetLocalPosition({0, 2, 0});
  g->transform().SetLocalScale({2, 3, 4});
  OnMouseDownEffect* fx = g->AddComponent<OnMouseDownEffect>();
  fx->scale = fx->posY = true;
  fx->OnPressed();
  // A press takes effect at once: x and y shrink to 0.8 of their size (2 to 1.6, 3 to 2.4), z
  // becomes 0.5 and y drops by 0.1. Size and place then return over the next half second.
  ExpectVec(g->transform().LocalScale(), {1.6f, 2.4f, 0.5f});
  ExpectVec(g->transform().LocalPosition(), {0, 1.9f, 0});
  Run(0.25f);
  const glm::vec3 midway = g->transform().LocalScale();
  // A press that was not ignored would put the scale back to its pressed values, so an unchanged
  // midway scale proves the guard works.
  fx->OnPressed();  // still animating: ignored
  ExpectVec(g->transform().LocalScale(), midway);
  Run(0.25f);
  ExpectVec(g->transform().LocalScale(), {2, 3, 4});
  ExpectVec(g->transform().LocalPosition(), {0, 2, 0});
}

TEST_F(BehavioursTest, FPSDisplayShowsTheSmoothedFrameTime) {
  FPSDisplay* fps = Make("FPS")->AddComponent<FPSDisplay>();
  Run(kFrame);
  // The smoothed time starts at 0 and moves a tenth of the way to the latest frame time on each
  // frame. The first frame gives 0.125 * 0.1 = 12.5 ms, or 80 fps; the second gives 12.5 + 112.5 *
  // 0.1 = 23.75 ms, shown as 23.8 ms and 42 fps.
  EXPECT_FLOAT_EQ(fps->deltaTime, 0.0125f);
  EXPECT_EQ(fps->label()->text, "12.5 ms (80 fps)");
  Run(kFrame);
  EXPECT_FLOAT_EQ(fps->deltaTime, 0.0125f + (0.125f - 0.0125f) * 0.1f);
  EXPECT_EQ(fps->label()->text, "23.8 ms (42 fps)");
  EXPECT_EQ(fps->label()->fontSize, 18);  // 2 * 720 / 80
  EXPECT_EQ(fps->label()->color, Color(0.0f, 0.0f, 0.5f, 1.0f));
  const glm::vec2 size = fps->label()->gameObject().GetComponent<RectTransform>()->sizeDelta();
  EXPECT_EQ(size, glm::vec2(1280.0f, 14.0f));  // 2 * 720 / 100 in whole pixels
}

TEST_F(BehavioursTest, DontDestroyKeepsItsObjectThroughASceneChange) {
  Make("Spinner")->AddComponent<DontDestroy>();
  Make("Level");
  Engine::Get().DestroySceneObjects();
  Run(kFrame);
  EXPECT_NE(GameObject::Find("Spinner"), nullptr);
  EXPECT_EQ(GameObject::Find("Level"), nullptr);
}

TEST_F(BehavioursTest, BallsScoreByLevelIntoTheStaticAndTheStore) {
  // Declared first so that the directory outlives the open store; the store is closed at the end
  // of the test, before the directory goes out of scope.
  const testsupport::TempDir scratch;
  PlayerPrefs::Open(scratch.File("prefs.sqlite"));
  ScoreManager::score = 0;
  PlayerPrefs::SetInt("Score", 5);
  for (int level : {2, 1}) {
    ballDestroy* ball = Make("Ball")->AddComponent<ballDestroy>();
    ball->level = level;
    // giveScore is worked out from level during the first frame, so level may still be set after
    // the component has been added, but must be set before this.
    Run(kFrame);
    EXPECT_EQ(ball->giveScore, level == 2 ? 20 : 10);
    ball->gameObject().SendMessage("ScoreOnDestroy");
  }
  EXPECT_EQ(ScoreManager::score, 30);
  // The store began at 5 and the static score at 0. Getting 35 here and 30 there shows that points
  // are added to the stored value, not that the static is copied over it.
  EXPECT_EQ(PlayerPrefs::GetInt("Score"), 35);
  PlayerPrefs::Close();
  ScoreManager::score = 0;
}

// Scenes refer to components by these strings, so renaming a class or dropping its registration
// would stop them from finding it. Lookup is by exact spelling, including the lower-case and
// unusual names.
TEST_F(BehavioursTest, EveryBehaviourIsKnownToScenesByItsName) {
  for (const char* name : {"ButtonAnims", "MoveUIBase", "ScaleObj", "ScaleObjDelay", "ButtonScaleAnim", "ButtonAnimControl",
                           "ButtonAnimationForAds", "PingPong", "glowingA", "UVMapping", "RotateObject", "rotateComponent",
                           "UIAnimation", "UIAnimationForBetween", "BtnEffect", "ClickButtonEffect", "UIButtonClickAnimation",
                           "OnMouseDownEffect", "FPSDisplay", "DontDestroy", "ballDestroy", "ScoreManager",
                           "SelectedLevelAnimation"}) {
    EXPECT_NE(ComponentRegistry::Get().Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace widget_test
