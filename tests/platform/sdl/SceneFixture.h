/*
 * Fills the engine singleton with one fixed scene, so its callers start from a reset engine.
 * BuildRailwayScene sets fog, light and camera first, then the scenery under Level1, then the
 * train under its own root, and batches the scenery last if asked. Mesh parts go through Piece,
 * which also counts them, and share the materials made by Mat. Grass texels and tree places come
 * from Hash with fixed inputs rather than a random source, so repeated builds with equal arguments
 * can be compared as images.
 */
#pragma once
// A small railway scene for the image tests and the render benchmark: a line on a ballast bed
// with sleepers and rails, a locomotive and two coaches at a station platform with lamps, trees,
// hills in the fog, smoke from the chimney. Built in code with the engine's components only.
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/StaticBatching.h"

namespace fixture {

// Mixes the bits with shifts and wrapping unsigned multiplications by odd numbers. Each step can
// be undone, so different inputs give different outputs; 0 stays 0.
inline std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// Advances the caller's seed by one per call, so the order of calls decides who gets which number.
// The low 24 bits fit a float exactly, and the largest result is 0xFFFFFF / 0x1000000, just below
// 1.
inline float Rand01(std::uint32_t& s) { return float(Hash(s++) & 0xFFFFFF) / float(0x1000000); }

// Grass with light and dark patches, to tile over the ground.
inline std::shared_ptr<Texture2D> GrassTexture() {
  auto t = std::make_shared<Texture2D>(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // The primes 131 and 7919 give every texel of the 128 x 128 picture its own hash input.
      const float n = float(Hash(std::uint32_t(x * 131 + y * 7919)) & 255) / 255.0f;
      // Lies between 0.25 and 0.75. Over 128 texels the sine makes about two whole cycles and the
      // cosine about three, so the patches meet almost without a seam where the texture repeats.
      const float patch = 0.5f + 0.25f * std::sin(float(x) * 0.098f) * std::cos(float(y) * 0.147f);
      // Runs from about 0.71 (n 0, patch 0.25) to 0.97 (n 1, patch 0.75): a light grey that leaves
      // the green to the material's colour.
      const float v = 0.68f + 0.32f * (0.6f * n + 0.4f * patch);
      t->SetPixel(x, y, glm::vec4(v, v, v, 1.0f));
    }
  t->filter = Texture2D::Filter::Trilinear;
  t->wrap = Texture2D::Wrap::Repeat;
  t->MarkChanged();
  return t;
}

// Plain pointers into the engine's objects; the struct owns nothing, so don't use them after the
// engine is reset.
struct Scene {
  GameObject* camera = nullptr;
  GameObject* level = nullptr;  // the static scenery (batched when asked)
  ParticleSystem* smoke = nullptr;
  // Counts what Piece made; the camera, the sun, the group roots and the smoke are not in it.
  int objects = 0;
};

// Position and angles (in degrees) are relative to the parent. Passing the same mesh and material
// to many calls shares them, which is what lets repeated pieces be drawn instanced.
inline GameObject* Piece(Scene& s, const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                         glm::vec3 pos, Transform* parent, glm::vec3 euler = glm::vec3(0.0f)) {
  GameObject* g = Engine::Get().CreateObject(name, parent);
  g->transform().SetLocalPosition(pos);
  g->transform().SetLocalEulerAngles(euler);
  g->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  g->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
  ++s.objects;
  return g;
}

// Makes a new material at each call, so create it once outside a loop and reuse it.
inline std::shared_ptr<Material> Mat(const char* name, Color c, float specular = 0.1f) {
  auto m = Material::Create(name, c);
  m->specular = specular;
  return m;
}

// `extraTrees` adds that many more trees (three objects each) to reach a target object count.
inline Scene BuildRailwayScene(int extraTrees = 0, bool batch = false) {
  Scene s;
  Engine& e = Engine::Get();

  GameObject* settings = e.CreateObject("RenderSettings");
  auto* rs = settings->AddComponent<SceneRenderSettings>();
  rs->fog = true;
  rs->fogMode = RenderSettings::FogMode::ExponentialSquared;
  rs->fogDensity = 0.0065f;
  rs->fogColor = Color(0.74f, 0.83f, 0.92f);
  rs->horizonColor = Color(0.76f, 0.85f, 0.94f);
  rs->skyColor = Color(0.27f, 0.50f, 0.88f);
  rs->groundColor = Color(0.50f, 0.55f, 0.45f);
  rs->ambientSkyColor = Color(0.50f, 0.56f, 0.66f);
  rs->ambientGroundColor = Color(0.30f, 0.28f, 0.22f);
  rs->Apply();

  GameObject* sun = e.CreateObject("Sun");
  sun->transform().SetLocalEulerAngles({42.0f, -35.0f, 0.0f});
  auto* sl = sun->AddComponent<Light>();
  sl->type = Light::Type::Directional;
  sl->color = Color(1.0f, 0.95f, 0.86f);
  sl->intensity = 1.05f;

  s.camera = e.CreateObject("Main Camera");
  s.camera->tag = "MainCamera";
  s.camera->transform().SetPosition({-7.0f, 3.2f, 17.0f});
  // Comes after SetPosition, because the direction to the target depends on where the camera
  // stands.
  s.camera->transform().LookAt({1.2f, 1.6f, -4.0f});
  auto* cam = s.camera->AddComponent<Camera>();
  cam->fieldOfView = 55.0f;
  cam->farClipPlane = 800.0f;

  s.level = e.CreateObject("Level1");
  Transform* lv = &s.level->transform();

  auto grass = Mat("Grass", Color(0.30f, 0.43f, 0.19f), 0.0f);
  grass->mainTexture = GrassTexture();
  grass->mainTextureScale = {60.0f, 60.0f};
  Piece(s, "Ground", MeshFactory::Plane(600, 600, 4, 4), grass, {0, 0, 0}, lv);

  // The line: straight through the station, then a long curve to the right.
  std::vector<glm::vec3> path;
  std::vector<float> heading;
  {
    glm::vec3 p(0, 0, -160);
    float h = 0.0f;
    // Makes 161 points 2 units apart. Heading 0 is +z and grows towards +x; the bend starts at z =
    // 42 and ends near 0.71 radians. The heading stored with a point is that of the step that
    // reached it.
    for (int i = 0; i <= 160; ++i) {
      path.push_back(p);
      heading.push_back(h);
      if (p.z > 40.0f) h += 0.012f;
      p += 2.0f * glm::vec3(std::sin(h), 0, std::cos(h));
    }
  }
  auto ballast = Mat("Ballast", Color(0.50f, 0.47f, 0.43f), 0.02f);
  Piece(s, "Ballast", MeshFactory::Extrude({{-2.2f, 0.0f}, {2.2f, 0.0f}, {1.5f, 0.32f}, {-1.5f, 0.32f}}, path,
                                           {.closedProfile = true}),
        ballast, {0, 0, 0}, lv);
  auto steel = Mat("Rail", Color(0.56f, 0.55f, 0.56f), 0.9f);
  steel->shininess = 60.0f;
  for (float side : {-0.7175f, 0.7175f}) {
    std::vector<glm::vec3> railPath;
    // Shifts each point at right angles to its heading, which keeps the rails 1.435 apart in the
    // bend too. A plain shift in x would narrow them to about 1.09 at the far end.
    for (std::size_t i = 0; i < path.size(); ++i)
      railPath.push_back(path[i] + glm::vec3(std::cos(heading[i]), 0, -std::sin(heading[i])) * side + glm::vec3(0, 0.47f, 0));
    Piece(s, "Rail", MeshFactory::Extrude(MeshFactory::RailProfile(), railPath, {.closedProfile = true}), steel, {0, 0, 0}, lv);
  }
  auto wood = Mat("Sleeper", Color(0.36f, 0.26f, 0.18f), 0.02f);
  auto sleeperMesh = MeshFactory::Box({2.6f, 0.16f, 0.26f});
  // Three sleepers per step, 2/3 of a unit apart, 480 in all. t stops at 2/3, so the point shared
  // by two steps gets one sleeper, not two.
  for (std::size_t i = 0; i + 1 < path.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      const float t = float(k) / 3.0f;
      const glm::vec3 p = glm::mix(path[i], path[i + 1], t) + glm::vec3(0, 0.39f, 0);
      Piece(s, "Sleeper", sleeperMesh, wood, p, lv, {0, glm::degrees(heading[i]), 0});
    }

  // Station platform with a canopy and lamps on the right of the line.
  auto concrete = Mat("Platform", Color(0.74f, 0.71f, 0.66f), 0.05f);
  auto edge = Mat("PlatformEdge", Color(0.92f, 0.80f, 0.20f), 0.05f);
  Piece(s, "Platform", MeshFactory::Box({3.6f, 1.0f, 40.0f}), concrete, {3.55f, 0.5f, 2.0f}, lv);
  // The strip spans y 1.00 to 1.02, so its upper face lies clear of the platform's top at 1.0 and
  // the two don't flicker.
  Piece(s, "PlatformEdge", MeshFactory::Box({0.3f, 0.02f, 40.0f}), edge, {1.9f, 1.01f, 2.0f}, lv);
  auto roof = Mat("Roof", Color(0.55f, 0.16f, 0.12f), 0.2f);
  auto pillar = Mat("Pillar", Color(0.85f, 0.85f, 0.82f), 0.2f);
  Piece(s, "Canopy", MeshFactory::Box({3.6f, 0.2f, 14.0f}), roof, {3.9f, 3.9f, 2.0f}, lv, {0, 0, -6.0f});
  for (int i = 0; i < 4; ++i)
    Piece(s, "Pillar", MeshFactory::Cylinder(0.12f, 3.0f, 12), pillar, {4.6f, 2.5f, -3.0f + 3.4f * float(i)}, lv);
  auto lampGlass = Mat("LampGlass", Color(1.0f, 0.95f, 0.75f));
  lampGlass->emission = {0.9f, 0.8f, 0.5f};
  // The light sits in the middle of the bulb, behind its outer surface, so lit shading would leave
  // the glass dark to that light.
  lampGlass->shading = Material::Shading::Unlit;
  for (int i = 0; i < 2; ++i) {
    const glm::vec3 base(2.9f, 1.0f, -12.0f + 26.0f * float(i));
    Piece(s, "LampPost", MeshFactory::Cylinder(0.06f, 3.0f, 8), pillar, base + glm::vec3(0, 1.5f, 0), lv);
    GameObject* bulb = Piece(s, "Lamp", MeshFactory::Sphere(0.2f, 12, 8), lampGlass, base + glm::vec3(0, 3.1f, 0), lv);
    auto* l = bulb->AddComponent<Light>();
    l->type = Light::Type::Point;
    l->color = Color(1.0f, 0.8f, 0.5f);
    l->intensity = 1.2f;
    l->range = 7.0f;
  }

  // Trees and far hills.
  auto bark = Mat("Bark", Color(0.35f, 0.24f, 0.15f), 0.0f);
  auto leaves = Mat("Leaves", Color(0.16f, 0.38f, 0.16f), 0.05f);
  auto leavesLight = Mat("LeavesLight", Color(0.26f, 0.48f, 0.18f), 0.05f);
  auto trunk = MeshFactory::Cylinder(0.18f, 1.6f, 8);
  auto crown = MeshFactory::Cone(1.5f, 3.6f, 12);
  // Each tree takes three numbers (x, z, scale) before it can be skipped, so extra trees leave the
  // first 36 where they were. Another draw in this loop would move the forest and change the
  // stored pictures.
  std::uint32_t seed = 7;
  const int trees = 36 + extraTrees;
  for (int i = 0; i < trees; ++i) {
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    // Left trees stand at x -49 to -9, right ones at 13 to 53, beyond the platform's far side at
    // 5.35.
    const float x = side * (9.0f + 40.0f * Rand01(seed)) + (side > 0 ? 4.0f : 0.0f);
    const float z = -60.0f + 200.0f * Rand01(seed);
    const float scale = 0.8f + 0.6f * Rand01(seed);
    // The circle is centred on the camera's x and z. Trees inside it are dropped, so the object
    // count can grow by less than three per extra tree.
    if (glm::length(glm::vec2(x + 7.0f, z - 17.0f)) < 14.0f) continue;  // keep the camera's view open
    // The scale resizes the mesh but not its position, so the heights are multiplied as well: the
    // trunk is placed at half its scaled height and stays on the ground at any scale.
    GameObject* t = Piece(s, "Trunk", trunk, bark, {x, 0.8f * scale, z}, lv);
    t->transform().SetLocalScale(glm::vec3(scale));
    GameObject* c = Piece(s, "Crown", crown, (i % 3 == 0) ? leavesLight : leaves, {x, (1.6f + 1.8f) * scale, z}, lv);
    c->transform().SetLocalScale(glm::vec3(scale));
    GameObject* c2 = Piece(s, "CrownTop", crown, (i % 3 == 0) ? leavesLight : leaves, {x, (2.7f + 1.4f) * scale, z}, lv);
    c2->transform().SetLocalScale(glm::vec3(scale * 0.7f));
  }
  auto hill = Mat("Hill", Color(0.38f, 0.50f, 0.34f), 0.0f);
  auto hillMesh = MeshFactory::Sphere(1.0f, 24, 12);
  for (int i = 0; i < 7; ++i) {
    GameObject* h = Piece(s, "Hill", hillMesh, hill, {-220.0f + 75.0f * float(i), -8.0f, 230.0f + 30.0f * float(i % 3)}, lv);
    // A unit sphere stretched to 35 to 59 high and centred 8 below the ground, so the tops reach
    // 27 to 51.
    h->transform().SetLocalScale({70.0f + 10.0f * float(i % 4), 35.0f + 12.0f * float(i % 3), 50.0f});
  }

  // The train: not part of the static scenery, it moves.
  GameObject* train = e.CreateObject("Train");
  Transform* tr = &train->transform();
  // Wheel centres are as high as their radius (0.5 and 0.42), so local y 0 is where the wheels
  // rest, and this lifts it to the height of the rail paths.
  train->transform().SetPosition({0.0f, 0.47f, 0.0f});
  auto red = Mat("LocoRed", Color(0.72f, 0.10f, 0.08f), 0.5f);
  auto black = Mat("LocoBlack", Color(0.10f, 0.10f, 0.11f), 0.4f);
  auto brass = Mat("Brass", Color(0.85f, 0.65f, 0.25f), 0.8f);
  auto cream = Mat("Cream", Color(0.93f, 0.88f, 0.74f), 0.3f);
  auto green = Mat("CoachGreen", Color(0.10f, 0.36f, 0.22f), 0.4f);
  auto window = Mat("Window", Color(0.25f, 0.32f, 0.40f), 1.0f);
  auto wheel = MeshFactory::Cylinder(0.5f, 0.14f, 20);
  Piece(s, "Frame", MeshFactory::Box({2.4f, 0.3f, 9.0f}), black, {0, 0.75f, 0}, tr);
  // Cylinders stand along y: a pitch of 90 lays them along the train, a roll of 90 turns them into
  // wheels across it.
  Piece(s, "Boiler", MeshFactory::Cylinder(0.95f, 5.6f, 28), red, {0, 1.95f, 1.3f}, tr, {90, 0, 0});
  Piece(s, "SmokeBox", MeshFactory::Cylinder(0.97f, 0.8f, 28), black, {0, 1.95f, 4.3f}, tr, {90, 0, 0});
  Piece(s, "Chimney", MeshFactory::Cylinder(0.25f, 1.1f, 16), black, {0, 3.3f, 3.9f}, tr);
  Piece(s, "Dome", MeshFactory::Sphere(0.45f, 16, 10), brass, {0, 2.9f, 1.6f}, tr);
  Piece(s, "Cab", MeshFactory::Box({2.5f, 2.4f, 2.4f}), red, {0, 2.1f, -2.6f}, tr);
  Piece(s, "CabRoof", MeshFactory::Box({2.8f, 0.15f, 2.8f}), black, {0, 3.35f, -2.6f}, tr);
  // 0.01 wider than the cab on each side, so the glass shows on the outside instead of being
  // hidden in the wall.
  Piece(s, "CabWindow", MeshFactory::Box({2.52f, 0.8f, 0.9f}), window, {0, 2.6f, -2.2f}, tr);
  for (int i = 0; i < 3; ++i)
    for (float side : {-1.0f, 1.0f})
      Piece(s, "Wheel", wheel, black, {side * 1.05f, 0.5f, 2.8f - 2.2f * float(i)}, tr, {0, 0, 90});
  auto headGlass = Mat("Headlamp", Color(1.0f, 0.97f, 0.85f));
  headGlass->emission = {1.0f, 0.95f, 0.8f};
  headGlass->shading = Material::Shading::Unlit;
  GameObject* lamp = Piece(s, "Headlamp", MeshFactory::Cylinder(0.2f, 0.1f, 16), headGlass, {0, 2.95f, 4.75f}, tr, {90, 0, 0});
  GameObject* beam = e.CreateObject("HeadlampLight", &lamp->transform());
  // The lamp is pitched by 90 degrees to lay its cylinder flat, and its child would inherit that
  // and shine at the ground. Taking the train's world rotation points the beam ahead.
  beam->transform().SetRotation(train->transform().Rotation());
  auto* head = beam->AddComponent<Light>();
  head->type = Light::Type::Spot;
  head->range = 25.0f;
  head->spotAngle = 40.0f;
  head->intensity = 1.5f;
  head->color = Color(1.0f, 0.95f, 0.8f);
  for (int c = 0; c < 2; ++c) {
    const float z = -8.5f - 10.2f * float(c);
    // Body, stripe and windows are 2.6, 2.62 and 2.64 wide, so each layer stands just outside the
    // one before.
    Piece(s, "CoachBody", MeshFactory::Box({2.6f, 2.5f, 9.6f}), green, {0, 2.1f, z}, tr);
    Piece(s, "CoachStripe", MeshFactory::Box({2.62f, 0.35f, 9.62f}), cream, {0, 2.55f, z}, tr);
    // The scale acts before the pitch, so the flattened z becomes the vertical: a radius of 1.35
    // shrinks to about 0.38 in height, while width and length stay.
    Piece(s, "CoachRoof", MeshFactory::Cylinder(1.35f, 9.7f, 24), black, {0, 3.15f, z}, tr, {90, 0, 0})
        ->transform()
        .SetLocalScale({1.0f, 1.0f, 0.28f});
    for (int w = 0; w < 5; ++w)
      Piece(s, "CoachWindow", MeshFactory::Box({2.64f, 0.7f, 1.1f}), window, {0, 2.55f, z - 3.6f + 1.8f * float(w)}, tr);
    for (int i = 0; i < 2; ++i)
      for (float side : {-1.0f, 1.0f})
        Piece(s, "Wheel", MeshFactory::Cylinder(0.42f, 0.12f, 16), black, {side * 1.05f, 0.42f, z - 3.2f + 6.4f * float(i)},
              tr, {0, 0, 90});
  }
  GameObject* smoke = e.CreateObject("Smoke", tr);
  // Just above the chimney, whose top is at 3.85. As a child of the train the emitter moves with
  // it.
  smoke->transform().SetLocalPosition({0, 3.9f, 3.9f});
  smoke->transform().SetLocalEulerAngles({-80.0f, 0, 0});
  s.smoke = smoke->AddComponent<ParticleSystem>();
  s.smoke->ApplyPreset(ParticleSystem::Preset::Smoke);
  // Set after the preset, so the preset can't replace it; -z is towards the coaches.
  s.smoke->constantForce = {0.0f, 0.0f, -0.9f};

  // Must stay last, when all the scenery is in place under the level. The train has its own root
  // and is left free to move.
  if (batch) StaticBatching::Combine(*s.level);
  return s;
}

}  // namespace fixture
