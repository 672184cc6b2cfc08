// The window, the GL paths and what cameras, textures and lights put on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DesktopTestSupport.h"
#include "SceneFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/GUITexture.h"

namespace {

glm::ivec3 Rgb(const Texture2D& t, int x, int yFromTop) {
  return glm::ivec3(glm::round(glm::vec3(t.GetPixel(x, yFromTop)) * 255.0f));
}

// Restores an environment variable when the test ends.
struct EnvGuard {
  std::string name, old;
  bool had;
  EnvGuard(const char* n, const char* value) : name(n) {
    const char* o = std::getenv(n);
    had = o != nullptr;
    if (o) old = o;
    setenv(n, value, 1);
  }
  ~EnvGuard() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
};

TEST(GameWindow, WithoutADisplayTheReasonIsExplainedNotCrashed) {
  EnvGuard driver("SDL_VIDEODRIVER", "no-such-display");
  std::string error;
  auto w = GameWindow::Open({}, error);
  EXPECT_EQ(w, nullptr);
  EXPECT_NE(error.find("No display"), std::string::npos) << error;
  EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
  DesktopApp app;
  std::string appError;
  EXPECT_FALSE(app.Open({}, appError));
  EXPECT_FALSE(appError.empty());
}

TEST(GameWindow, DesktopGlFallbackDrawsTheSameScene) {
  Engine::Get().Reset();
  RenderSettings::Reset();
  DesktopOptions o;
  o.window.width = 640;
  o.window.height = 360;
  o.window.vsync = false;
  o.window.forceDesktopGl = true;
  o.window.multisamples = 4;
  DesktopApp app;
  std::string error;
  ASSERT_TRUE(app.Open(o, error)) << error;
  EXPECT_FALSE(app.window().isEs());
  app.SetCaptureFrames(true);
  fixture::BuildRailwayScene();
  for (int i = 0; i < 30; ++i) app.Step(1.0f / 30.0f);
  ASSERT_TRUE(app.LastFrame());
  std::string e;
  auto golden = ImageFile::LoadPng(std::string(FERRO_TEST_DATA_DIR) + "/golden/railway.png", e);
  ASSERT_TRUE(golden) << e;
  const auto d = ImageFile::Compare(*app.LastFrame(), *golden, 12);
  EXPECT_LE(d.fractionOverThreshold, 0.01) << d.fractionOverThreshold;
  Engine::Get().Reset();
}

TEST(DesktopApp, RunsTheAskedFramesAndSavesTheLastAsPng) {
  Engine::Get().Reset();
  const std::string path = (std::filesystem::temp_directory_path() / "ferrovale_shot_test.png").string();
  std::filesystem::remove(path);
  DesktopOptions o;
  o.window.width = 320;
  o.window.height = 200;
  o.window.vsync = false;
  o.screenshotPath = path;
  o.frames = 4;
  o.fixedDeltaTime = 0.05f;
  int started = 0;
  o.onStart = [&] {
    ++started;
    auto* cam = Engine::Get().CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.4f, 0.6f);
  };
  DesktopApp app;
  std::string error;
  ASSERT_TRUE(app.Open(o, error)) << error;
  EXPECT_EQ(Screen::width, 320);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(app.framesRun(), 4);
  EXPECT_EQ(Time::frameCount, 4);
  auto shot = ImageFile::LoadPng(path, error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 320);
  EXPECT_EQ(shot->height(), 200);
  EXPECT_EQ(Rgb(*shot, 160, 100), glm::ivec3(51, 102, 153));
  std::filesystem::remove(path);
  Engine::Get().Reset();
}

// A red camera over the whole screen and a blue one over its right half, drawn after it; returns
// the right one.
Camera* RedScreenWithBlueRightHalf() {
  auto* back = Engine::Get().CreateObject("back")->AddComponent<Camera>();
  back->clearFlags = Camera::ClearFlags::SolidColor;
  back->backgroundColor = Color(1, 0, 0);
  auto* right = Engine::Get().CreateObject("right")->AddComponent<Camera>();
  right->clearFlags = Camera::ClearFlags::SolidColor;
  right->backgroundColor = Color(0, 0, 1);
  right->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  right->depth = 1;
  return right;
}

TEST_F(DesktopTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  Camera* right = RedScreenWithBlueRightHalf();
  auto f = Frames(1);
  EXPECT_EQ(Rgb(*f, 100, 180), glm::ivec3(255, 0, 0));
  EXPECT_EQ(Rgb(*f, 540, 180), glm::ivec3(0, 0, 255));
  right->depth = -1;  // now the full-screen camera draws last, over it
  f = Frames(1);
  EXPECT_EQ(Rgb(*f, 540, 180), glm::ivec3(255, 0, 0));
}

// At a render scale below 1 the cameras draw into a smaller target (each into its own part of it)
// that is stretched over the screen; what is drawn on top in screen pixels stays sharp.
TEST_F(DesktopTest, RenderScaleShrinksTheWorldNotTheInterface) {
  struct ScaleGuard {
    ~ScaleGuard() { RenderSettings::renderScale = 1.0f; }
  } guard;
  fixture::BuildRailwayScene();
  auto full = Frames(2);
  RenderSettings::renderScale = 0.5f;
  auto half = Frames(2);
  const auto same = ImageFile::Compare(*full, *half, 48);
  EXPECT_LE(same.fractionOverThreshold, 0.08);  // the same picture, only softer
  EXPECT_GT(ImageFile::Compare(*full, *half, 2).fractionOverThreshold, 0.01);  // and really drawn smaller

  Engine::Get().Reset();
  RenderSettings::Reset();
  RedScreenWithBlueRightHalf();
  // A one-pixel white line in screen pixels, 11 pixels from the left edge.
  app_->AddOverlay([](GlRenderer& r) { r.DrawQuad2D(nullptr, {11, 0, 1, kHeight}, {0, 0, 1, 1}, glm::vec4(1.0f)); });
  RenderSettings::renderScale = 0.25f;
  auto f = Frames(1);
  EXPECT_EQ(Rgb(*f, 100, 180), glm::ivec3(255, 0, 0));
  EXPECT_EQ(Rgb(*f, 540, 180), glm::ivec3(0, 0, 255));
  EXPECT_EQ(Rgb(*f, 11, 180), glm::ivec3(255, 255, 255));
  EXPECT_EQ(Rgb(*f, 10, 180), glm::ivec3(255, 0, 0));
  EXPECT_EQ(Rgb(*f, 12, 180), glm::ivec3(255, 0, 0));
}

TEST_F(DesktopTest, PicturesAreUprightInTheWorldAndOnTheScreen) {
  // A picture red on top, blue below, with a green mark at its left: seen by an orthographic
  // camera as a world sprite (left half of the screen) and as a screen texture (right half).
  auto tex = std::make_shared<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tex->SetPixel(x, y, x == 0 ? glm::vec4(0, 1, 0, 1) : y < 4 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1));
  tex->filter = Texture2D::Filter::Point;
  auto* cam = Engine::Get().CreateObject("cam")->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 1.8f;  // 3.6 units tall: 100 pixels per unit on a 360-pixel screen
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0);
  cam->transform().SetPosition({0, 0, -10});
  GameObject* s = Engine::Get().CreateObject("sprite");
  s->transform().SetPosition({-1.6f, 0, 0});
  auto* sr = s->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, 4.0f);  // 2 x 2 units = 200 x 200 pixels
  GameObject* g = Engine::Get().CreateObject("gui");
  g->transform().SetPosition({0, 0, 0});
  g->transform().SetLocalScale({0, 0, 1});
  auto* gt = g->AddComponent<GUITexture>();
  gt->texture = tex;
  gt->pixelInset = {400, 80, 200, 200};
  auto f = Frames(1);
  for (int screenX : {160, 500}) {  // the sprite spans x 60..260, the texture 400..600
    SCOPED_TRACE(screenX);
    EXPECT_EQ(Rgb(*f, screenX, 120), glm::ivec3(255, 0, 0));  // upper half red
    EXPECT_EQ(Rgb(*f, screenX, 240), glm::ivec3(0, 0, 255));  // lower half blue
    EXPECT_EQ(Rgb(*f, screenX - 95, 180), glm::ivec3(0, 255, 0));  // the mark on the left
  }
}

TEST_F(DesktopTest, APointLightLightsOnlyWhatItReaches) {
  RenderSettings::ambientSkyColor = Color(0, 0, 0);
  RenderSettings::ambientGroundColor = Color(0, 0, 0);
  auto* cam = Engine::Get().CreateObject("cam")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 10, 0});
  cam->transform().SetEulerAngles({90, 0, 0});  // looking straight down
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 0, 0);
  GameObject* ground = Engine::Get().CreateObject("ground");
  ground->AddComponent<MeshFilter>()->mesh = MeshFactory::Plane(40, 40, 8, 8);
  ground->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("white", Color::White()));
  GameObject* lamp = Engine::Get().CreateObject("lamp");
  lamp->transform().SetPosition({0, 1, 0});
  auto* light = lamp->AddComponent<Light>();
  light->type = Light::Type::Point;
  light->range = 4.0f;
  light->color = Color(1, 0.5f, 0);
  auto f = Frames(1);
  const glm::ivec3 centre = Rgb(*f, 320, 180), outside = Rgb(*f, 40, 180);
  EXPECT_GT(centre.r, 150);
  EXPECT_NEAR(float(centre.g) / float(centre.r), 0.5f, 0.05f);  // the light's colour
  EXPECT_EQ(outside, glm::ivec3(0, 0, 0));
  light->SetEnabled(false);
  f = Frames(1);
  EXPECT_EQ(Rgb(*f, 320, 180), glm::ivec3(0, 0, 0));
}

// Repeated pieces are drawn instanced, so even unbatched the scene takes a few calls for its
// hundreds of objects; static batching draws the same picture in few calls too.
TEST_F(DesktopTest, InstancingAndStaticBatchingDrawTheSamePictureInFarFewerCalls) {
  fixture::BuildRailwayScene();
  auto single = Frames(2);
  const int singleCalls = app_->renderer().stats().drawCalls;
  const int objectsDrawn = app_->renderer().stats().instances;
  Engine::Get().Reset();
  RenderSettings::Reset();
  fixture::BuildRailwayScene(0, true);
  auto batched = Frames(2);
  const int batchedCalls = app_->renderer().stats().drawCalls;
  EXPECT_GT(objectsDrawn, 300);
  EXPECT_LT(singleCalls * 5, objectsDrawn) << singleCalls << " calls for " << objectsDrawn << " objects";
  EXPECT_LT(batchedCalls * 5, objectsDrawn) << batchedCalls << " vs " << objectsDrawn;
  const auto d = ImageFile::Compare(*single, *batched, 12);
  EXPECT_LE(d.fractionOverThreshold, 0.002);
}

}  // namespace

#include "platform/core/SceneManager.h"
#include "platform/scene/SceneFiles.h"

namespace {

TEST_F(DesktopTest, AScenesRenderingComponentsComeFromItsFile) {
  ASSERT_TRUE(SceneFiles::Install(std::string(FERRO_TEST_DATA_DIR) + "/content"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("LitBox")) << SceneManager::LastError();
  auto f = Frames(1);
  const glm::ivec3 corner = Rgb(*f, 5, 5), crate = Rgb(*f, 320, 180), glow = Rgb(*f, 320 + 190, 180);
  EXPECT_EQ(corner, glm::ivec3(0x20, 0x30, 0x40));  // the camera's solid background
  EXPECT_GT(crate.r, 120);                          // the red crate, lit
  EXPECT_LT(crate.g, crate.r / 3);
  EXPECT_EQ(glow, glm::ivec3(0, 255, 0));           // unlit: exactly its colour
  SceneFiles::ClearCache();
}

}  // namespace
