/*
 * Covers the elements placed by screen fraction and pixel offset, the animator that shows and
 * hides child objects by named flags, and the setting of component fields from JSON as a scene
 * load does it. The field tests go through the component registry: a field is found by name, its
 * setter reads the JSON, and problems are collected in a context instead of stopping the run. The
 * last test checks which part of a filled image is visible.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/GUIText.h"
#include "platform/ui/GUITexture.h"

using ::testing::ElementsAre;

TEST_F(UiTest, GUITextureHitTestUsesThePixelInsetWithLeftAndBottomEdgesInside) {
  GameObject* g = Engine::Get().CreateObject("PlayButton");
  g->transform().SetLocalScale({0, 0, 1});  // a plain pixel-sized texture
  GUITexture* t = g->AddComponent<GUITexture>();
  t->pixelInset = {100, 50, 200, 100};
  struct Case {
    glm::vec2 p;
    bool inside;
  } cases[] = {{{100, 50}, true},    {{299.9f, 149.9f}, true}, {{300, 100}, false},
               {{200, 150}, false},  {{99.9f, 60}, false},     {{150, 49.9f}, false}};
  for (const Case& c : cases) EXPECT_EQ(t->HitTest(c.p), c.inside) << c.p.x << "," << c.p.y;

  // The position is a fraction of the screen and the inset is added to it.
  g->transform().SetPosition({0.5f, 0.25f, 3});
  // On the 1280 x 720 test screen the position gives (640, 180), and the inset adds (100, 50) to
  // it.
  EXPECT_EQ(t->GetScreenRect(), (Rect{740, 230, 200, 100}));
  EXPECT_TRUE(t->HitTest({740, 230}));
}

TEST_F(UiTest, GUITextureScaleAddsAShareOfTheScreenAroundItsPosition) {
  GameObject* g = Engine::Get().CreateObject("Selected");
  g->transform().SetPosition({0.5f, 0.5f, 0});
  g->transform().SetLocalScale({0.2f, 0.2f, 1});
  GUITexture* t = g->AddComponent<GUITexture>();
  t->pixelInset = {-50, -20, 100, 40};
  // A scale of 0.2 gives 256 x 144 pixels centred on (640, 360), so the left edge is 512 before
  // the inset. The inset then shifts the corner by (-50, -20) and adds its own 100 x 40 to the
  // size.
  const Rect r = t->GetScreenRect();
  EXPECT_NEAR(r.x, 640 - 128 - 50, 1e-3f);
  EXPECT_NEAR(r.y, 360 - 72 - 20, 1e-3f);
  EXPECT_NEAR(r.width, 256 + 100, 1e-3f);
  EXPECT_NEAR(r.height, 144 + 40, 1e-3f);
}

TEST_F(UiTest, LegacyElementsDrawByDepthAndTextsSitAtTheirOffset) {
  auto make = [](const std::string& name, float z) {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition({0.25f, 0.5f, z});
    return g;
  };
  GUITexture* front = make("front", 10)->AddComponent<GUITexture>();
  GUITexture* back = make("back", -1)->AddComponent<GUITexture>();
  GUIText* label = make("label", 2)->AddComponent<GUIText>();
  label->pixelOffset = {0, -7};
  GUITexture* hidden = make("hidden", 5)->AddComponent<GUITexture>();
  hidden->SetEnabled(false);
  // Depth is the z position, lowest first: -1, 2, 10. The elements were made in another order, so
  // creation order cannot pass by chance. The hidden one at z 5 would come between label and
  // front.
  EXPECT_THAT(GUIElement::ElementsInDrawOrder(), ElementsAre(back, label, front));
  // A quarter of 1280 is 320, and half of 720 is 360, less the offset of 7.
  EXPECT_EQ(label->ScreenPosition(), glm::vec2(320, 353));
}

TEST_F(UiTest, AnimatorRecordsDeclaredBoolsAndShowsBoundObjects) {
  GameObject* g = Engine::Get().CreateObject("Passenger");
  GameObject* walk = Engine::Get().CreateObject("WalkPose", &g->transform());
  GameObject* idle = Engine::Get().CreateObject("IdlePose", &g->transform());
  // Holds Awake back until EndBatch. Without the batch the animator would wake before it had
  // parameters and bindings, and the starting poses checked below would not be applied.
  Engine::Get().BeginBatch();  // fields first, then Awake, as a scene load does
  Animator* a = g->AddComponent<Animator>();
  a->parameters = {{"Walk", false}, {"Idle", true}};
  a->bindings = {{"Walk", "WalkPose", true}, {"Idle", "IdlePose", true}};
  Engine::Get().EndBatch();
  EXPECT_FALSE(walk->activeSelf());
  EXPECT_TRUE(idle->activeSelf());

  a->SetBool("Walk", true);
  a->SetBool("Idle", false);
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_TRUE(walk->activeSelf());
  EXPECT_FALSE(idle->activeSelf());

  // An undeclared name is dropped: setting it does not create a parameter, and reading it gives
  // false.
  a->SetBool("Dance", true);  // not a parameter of this controller
  EXPECT_FALSE(a->HasParameter("Dance"));
  EXPECT_FALSE(a->GetBool("Dance"));

  a->SetEnabled(false);
  a->SetBool("Walk", false);  // recorded, shown when enabled again
  // While the animator is disabled the flag changes but the pose does not; enabling it again
  // brings the two back into step.
  EXPECT_TRUE(walk->activeSelf());
  a->SetEnabled(true);
  EXPECT_FALSE(walk->activeSelf());
}

namespace {

// Resolves references by object name at once and collects errors.
struct TestContext : FieldContext {
  std::vector<std::string> errors;
  // Gathers messages instead of failing, so that a test can expect an error and look at its text.
  void Error(const std::string& m) override { errors.push_back(m); }
  void ResolveObject(const nlohmann::json& ref, std::function<void(GameObject*)> assign) override {
    // Looks the object up right away, so it has to exist before the field is set.
    assign(GameObject::Find(ref.get<std::string>()));
  }
  // None of the fields set in these tests refers to a prefab.
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

void SetField(Component& c, const std::string& field, const nlohmann::json& value, TestContext& ctx) {
  const TypeInfo* info = ComponentRegistry::Get().Of(c);
  // A failed ASSERT leaves only this helper. The calling test carries on, with the failure
  // recorded and the field unset.
  ASSERT_NE(info, nullptr);
  const FieldInfo* f = info->FindField(field);
  ASSERT_NE(f, nullptr) << field;
  f->set(c, value, ctx);
}

}  // namespace

TEST_F(UiTest, SceneFieldsSetBindingsAndNamedEnums) {
  GameObject* controller = Engine::Get().CreateObject("LevelEnabler");
  controller->AddComponent<ClickRecorder>();
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Home", Root(canvas), 0, 0, 100, 100);
  Button* b = img->gameObject().AddComponent<Button>();
  TestContext ctx;
  SetField(*b, "onClick",
           nlohmann::json::parse(R"([{"target": "LevelEnabler", "component": "ClickRecorder",
                                      "method": "OnButtonClick", "argument": "Home"}])"),
           ctx);
  SetField(*img, "type", "Filled", ctx);
  // This name is in lower case and the one above is capitalised, and both are accepted.
  SetField(*img, "fillMethod", "vertical", ctx);
  SetField(*img, "color", nlohmann::json::array({1, 0, 0, 0.5}), ctx);
  // The message after the check is built only when it fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
  EXPECT_EQ(img->type, Image::Type::Filled);
  EXPECT_EQ(img->fillMethod, Image::FillMethod::Vertical);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  // Fires the click directly, without any pointer events, to show that the binding read from JSON
  // finds its object and method.
  b->Press();
  EXPECT_THAT(TakeCalls(), ElementsAre("click:Home"));

  struct Bad {
    const char* field;
    const char* json;
    const char* fragment;
  } bad[] = {
      {"onClick", R"([{"target": "LevelEnabler"}])", "a binding needs \"method\""},
      {"onClick", R"([{"target": "LevelEnabler", "method": "Nope"}])", "no component of \"LevelEnabler\" has a method \"Nope\""},
      {"onClick", R"([{"component": "NoSuchType", "method": "Ping"}])", "must name a component type"},
      {"onClick", R"([{"component": "ClickRecorder", "method": "Nope"}])", "ClickRecorder has no method \"Nope\""},
      {"onClick", R"([{"method": "Ping", "arg": "x"}])", "unknown binding field \"arg\""},
      {"type", R"("Round")", "unknown image type \"Round\" (one of Simple, Sliced, Tiled, Filled)"},
      {"type", "7", "image type number 7 is out of range"},
  };
  for (const Bad& c : bad) {
    // A fresh context per row, so the first error belongs to this row.
    TestContext e;
    // onClick is a field of the button and type is a field of the image. The cast gives both
    // branches the same type, so that they can share one reference.
    Component& target = std::string(c.field) == "onClick" ? static_cast<Component&>(*b) : *img;
    SetField(target, c.field, nlohmann::json::parse(c.json), e);
    // Ends the test here if there is no error, since the next line reads the first one.
    ASSERT_FALSE(e.errors.empty()) << c.json;
    EXPECT_THAT(e.errors.front(), ::testing::HasSubstr(c.fragment));
  }
}

TEST_F(UiTest, FilledImagesShowTheirFractionFromTheOrigin) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = MakeImage("ProgressBar", Root(canvas), 0, 0, 400, 20);
  // The result is a share of the image's own rectangle, not pixels, so a 400 x 20 bar that is not
  // of the filled type gives 1 x 1.
  EXPECT_EQ(bar->FilledFraction(), (Rect{0, 0, 1, 1}));
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.25f;
  EXPECT_EQ(bar->FilledFraction(), (Rect{0, 0, 0.25f, 1}));
  bar->fillOrigin = 1;
  // Origin 1 fills from the far end, so a quarter starts at 1 - 0.25 = 0.75.
  EXPECT_EQ(bar->FilledFraction(), (Rect{0.75f, 0, 0.25f, 1}));
  bar->fillMethod = Image::FillMethod::Vertical;
  bar->fillOrigin = 0;
  bar->fillAmount = 1.5f;  // clamped
  EXPECT_EQ(bar->FilledFraction(), (Rect{0, 0, 1, 1}));
}
