// Templates from content/prefabs, created at run time with a position, a rotation and a parent.
#include <glm/gtc/epsilon.hpp>

#include "SceneTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/scene/Prefabs.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
// Compares component by component with an absolute tolerance of 0.0001, and one component outside
// it fails the match. World and local positions pass through float rotation maths, so exact
// equality would be too strict.
MATCHER_P(Near, expected, "") { return glm::all(glm::epsilonEqual(arg, expected, 1e-4f)); }
}  // namespace

TEST_F(SceneTest, InstantiatePlacesATemplateWithPositionRotationAndParent) {
  auto passenger = Prefabs::Get("Passenger");
  ASSERT_NE(passenger, nullptr);
  EXPECT_EQ(passenger->name(), "Passenger");
  GameObject* platform = Engine::Get().CreateObject("Platform");
  platform->transform().SetPosition({100, 0, 0});
  // The half turn makes world and parent space differ on both x and z, so an Instantiate that
  // mixed them up could not pass the position checks below.
  platform->transform().SetEulerAngles({0, 180, 0});

  const glm::quat facing = Transform::FromEuler({0, 90, 0});
  GameObject* a = Instantiate(*passenger, {101, 0, 5}, facing, &platform->transform());
  GameObject* b = Instantiate(*passenger, {99, 0, 5}, facing, &platform->transform());
  // Stops the test here if either instance is null, since the lines below dereference both.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Passenger");
  EXPECT_EQ(a->tag, "Passenger");
  EXPECT_EQ(a->transform().Parent(), &platform->transform());
  EXPECT_THAT(a->transform().Position(), Near(glm::vec3(101, 0, 5)));
  // The position given to Instantiate is in world space even with a parent. (101, 0, 5) lies (1,
  // 0, 5) from the platform at (100, 0, 0), and undoing its 180° turn about y gives the local (-1,
  // 0, -5).
  EXPECT_THAT(a->transform().LocalPosition(), Near(glm::vec3(-1, 0, -5)));
  // The rotation is a world value too: the instance faces where the quaternion points, without the
  // platform's half turn added.
  EXPECT_THAT(a->transform().Forward(), Near(facing * glm::vec3(0, 0, 1)));
  EXPECT_THAT(platform->transform().Children(), ElementsAre(&a->transform(), &b->transform()));

  // Each instance's references point at its own objects, resolved before Awake.
  auto* probeA = a->GetComponent<SceneProbe>();
  auto* probeB = b->GetComponent<SceneProbe>();
  ASSERT_TRUE(probeA && probeB);
  GameObject* bodyA = &a->transform().Find("Body")->gameObject();
  EXPECT_EQ(probeA->m_Target, bodyA);
  EXPECT_EQ(probeA->targetAtAwake, bodyA);
  EXPECT_TRUE(probeA->awoken);
  EXPECT_EQ(probeA->m_Peer, bodyA->GetComponent<SceneProbe>());
  // Compared with b's own Body. A reference shared between instances would still point into a and
  // fail here.
  EXPECT_EQ(probeB->m_Target, &b->transform().Find("Body")->gameObject());
  EXPECT_EQ(bodyA->GetComponent<SceneProbe>()->m_Target, a);
  // The root stands at (101, 0, 5) and Body one unit above it. A turn about y leaves that upward
  // offset unchanged.
  EXPECT_THAT(bodyA->transform().Position(), Near(glm::vec3(101, 1, 5)));

  // Without a position the template's own local values stay.
  GameObject* c = Engine::Get().Instantiate(*passenger);
  EXPECT_THAT(c->transform().Position(), Near(glm::vec3(0, 0, 7)));
}

TEST_F(SceneTest, VariantsAndSelfSpawningTemplates) {
  auto old = Prefabs::Get("OldPassenger");
  ASSERT_NE(old, nullptr);
  // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
  GameObject* g = Instantiate(*old, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(g->name, "OldPassenger");
  // The variant has a name of its own but carries the same tag as instances of the base, so code
  // that looks objects up by tag finds both.
  EXPECT_EQ(g->tag, "Passenger");
  EXPECT_NE(g->GetComponent<Marker>(), nullptr);
  GameObject* body = &g->transform().Find("Body")->gameObject();
  EXPECT_FLOAT_EQ(body->GetComponent<SceneProbe>()->m_fSpeed, 0.5f);
  EXPECT_EQ(g->GetComponent<SceneProbe>()->m_Target, body);
  // The base template is untouched by its variant.
  GameObject* plain = Instantiate(*Prefabs::Get("Passenger"), {0, 0, 0}, glm::quat(1, 0, 0, 0));
  // The base is instantiated after the variant, so an override of 0.5 written into shared template
  // data would show up here instead of 1.5.
  EXPECT_FLOAT_EQ(plain->transform().Find("Body")->gameObject().GetComponent<SceneProbe>()->m_fSpeed, 1.5f);

  auto spawner = Prefabs::Get("Spawner");
  ASSERT_NE(spawner, nullptr);
  GameObject* s = Engine::Get().Instantiate(*spawner);
  // Compares shared pointers, not contents: the field must hold the very Prefab that Get returned.
  // The template refers to itself through this field, and making one instance does not spawn
  // another.
  EXPECT_EQ(s->GetComponent<SceneProbe>()->m_Spawn, spawner);
}

TEST_F(SceneTest, MissingOrBrokenTemplatesAreRefusedWithTheirErrors) {
  std::vector<std::string> errors;
  EXPECT_EQ(Prefabs::Get("NoSuchThing", &errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("no template named \"NoSuchThing\""));

  EXPECT_EQ(Prefabs::Get("BadWheel", &errors), nullptr);
  // The same vector goes into all three calls and still holds one entry, so Get replaces earlier
  // errors instead of adding to them.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("prefabs/BadWheel.json: object \"Wheel\", component \"SceneProbe\", field \"m_fSpeed\""));

  // The name is refused for its form, so a path that climbs out of the prefabs folder gets this
  // message and not a missing-template one.
  EXPECT_EQ(Prefabs::Get("../scenes/Station", &errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("not a plain relative name"));
}
