/*
 * Pins down when the engine calls a component and in which order, from Awake to OnDestroy, and how
 * scene loads fit in. Recorder components write "<label>.<call>" to a shared log; a test changes
 * the scene, runs frames and compares what Take() returns with the expected sequence. Take() also
 * empties the log, so calls made during setup are taken and discarded before the part under test.
 * Frames of 0.001 s are used where a fixed step would add FixedUpdate entries.
 */
#include "CoreFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Creates objects in a batch so that labels are set before their Awake, as a scene load does.
std::vector<Recorder*> Batch(const std::vector<std::string>& labels) {
  Engine& e = Engine::Get();
  e.BeginBatch();
  std::vector<Recorder*> out;
  for (const auto& l : labels) {
    Recorder* r = e.CreateObject(l)->AddComponent<Recorder>();
    r->label = l;
    out.push_back(r);
  }
  // The postponed Awake and OnEnable calls run here, so they are already in the log when Batch
  // returns. The returned pointers stay owned by the engine and dangle once their objects are
  // destroyed.
  e.EndBatch();
  return out;
}

}  // namespace

TEST_F(CoreTest, FirstFrameRunsAwakeEnableStartThenFixedUpdateLateUpdateInCreationOrder) {
  Batch({"a", "b"});
  // Awake and OnEnable go in pairs, object by object. Start and the phases below instead finish
  // for both objects before the next kind of call begins.
  EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  Engine::Get().Frame(0.02f);  // exactly one fixed step
  EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                  "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(CoreTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      // Without this flag a new object would appear in each frame and the count of "late.Update"
      // would no longer describe a single one.
      if (spawned) return;
      spawned = true;
      Recorder* r = Engine::Get().CreateObject("late")->AddComponent<Recorder>();
      r->label = "late";
    }
  };
  Engine::Get().CreateObject("spawner")->AddComponent<Spawner>();
  Frames(1);
  // Drops what the spawning frame logged, so the log below holds the second frame only.
  Take();
  Frames(1);
  const auto log = Take();
  // Stops the test here if nothing was logged, since front() on an empty vector is undefined.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "late.Start");
  EXPECT_EQ(std::count(log.begin(), log.end(), "late.Update"), 1);
}

TEST_F(CoreTest, DeactivationStopsCallsAndReactivationDoesNotRepeatAwakeOrStart) {
  auto objs = Batch({"a"});
  Frames(1);
  Take();
  GameObject& g = objs[0]->gameObject();
  g.SetActive(false);
  // OnDisable is logged by SetActive itself, before another frame runs.
  EXPECT_THAT(Take(), ElementsAre("a.OnDisable"));
  Frames(3);
  EXPECT_TRUE(Take().empty());
  g.SetActive(true);
  Frames(1, 0.001f);  // no fixed step in this frame
  // Neither Awake nor Start shows up a second time: both belong to the component's life, not to
  // each activation.
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Update", "a.LateUpdate"));
}

TEST_F(CoreTest, ObjectCreatedUnderInactiveParentAwakesWhenParentActivates) {
  GameObject* parent = Engine::Get().CreateObject("parent");
  parent->SetActive(false);
  Engine::Get().BeginBatch();
  // The parent is inactive, so the end of the batch does not wake the child. Its first Awake is
  // put off until the parent is activated, and it misses both frames in between.
  Recorder* r = Engine::Get().CreateObject("child", &parent->transform())->AddComponent<Recorder>();
  r->label = "child";
  Engine::Get().EndBatch();
  Frames(2);
  EXPECT_TRUE(Take().empty());
  // The child was not switched off itself; it counts as inactive because of its parent, and that
  // is enough to hide it from Find.
  EXPECT_FALSE(r->gameObject().activeInHierarchy());
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  parent->SetActive(true);
  // No frame has run since the activation: SetActive on the parent calls Awake and OnEnable in the
  // child right away.
  EXPECT_THAT(Take(), ElementsAre("child.Awake", "child.OnEnable"));
  EXPECT_EQ(GameObject::Find("parent/child"), &r->gameObject());
}

TEST_F(CoreTest, DisabledComponentWaitsForStartUntilEnabled) {
  auto objs = Batch({"a"});
  // Awake already ran at the end of the batch, but Start has not, because no frame has passed.
  // Disabling now leaves Start owed until the component is enabled again.
  objs[0]->SetEnabled(false);
  Take();
  Frames(2);
  EXPECT_TRUE(Take().empty());
  objs[0]->SetEnabled(true);
  Frames(1, 0.001f);
  EXPECT_THAT(Take(), ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

// A destroyed object gets no more Updates; its OnDisable and OnDestroy come at the end of the frame.
TEST_F(CoreTest, DestroyHappensAtEndOfFrameWithDisableThenDestroyAndChildrenToo) {
  auto objs = Batch({"p"});
  Engine::Get().BeginBatch();
  Recorder* child = Engine::Get().CreateObject("c", &objs[0]->transform())->AddComponent<Recorder>();
  child->label = "c";
  Engine::Get().EndBatch();
  Frames(1);
  Take();
  // The handles turn false once their objects are freed, so the test can ask about them when the
  // raw pointers may no longer be used.
  Handle<GameObject> parentHandle(&objs[0]->gameObject());
  Handle<GameObject> childHandle(&child->gameObject());
  Destroy(&objs[0]->gameObject());
  EXPECT_TRUE(parentHandle);  // still there until the frame ends
  Frames(1, 0.001f);
  // Both OnDisable calls come before the first OnDestroy, parent before child, so OnDestroy runs
  // when the whole subtree is already disabled. No Update is logged although the frame ran after
  // Destroy.
  EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(GameObject::Find("p"), nullptr);
}

TEST_F(CoreTest, DelayedDestroyWaitsForGameTime) {
  auto objs = Batch({"a"});
  Handle<GameObject> h(&objs[0]->gameObject());
  Destroy(&objs[0]->gameObject(), 0.5f);
  Frames(29);  // 0.483 s
  EXPECT_TRUE(h);
  // 31 frames make 0.517 s. The test steps past frame 30, where the sum lands on 0.5 s and
  // rounding would decide the result.
  Frames(2);
  EXPECT_FALSE(h);
}

TEST_F(CoreTest, FindSkipsInactiveAndTagLookupsKeepCreationOrder) {
  GameObject* a = Engine::Get().CreateObject("x");
  GameObject* b = Engine::Get().CreateObject("x");
  a->tag = b->tag = "Obstacle";
  // With equal names, the active object created first wins.
  EXPECT_EQ(GameObject::Find("x"), a);
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("x"), b);
  EXPECT_EQ(GameObject::FindWithTag("Obstacle"), b);
  a->SetActive(true);
  // Reactivation puts a back ahead of b: the order comes from creation, not from the latest
  // activation.
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("Obstacle"), ElementsAre(a, b));
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(CoreTest, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  GameObject* root = Engine::Get().CreateObject("root");
  GameObject* on = Engine::Get().CreateObject("on", &root->transform());
  GameObject* off = Engine::Get().CreateObject("off", &root->transform());
  Recorder* r1 = on->AddComponent<Recorder>();
  Recorder* r2 = off->AddComponent<Recorder>();
  off->SetActive(false);
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(), ElementsAre(r1));
  EXPECT_THAT(root->GetComponentsInChildren<Recorder>(true), ElementsAre(r1, r2));
  // The search begins at the object itself and finds its own component, even though that object is
  // inactive.
  EXPECT_EQ(off->GetComponentInParent<Recorder>(), r2);
}

TEST_F(CoreTest, SceneLoadDestroysOldSceneBeforeNewAwakesAndKeepsSurvivors) {
  SceneManager::SetBuildList({"One", "Two"});
  // The loader builds the scene for the given name and returns true on success. It sets labels
  // after AddComponent, yet "Two1.Awake" below carries its label: the load runs the loader as a
  // batch.
  SceneManager::SetLoader([](const std::string& name, std::string&) {
    for (const char* suffix : {"1", "2"}) {
      Recorder* r = Engine::Get().CreateObject(name + suffix)->AddComponent<Recorder>();
      r->label = name + suffix;
    }
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  Recorder* keeper = MakeRecorder("keeper");
  // keeper is created after the objects of scene One, so it would go with them without this call.
  // Its Start runs in the next frame and is discarded with the rest.
  DontDestroyOnLoad(&keeper->gameObject());
  Frames(1, 0.001f);
  Take();

  ASSERT_TRUE(SceneManager::LoadScene("Two"));
  EXPECT_NE(GameObject::Find("One1"), nullptr);  // the load waits for the next frame
  Frames(1, 0.001f);
  // The whole switch fits into one frame: the old scene is disabled and destroyed object by
  // object, the new one awakes, and its Start and Update follow at once. keeper logs no OnDisable
  // or second Start and updates first, being older than the objects of Two.
  EXPECT_THAT(Take(), ElementsAreArray({"One1.OnDisable", "One1.OnDestroy", "One2.OnDisable", "One2.OnDestroy",
                                        "Two1.Awake", "Two1.OnEnable", "Two2.Awake", "Two2.OnEnable",
                                        "Two1.Start", "Two2.Start", "keeper.Update", "Two1.Update",
                                        "Two2.Update", "keeper.LateUpdate", "Two1.LateUpdate",
                                        "Two2.LateUpdate"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(CoreTest, UnknownSceneIsRefusedAndCurrentSceneStays) {
  SceneManager::SetBuildList({"One"});
  SceneManager::SetLoader([](const std::string&, std::string&) { return true; });
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_NE(SceneManager::LastError().find("Nowhere"), std::string::npos);
  // The list has one entry, so 0 is the only valid index; a bad index is refused just like an
  // unknown name.
  EXPECT_FALSE(SceneManager::LoadScene(5));
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
}

TEST_F(CoreTest, AsyncLoadReportsProgressOverFramesAndHoldsWithoutActivation) {
  SceneManager::SetBuildList({"One", "Two"});
  SceneManager::SetLoader([](const std::string& name, std::string&) {
    Engine::Get().CreateObject(name);
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  auto op = SceneManager::LoadSceneAsync(1);
  // Nothing is loaded inside the call itself; progress moves only as frames run.
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  op->allowSceneActivation = false;
  Frames(1);
  // 0.9 means ready but not activated. Progress stays there and scene One stays active for as long
  // as allowSceneActivation is false.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  Frames(3);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
  op->allowSceneActivation = true;
  // One frame is enough to finish after the release: the old scene goes, the new one is built and
  // progress reaches 1.
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_NE(GameObject::Find("Two"), nullptr);
  EXPECT_EQ(GameObject::Find("One"), nullptr);
}

TEST_F(CoreTest, PendingDestructionsAndInvokesOfASceneFreedByALoadAreDropped) {
  // Destroy, an Invoke and a freed target all pending when the scene goes: nothing may touch them.
  SceneManager::SetBuildList({"One", "Two"});
  SceneManager::SetLoader([](const std::string& name, std::string&) {
    Engine::Get().CreateObject(name + "-root");
    return true;
  });
  ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
  Recorder* a = MakeRecorder("a");
  Recorder* b = MakeRecorder("b", &a->transform());
  Recorder* c = MakeRecorder("c");
  // Three kinds of pending work overlap here: b waits to be destroyed as the child of a, c as a
  // single component, and c and a also have Ping calls waiting. The load then frees all three
  // objects before a frame can handle any of it.
  Engine::Get().Destroy(&b->gameObject());
  Engine::Get().Destroy(c);
  c->Invoke("Ping", 0.0f);
  a->Invoke("Ping", 1.0f);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Two"));
  Take();
  // 90 frames are 1.5 s, well past the 1 s delay of a's Ping, so a call that survived the load
  // would have come due.
  Frames(90);
  EXPECT_TRUE(Take().empty());
  EXPECT_NE(GameObject::Find("Two-root"), nullptr);
  // Only "Two-root" is left, so the objects of the old scene were freed and not merely
  // deactivated.
  EXPECT_EQ(Engine::Get().AllObjects().size(), 1u);
}

TEST_F(CoreTest, ReEnabledComponentsKeepCreationOrderAndRunOncePerPhase) {
  auto objs = Batch({"a", "b", "c"});
  Frames(1, 0.001f);
  objs[0]->SetEnabled(false);
  objs[1]->gameObject().SetActive(false);
  Frames(1, 0.001f);  // the phases drop the disabled ones
  objs[0]->SetEnabled(true);
  objs[1]->gameObject().SetActive(true);
  objs[2]->SetEnabled(false);
  objs[2]->SetEnabled(true);  // off and on again before any phase: listed once
  Take();
  Frames(1, 0.001f);
  // a went off by its component and b by its object, and both return to their old places instead
  // of joining behind c.
  EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}
