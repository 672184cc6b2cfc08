/*
 * Tests coroutines on components: StartCoroutine runs a Routine to its first co_await at once, and
 * the engine resumes it in later frames when its wait is over. Scripted logs each step it reaches,
 * so the tests can tell in which frame a resume happened. RunningRoutineCount shows that finished
 * or stopped routines are really gone.
 */
#include "CoreFixture.h"

using ::testing::ElementsAre;

namespace {

struct Scripted : Component {
  std::vector<std::string> log;
  bool flag = false;
  Routine Waits() {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(Time::frameCount));
    co_await WaitForSeconds{1.0f};
    log.push_back("after 1s at " + std::to_string(static_cast<int>(Time::time * 100 + 0.5f)));
    // The predicate reads a member through this, so it may only be polled while the component is
    // alive.
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag");
    co_await Nested();
    log.push_back("end");
  }
  Routine Nested() {
    log.push_back("nested");
    co_await NextFrame{};
    log.push_back("nested done");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await WaitForSeconds{0.1f};
    }
  }
  Routine StopsItself() {
    log.push_back("stopping");
    // Stops the routine that is running right now along with the others. It still gets to its next
    // co_await but is not resumed from there.
    StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("never");
  }
};

}  // namespace

TEST_F(CoreTest, RoutineRunsToFirstAwaitAtOnceThenWaitsAsAsked) {
  auto* s = Engine::Get().CreateObject("s")->AddComponent<Scripted>();
  s->StartCoroutine(s->Waits());
  EXPECT_THAT(s->log, ElementsAre("begin"));
  Frames(1);
  EXPECT_THAT(s->log, ElementsAre("begin", "frame 1"));
  Frames(59);
  EXPECT_EQ(s->log.size(), 2u);
  Frames(1);
  ASSERT_EQ(s->log.size(), 3u);
  // Frame 1 is at 0.0167 s, so the wait ends at 1.0167 s, which is frame 61. That gives 101.67 +
  // 0.5, cut to 102.
  EXPECT_EQ(s->log[2], "after 1s at 102");  // first frame at or past 1 s after frame 1
  Frames(5);
  EXPECT_EQ(s->log.size(), 3u);
  s->flag = true;
  Frames(1);
  // The nested routine starts in the same frame in which the flag is seen. Its end, however,
  // resumes the outer one only a frame later, so "end" comes after another Frames(1).
  EXPECT_THAT(std::vector<std::string>(s->log.begin() + 3, s->log.end()), ElementsAre("flag", "nested"));
  Frames(1);
  EXPECT_THAT(std::vector<std::string>(s->log.begin() + 5, s->log.end()), ElementsAre("nested done"));
  Frames(1);
  EXPECT_EQ(s->log.back(), "end");
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}

TEST_F(CoreTest, SecondsWaitsStandStillAtTimeScaleZeroButFramesGoOn) {
  auto* s = Engine::Get().CreateObject("s")->AddComponent<Scripted>();
  s->StartCoroutine(s->Forever());
  Time::timeScale = 0.0f;
  Frames(100);
  // Only the tick from StartCoroutine is there: the wait counts game time, which stands still.
  EXPECT_EQ(s->log.size(), 1u);
  Time::timeScale = 1.0f;
  Frames(6);  // 0.1 s
  EXPECT_EQ(s->log.size(), 2u);
}

TEST_F(CoreTest, RoutinesStopWithTheirObjectAndFromInside) {
  auto* s = Engine::Get().CreateObject("s")->AddComponent<Scripted>();
  s->StartCoroutine(s->Forever());
  s->StartCoroutine(s->StopsItself());
  Frames(10);
  // Forever was stopped from inside the other routine before its 0.1 s were over, so it ticked
  // only once.
  EXPECT_THAT(s->log, ElementsAre("tick", "stopping"));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);

  s->log.clear();
  s->StartCoroutine(s->Forever());
  // Deactivating the object ends its routines for good; activating it again below does not bring
  // them back.
  s->gameObject().SetActive(false);
  Frames(30);
  EXPECT_THAT(s->log, ElementsAre("tick"));
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);

  s->gameObject().SetActive(true);
  s->StartCoroutine(s->Forever());
  Destroy(&s->gameObject());
  Frames(30);  // freed with its object; nothing resumes into it
  EXPECT_EQ(Engine::Get().RunningRoutineCount(), 0u);
}
