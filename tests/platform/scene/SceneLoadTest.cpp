// Loading scene files through SceneManager: the built hierarchy, field values, references,
// template instances, the lifecycle across a load, build positions and asynchronous loads.
#include <glm/gtc/epsilon.hpp>

#include "SceneTestSupport.h"
#include "platform/core/Time.h"
#include "platform/scene/JsonFiles.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

MATCHER_P(Near, expected, "") { return glm::all(glm::epsilonEqual(arg, expected, 1e-4f)); }

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (GameObject* g : Engine::Get().RootObjects()) names.push_back(g->name);
  return names;
}

}  // namespace

TEST_F(SceneTest, LoadBuildsTheHierarchyWithObjectValuesAndFields) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station")) << SceneManager::LastError();
  // The check's stand-ins are gone: only the scene's roots exist.
  EXPECT_THAT(RootNames(), ElementsAre("Level3", "Controller", "Waiting"));

  GameObject* level = Find("Level3");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->tag, "Level");
  EXPECT_EQ(level->layer, 5);
  EXPECT_THAT(level->transform().LocalPosition(), Near(glm::vec3(1, 2, 3)));
  EXPECT_THAT(level->transform().LocalEulerAngles(), Near(glm::vec3(0, 90, 0)));
  EXPECT_THAT(level->transform().LocalScale(), Near(glm::vec3(2, 2, 2)));
  // Child positions are local: (10, 0, 0) under a parent turned 90° and scaled 2.
  GameObject* station = Find("Level3/Station1");
  ASSERT_NE(station, nullptr);
  EXPECT_THAT(station->transform().Position(), Near(glm::vec3(1, 2, -17)));
  GameObject* door = Find("Level3/Station1/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->activeSelf());
  EXPECT_EQ(GameObject::Find("Level3/Station1/Door"), nullptr);  // inactive objects stay hidden from Find

  auto* probe = Get<SceneProbe>("Controller");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->m_iCount, 7);
  EXPECT_FLOAT_EQ(probe->m_fSpeed, 2.5f);
  EXPECT_EQ(probe->m_sLabel, "main");
  EXPECT_TRUE(probe->m_bFlag);
  EXPECT_THAT(probe->m_vOffset, Near(glm::vec3(1, 2, 3)));
  EXPECT_EQ(probe->m_Color, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(probe->m_eMood, Mood::Angry);
  EXPECT_THAT(probe->m_Steps, ElementsAre(3, 1, 4));
  EXPECT_TRUE(probe->enabled());
  auto* marker = Get<Marker>("Controller");
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->enabled());
}

TEST_F(SceneTest, ReferencesResolveToObjectsTransformsComponentsAndTemplates) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station")) << SceneManager::LastError();
  auto* probe = Get<SceneProbe>("Controller");
  ASSERT_NE(probe, nullptr);
  GameObject* door = Find("Level3/Station1/Door");
  EXPECT_EQ(probe->m_Target, door);  // an inactive object
  EXPECT_EQ(probe->targetAtAwake, door);
  EXPECT_EQ(probe->m_Anchor, &Find("Level3/Station1")->transform());
  EXPECT_EQ(probe->m_Peer, Get<SceneProbe>("Level3/Station1/Door2"));
  EXPECT_THAT(probe->m_Doors, ElementsAre(door, Find("Level3/Station1/Door2")));
  ASSERT_NE(probe->m_Spawn, nullptr);
  EXPECT_EQ(probe->m_Spawn->name(), "Passenger");
  EXPECT_EQ(probe->m_Spawn, Prefabs::Get("Passenger"));  // one template, one Prefab
}

TEST_F(SceneTest, TemplateInstancesGetTheirOwnObjectsOverridesAndExtraChildren) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station")) << SceneManager::LastError();
  // Inline templates: references inside point at each instance's own objects.
  auto* lampA = Get<SceneProbe>("Level3/Lamps/LampA");
  auto* lampB = Get<SceneProbe>("Level3/Lamps/LampB");
  ASSERT_TRUE(lampA && lampB);
  EXPECT_EQ(lampA->m_Target, Find("Level3/Lamps/LampA/Bulb"));
  EXPECT_EQ(lampB->m_Target, Find("Level3/Lamps/LampB/Bulb"));
  EXPECT_EQ(lampA->m_sLabel, "lamp");
  EXPECT_EQ(lampB->m_sLabel, "bright");
  EXPECT_THAT(Find("Level3/Lamps/LampA")->transform().LocalPosition(), Near(glm::vec3(1, 0, 0)));

  // A file template placed with a new name and position, an override on a child written in the
  // scene (its reference read from the scene's roots) and a child added by the scene.
  GameObject* waiting = Find("Waiting");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->tag, "Passenger");
  EXPECT_THAT(waiting->transform().LocalPosition(), Near(glm::vec3(5, 0, 0)));
  auto* root = waiting->GetComponent<SceneProbe>();
  auto* body = Get<SceneProbe>("Waiting/Body");
  ASSERT_TRUE(root && body);
  EXPECT_EQ(root->m_Target, Find("Waiting/Body"));
  EXPECT_EQ(root->m_Peer, body);
  EXPECT_EQ(body->m_Target, waiting);
  EXPECT_FLOAT_EQ(body->m_fSpeed, 9.0f);
  EXPECT_THAT(body->m_Doors, ElementsAre(Find("Controller")));
  EXPECT_NE(Find("Waiting/Luggage"), nullptr);
  EXPECT_EQ(waiting->transform().ChildCount(), 2);
}

TEST_F(SceneTest, OldSceneGoesBeforeNewAwakesAndSurvivorsKeepTheirState) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("LifeA")) << SceneManager::LastError();
  Frames(3);
  auto* keeper = Get<LifeLog>("Keeper");
  ASSERT_NE(keeper, nullptr);
  const int runs = keeper->runs;
  EXPECT_EQ(runs, 3);
  EXPECT_THAT(TakeEvents(), ElementsAre("keeper.Awake", "a1.Awake", "a2.Awake", "keeper.Start", "a1.Start", "a2.Start"));

  ASSERT_TRUE(SceneManager::LoadScene("LifeB"));
  Frames(1);
  // Partners are resolved before any Awake; the inactive Sleeper is built but not awoken.
  EXPECT_THAT(TakeEvents(), ElementsAreArray({"a1.OnDisable", "a2.OnDisable", "a1.OnDestroy", "a2.OnDestroy",
                                              "b1.Awake(B2)", "b2.Awake(Sleeper)", "b1.Start", "b2.Start"}));
  EXPECT_EQ(Get<LifeLog>("Keeper"), keeper);
  EXPECT_EQ(keeper->runs, runs + 1);
  EXPECT_EQ(Find("A1"), nullptr);
  ASSERT_NE(Find("B1/Sleeper"), nullptr);
  EXPECT_FALSE(Find("B1/Sleeper")->activeInHierarchy());
}

TEST_F(SceneTest, LoadByBuildPositionWithIncludedObjects) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station"));
  ASSERT_TRUE(SceneManager::LoadScene(1));
  EXPECT_NE(Find("Level3"), nullptr);  // the load happens at the next frame
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Yard");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_THAT(RootNames(), ElementsAre("Signal", "YardRoot"));  // included objects come first
  EXPECT_EQ(Get<SceneProbe>("YardRoot")->m_Target, Find("Signal"));
  EXPECT_FALSE(SceneManager::LoadScene(9));
}

TEST_F(SceneTest, AsyncLoadProgressesOverFramesAndHoldsUntilActivationIsAllowed) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station"));
  auto op = SceneManager::LoadSceneAsync("Yard");
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = false;
  Frames(1);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  Frames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Station");
  EXPECT_THAT(RootNames(), ElementsAre("Level3", "Controller", "Waiting"));  // nothing of Yard, no stand-ins

  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_THAT(RootNames(), ElementsAre("Signal", "YardRoot"));
}

TEST_F(SceneTest, ABrokenSceneLoadsNothingAndTheCurrentSceneStays) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Station"));
  Frames(1);

  ASSERT_TRUE(SceneManager::LoadScene("Broken/BadValue"));
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Station");
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("scene \"Broken/BadValue\""));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("field \"m_iCount\""));
  EXPECT_THAT(RootNames(), ElementsAre("Level3", "Controller", "Waiting"));

  auto op = SceneManager::LoadSceneAsync("Broken/BadValue");
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_THAT(RootNames(), ElementsAre("Level3", "Controller", "Waiting"));
}

TEST_F(SceneTest, FilesAreParsedOnceAndSoundScenesCheckedOnce) {
  std::string error;
  auto first = JsonFiles::Load(FixtureDir() + "/scenes/Station.json", error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(JsonFiles::Load(FixtureDir() + "/scenes/./Station.json", error), first);

  ASSERT_TRUE(SceneFiles::Check("Station", error)) << error;
  // A sound scene is not checked again, so a second check makes no stand-in objects.
  const std::size_t objects = Engine::Get().AllObjects().size();
  ASSERT_TRUE(SceneFiles::Check("Station", error));
  EXPECT_EQ(Engine::Get().AllObjects().size(), objects);
  Frames(1);
  EXPECT_TRUE(Engine::Get().AllObjects().empty());  // the first check's stand-ins went at the frame's end
}
