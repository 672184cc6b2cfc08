// What a camera draws: layer masks, per-layer cull distances, the frustum, draw order, the lights
// each draw gets, and materials shared or owned.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/Screen.h"
#include "platform/render/StaticBatching.h"

namespace {

// Gives each test an empty engine, one camera at the origin looking along +z, and an opaque and a
// transparent material. Tests add boxes, build the list for the camera and compare what it would
// draw.
class RenderListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Screen::width = 1280;
    Screen::height = 720;
    camera_ = Engine::Get().CreateObject("cam")->AddComponent<Camera>();
    opaque_ = Material::Create("opaque", Color::White());
    glass_ = Material::Create("glass", Color(1, 1, 1, 0.5f));
    glass_->blend = Material::Blend::Transparent;
  }
  void TearDown() override { Engine::Get().Reset(); }

  // Without a material the box takes the shared opaque_, and every box uses the same mesh. The
  // material is set as shared, so boxes given the same one can be batched together.
  MeshRenderer* Box(const std::string& name, glm::vec3 pos, std::shared_ptr<Material> m = nullptr, int layer = 0,
                    Transform* parent = nullptr) {
    GameObject* g = Engine::Get().CreateObject(name, parent);
    g->layer = layer;
    g->transform().SetPosition(pos);
    g->AddComponent<MeshFilter>()->mesh = box_;
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(m ? m : opaque_);
    return r;
  }
  // Draw items carry no object name, so each is matched back by material pointer and by position,
  // the fourth column of its model matrix. The result keeps draw order. Two renderers with the
  // same material at the same spot would both be listed, so tests using this keep their boxes
  // apart.
  static std::vector<std::string> Names(const std::vector<DrawItem>& items, const std::vector<MeshRenderer*>& all) {
    std::vector<std::string> out;
    for (const auto& it : items)
      for (auto* r : all)
        if (r->sharedMaterial().get() == it.material && glm::vec3(it.model[3]) == r->transform().Position())
          out.push_back(r->gameObject().name);
    return out;
  }

  Camera* camera_ = nullptr;
  std::shared_ptr<Mesh> box_ = MeshFactory::Box();
  std::shared_ptr<Material> opaque_, glass_;
};

TEST_F(RenderListTest, CullsByLayerMaskDistanceAndFrustum) {
  std::vector<MeshRenderer*> all = {
      Box("near", {0, 0, 10}),
      Box("behind", {0, 0, -10}),
      Box("beyondFar", {0, 0, 2000}),
      Box("hiddenLayer", {0, 1, 10}, nullptr, 3),
      Box("detail", {0, 0, 60}, nullptr, 8),   // layer 8 is cut at 50 m
      Box("detailNear", {0, 0, 40}, nullptr, 8),
  };
  // Clears bit 3 and leaves the other layers visible. hiddenLayer is therefore skipped by the mask
  // and appears in neither of the two culling counters checked below.
  camera_->cullingMask = ~(1u << 3);
  camera_->layerCullDistances[8] = 50.0f;
  const RenderView v = RenderList::Build(*camera_);
  auto names = Names(v.opaque, all);
  // Sorted by name because this test is about which boxes survive, not the order they are drawn
  // in.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"detailNear", "near"}));
  EXPECT_EQ(v.culledByDistance, 2);  // beyondFar, detail
  EXPECT_EQ(v.culledByFrustum, 1);   // behind
}

TEST_F(RenderListTest, CullDistanceIsAlongTheViewUnlessSpherical) {
  // 45 m ahead and 30 m to the side: 45 m along the view, 54 m in a straight line.
  const Bounds b{{30, 0, 45}, glm::vec3(0.0f)};
  // The bounds have no extent, so the distance is that of the centre alone: 45 along the view, and
  // sqrt(900 + 2025), about 54.08, once spherical culling is on.
  EXPECT_NEAR(RenderList::CullDistance(*camera_, b), 45.0f, 1e-4f);
  camera_->layerCullSpherical = true;
  EXPECT_NEAR(RenderList::CullDistance(*camera_, b), std::sqrt(30.0f * 30.0f + 45.0f * 45.0f), 1e-3f);
}

TEST_F(RenderListTest, OpaqueFrontToBackThenTransparentBackToFront) {
  std::vector<MeshRenderer*> all = {Box("o20", {0, 0, 20}), Box("t10", {0, 0, 10}, glass_), Box("o5", {0, 0, 5}),
                                    Box("t30", {0, 0, 30}, glass_)};
  const RenderView v = RenderList::Build(*camera_);
  EXPECT_EQ(Names(v.opaque, all), (std::vector<std::string>{"o5", "o20"}));
  EXPECT_EQ(Names(v.transparent, all), (std::vector<std::string>{"t30", "t10"}));
  // Sorting order wins over distance for transparent draws.
  all[1]->sortingOrder = 1;
  // t10 now has order 1 against t30's 0 and is drawn after it, which is also what distance alone
  // would give.
  const RenderView v2 = RenderList::Build(*camera_);
  EXPECT_EQ(Names(v2.transparent, all), (std::vector<std::string>{"t30", "t10"}));
  // Now the two rules disagree: t30 is farther away and would go first by distance, but its order
  // of 2 against 1 puts it last.
  all[3]->sortingOrder = 2;
  const RenderView v3 = RenderList::Build(*camera_);
  EXPECT_EQ(Names(v3.transparent, all), (std::vector<std::string>{"t10", "t30"}));
}

TEST_F(RenderListTest, EachDrawGetsTheNearestLocalLightsThatReachIt) {
  Box("target", {0, 0, 10});
  auto light = [](const char* name, glm::vec3 pos, float range) {
    GameObject* g = Engine::Get().CreateObject(name);
    g->transform().SetPosition(pos);
    auto* l = g->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->range = range;
    return l;
  };
  light("tooFar", {0, 0, 40}, 5);      // index 0, does not reach
  for (int i = 0; i < 5; ++i) light("lamp", {0, float(i + 1), 10}, 20);  // 1..5, nearest first
  auto* sun = Engine::Get().CreateObject("sun")->AddComponent<Light>();
  sun->type = Light::Type::Directional;
  sun->intensity = 0.8f;
  const RenderView v = RenderList::Build(*camera_);
  ASSERT_EQ(v.opaque.size(), 1u);
  const auto& lights = v.opaque[0].lights;
  // The numbers are light indices in creation order. tooFar, index 0, is 30 m from the box with a
  // range of 5. The lamps stand 1 to 5 m above it, all within their range of 20, so the four slots
  // go to 1 to 4 and the farthest lamp is left out.
  EXPECT_EQ(std::vector<int>(lights, lights + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(v.sun.present);
  // The directional light takes none of the four slots; it is reported separately, with its
  // intensity already multiplied into the colour.
  EXPECT_NEAR(v.sun.color.r, 0.8f, 1e-6f);
}

TEST_F(RenderListTest, MaterialIsAPerRendererCopySharedMaterialIsShared) {
  MeshRenderer* a = Box("a", {0, 0, 10});
  MeshRenderer* b = Box("b", {1, 0, 10});
  opaque_->color = Color(0, 1, 0);
  EXPECT_EQ(b->sharedMaterial()->color, Color(0, 1, 0));
  // The first call to material() gives this renderer its own copy of the shared material, made
  // with the green colour it has by now. Painting the copy red must leave b and opaque_ green.
  const auto& own = a->material();
  own->color = Color(1, 0, 0);
  EXPECT_EQ(a->material(), own);  // the same copy from then on
  EXPECT_EQ(own->name, "opaque (Instance)");
  EXPECT_EQ(b->sharedMaterial()->color, Color(0, 1, 0));
  EXPECT_EQ(opaque_->color, Color(0, 1, 0));
}

TEST_F(RenderListTest, StaticBatchingMergesByMaterialAndLayerAndDrawsTheSameBoxes) {
  GameObject* root = Engine::Get().CreateObject("Level1");
  // Looks the same as opaque_ but has another name, which is enough to keep the posts in a batch
  // of their own.
  auto other = Material::Create("other", Color::White());
  std::vector<MeshRenderer*> pieces;
  for (int i = 0; i < 300; ++i) pieces.push_back(Box("sleeper", {float(i % 10), 0, 10.0f + float(i / 10)}, opaque_, 0, &root->transform()));
  for (int i = 0; i < 20; ++i) Box("post", {float(i), 2, 12}, other, 0, &root->transform());
  for (int i = 0; i < 5; ++i) Box("far", {float(i), 4, 12}, opaque_, 8, &root->transform());
  MeshRenderer* own = Box("signal", {5, 5, 12}, opaque_, 0, &root->transform());
  // Calling material() gives the signal a private copy, which keeps it out of batching although it
  // is an opaque box under the same root.
  own->material()->color = Color::Red();
  Box("window", {5, 6, 12}, glass_, 0, &root->transform());
  // Some posts stand outside the view: drawn one by one they are culled.
  EXPECT_LT(RenderList::Build(*camera_).opaque.size(), 326u);

  const auto result = StaticBatching::Combine(*root);
  // 300 sleepers, 20 posts and 5 far boxes make 325. The signal, with its own material copy, and
  // the transparent window are left as they were.
  EXPECT_EQ(result.piecesMerged, 325);
  EXPECT_EQ(result.batchesMade, 3);  // opaque on layer 0, other, opaque on layer 8
  const RenderView v = RenderList::Build(*camera_);
  EXPECT_EQ(int(v.opaque.size()), 3 + 1);  // the batches and the instanced signal
  EXPECT_EQ(v.transparent.size(), 1u);
  int triangles = 0;
  for (const auto& d : v.opaque) triangles += int(d.mesh->triangleCount());
  // A box has 6 faces of 2 triangles, so 326 boxes give 3912. A batch is drawn whole, so pieces
  // outside the view count here too, unlike in the build before combining.
  EXPECT_EQ(triangles, 326 * 12);  // every opaque box drawn once, inside a batch or alone
  // The batches go with their root.
  root->SetActive(false);
  EXPECT_TRUE(RenderList::Build(*camera_).opaque.empty());
}

}  // namespace

namespace {

TEST_F(RenderListTest, StaticBatchingMergesEqualMaterialsThatAreSeparateObjects) {
  // As a scene file gives them: every piece its own material object, most of them alike.
  GameObject* root = Engine::Get().CreateObject("Level3");
  // Returns a new object on each call, so the walls share no material pointer and can only be
  // merged by comparing what the materials contain.
  auto brick = [] { return Material::Create("", Color(0.7f, 0.3f, 0.2f)); };
  for (int i = 0; i < 40; ++i) Box("wall", {float(i % 8), 0, 10.0f + float(i / 8)}, brick(), 0, &root->transform());
  // Each case changes one field of a fresh brick, so a field left out of the comparison would let
  // that box slip into the wall batch and lower the batch count.
  struct Case {
    const char* name;
    std::function<void(Material&)> change;
  } cases[] = {
      {"colour", [](Material& m) { m.color.g = 0.31f; }},
      {"emission", [](Material& m) { m.emission = {0.1f, 0.0f, 0.0f}; }},
      {"unlit", [](Material& m) { m.shading = Material::Shading::Unlit; }},
      {"two-sided", [](Material& m) { m.twoSided = true; }},
      {"named", [](Material& m) { m.name = "lamp"; }},
  };
  for (const Case& c : cases) {
    auto m = brick();
    c.change(*m);
    Box(c.name, {1, 1, 11}, m, 0, &root->transform());
  }
  const auto result = StaticBatching::Combine(*root);
  // 40 walls and 5 changed boxes. A box with no partner still counts as a merged piece and makes a
  // batch of one, hence 45 pieces in 6 batches.
  EXPECT_EQ(result.piecesMerged, 45);
  EXPECT_EQ(result.batchesMade, 1 + 5);  // the alike walls in one, each different look alone
}

TEST_F(RenderListTest, ABatchRootCombinesItsPiecesOnItsFirstFrame) {
  GameObject* root = Engine::Get().CreateObject("Level2");
  for (int i = 0; i < 50; ++i) Box("post", {float(i % 5), 0, 10.0f + float(i / 5)}, opaque_, 0, &root->transform());
  // Adding the component merges nothing yet: the build right after still has 50 draws. The work
  // happens in the first Engine::Frame, by which time the pieces are already under the root.
  root->AddComponent<StaticBatchRoot>();
  EXPECT_EQ(RenderList::Build(*camera_).opaque.size(), 50u);
  Engine::Get().Frame(1.0f / 60.0f);
  EXPECT_EQ(RenderList::Build(*camera_).opaque.size(), 1u);
}

}  // namespace
