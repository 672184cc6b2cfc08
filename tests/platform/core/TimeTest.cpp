/*
 * Tests game time and what depends on it: fixed steps, the clamp on long frames, delayed Invoke
 * calls and SendMessage. Time::timeScale changes how fast game time runs relative to the frames,
 * so the tests set it to 0 or 2 and compare call counts. By default Frames() steps 1/60 s of real
 * time.
 */
#include "CoreFixture.h"

using ::testing::ElementsAre;

namespace {

struct Counter : Component {
  int fixed = 0;
  int updates = 0;
  void FixedUpdate() override { ++fixed; }
  void Update() override { ++updates; }
};

}  // namespace

TEST_F(CoreTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto* c = Engine::Get().CreateObject("c")->AddComponent<Counter>();
  Frames(60);  // one second at 60 frames per second: 50 steps of 0.02 s
  EXPECT_EQ(c->fixed, 50);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  Time::timeScale = 0.0f;
  Frames(60);
  EXPECT_EQ(c->fixed, 50);
  EXPECT_EQ(c->updates, 120);  // frames still run
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime, 0.0f);
  // Each frame now adds 1/30 s of game time, so 30 frames bring another 50 fixed steps. The frame
  // count rises by 30 as usual: 60 + 60 + 30 = 150.
  Time::timeScale = 2.0f;
  Frames(30);  // half a real second = one game second
  EXPECT_EQ(c->fixed, 100);
  EXPECT_EQ(Time::frameCount, 150);
}

TEST_F(CoreTest, LongFramesAreClampedToMaximumDeltaTime) {
  auto* c = Engine::Get().CreateObject("c")->AddComponent<Counter>();
  // Without the clamp, 5 s would mean 250 fixed steps in a single frame.
  Frames(1, 5.0f);
  EXPECT_NEAR(Time::deltaTime, Time::maximumDeltaTime, 1e-6f);
  EXPECT_EQ(c->fixed, 16);  // floor(0.3333 / 0.02)
}

TEST_F(CoreTest, InvokeRunsOnGameTimeAfterUpdateAndFreezesDuringPause) {
  Recorder* r = MakeRecorder("r");
  Frames(1);
  Take();
  r->Invoke("Ping", 0.5f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  Frames(29, 1.0f / 60.0f);  // 0.483 s
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "r.Ping"), 0);
  Time::timeScale = 0.0f;
  Frames(120);
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "r.Ping"), 0);
  Time::timeScale = 1.0f;
  Take();
  // Game time since Invoke goes from 0.483 s to 0.484 s here and to 0.501 s in the next frame,
  // where the call comes due. No FixedUpdate is logged: the first 30 frames used up 25 whole
  // steps, and the 0.0177 s since then are less than another.
  Frames(1, 0.001f);
  Frames(1, 1.0f / 60.0f);
  // Due in this frame: after Update, before LateUpdate.
  EXPECT_THAT(Take(), ElementsAre("r.Update", "r.LateUpdate", "r.Update", "r.Ping", "r.LateUpdate"));
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(CoreTest, InvokeRepeatingAndCancel) {
  Recorder* r = MakeRecorder("r");
  r->InvokeRepeating("Ping", 0.1f, 0.2f);
  Frames(60);  // calls at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "r.Ping"), 5);
  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  Take();
  Frames(60);
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "r.Ping"), 0);
}

TEST_F(CoreTest, InvokeOfUnknownMethodIsRefusedAndInvokesDieWithTheirObject) {
  Recorder* r = MakeRecorder("r");
  // An unknown name is refused when Invoke is called, so nothing is queued.
  r->Invoke("NoSuchMethod", 0.1f);
  EXPECT_FALSE(r->IsInvoking());
  r->Invoke("Ping", 0.1f);
  Destroy(&r->gameObject());
  Frames(30);  // must not call into the freed component
  EXPECT_EQ(std::count(CallLog().begin(), CallLog().end(), "r.Ping"), 0);
}

TEST_F(CoreTest, SendMessageCallsEveryComponentWithTheMethodAndPassesTheArgument) {
  GameObject* g = Engine::Get().CreateObject("g");
  g->AddComponent<Recorder>()->label = "one";
  g->AddComponent<Recorder>()->label = "two";
  // Drops the calls logged while the components were added, leaving only the messages.
  Take();
  EXPECT_TRUE(g->SendMessage("Say", "hi"));
  EXPECT_FALSE(g->SendMessage("Missing"));
  // Components on one object are called in the order they were added.
  EXPECT_THAT(Take(), ElementsAre("one.Say:hi", "two.Say:hi"));
}
