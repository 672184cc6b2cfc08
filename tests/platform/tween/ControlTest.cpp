// Who runs when: replacement, stopping, the time scale, completion calls, and the tweened object's
// own life (destroyed, inactive).
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "TweenFixture.h"

namespace {

TEST_F(TweenTest, ANewerTweenOfTheSameKindReplacesTheRunningOne) {
  GameObject* g = Make();
  const TweenId first = Tween::MoveTo(g, {.x = 10, .time = 1, .ease = Ease::linear});
  Frames(2);
  ASSERT_FLOAT_EQ(g->transform().Position().x, 5);
  const TweenId second = Tween::MoveTo(g, {.y = 4, .time = 1, .ease = Ease::linear});
  Frames(1);  // the first still moves once in this frame, then the second starts and stops it
  EXPECT_FALSE(Tween::IsActive(first));
  EXPECT_TRUE(Tween::IsActive(second));
  // The second tween already used 0.25 s in the frame that started it, so three more frames finish
  // it. It names only y, which is why x keeps the 7.5 at which the first was stopped.
  Frames(3);
  ExpectVec(g->transform().Position(), {7.5f, 4, 0});
  EXPECT_EQ(Tween::Count(g), 0);
}

TEST_F(TweenTest, ADelayedTweenTakesOverOnlyWhenItStarts) {
  GameObject* g = Make();
  const TweenId first = Tween::MoveTo(g, {.x = 10, .time = 1, .ease = Ease::linear});
  const TweenId queued = Tween::MoveTo(g, {.x = -10, .time = 1, .delay = 0.5f, .ease = Ease::linear});
  // The queued tween is still in its delay and must not disturb the first, which moves on to 2.5.
  Frames(1);
  EXPECT_TRUE(Tween::IsActive(first));
  EXPECT_FLOAT_EQ(g->transform().Position().x, 2.5f);
  Frames(1);  // the queued one starts from where the first left the object
  EXPECT_FALSE(Tween::IsActive(first));
  EXPECT_TRUE(Tween::IsActive(queued));
  // The delay was used up exactly by the first two frames, which left x at 5. Half of the 15 units
  // down to -10 gives 5 - 7.5 = -2.5.
  Frames(2);
  EXPECT_NEAR(g->transform().Position().x, -2.5f, 1e-4f);  // half way from 5 to -10
}

TEST_F(TweenTest, OnlyTweensOfOneKindOnOneObjectReplaceEachOther) {
  GameObject* g = Make();
  GameObject* other = Make("other");
  auto* tint = g->AddComponent<Tint>();
  std::vector<float> a, b;
  Tween::MoveTo(g, {.x = 1, .ease = Ease::linear});
  Tween::MoveTo(other, {.x = 1, .ease = Ease::linear});
  Tween::ScaleTo(g, {.x = 2, .ease = Ease::linear});
  Tween::RotateTo(g, {.y = 90, .ease = Ease::linear});
  Tween::ValueTo(g, {.from = 0, .to = 1, .ease = Ease::linear, .onUpdateFn = [&](float v) { a.push_back(v); }});
  // Value tweens do not replace each other even on the same object: both lists below must come out
  // complete.
  Tween::ValueTo(g, {.from = 1, .to = 0, .ease = Ease::linear, .onUpdateFn = [&](float v) { b.push_back(v); }});
  // Colour and fade write the same colour: a fade starting later stops the colour tween.
  const TweenId colour = Tween::ColorTo(g, {.color = Color(0, 0, 0, 1), .ease = Ease::linear});
  Tween::FadeTo(g, {.alpha = 0, .delay = 0.5f, .ease = Ease::linear});
  // The fade's delay ends after two frames, with the colour tween at 0.5. The other two frames
  // take alpha from 1 to 0.5, while the undelayed tweens run their full second.
  Frames(4);
  EXPECT_FALSE(Tween::IsActive(colour));
  ExpectVec(g->transform().Position(), {1, 0, 0});
  ExpectVec(other->transform().Position(), {1, 0, 0});
  ExpectVec(g->transform().LocalScale(), {2, 1, 1});
  EXPECT_LT(DegreesBetween(g->transform().Rotation(), Transform::FromEuler({0, 90, 0})), 0.01f);
  EXPECT_EQ(a, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(b, (std::vector<float>{0.75f, 0.5f, 0.25f, 0}));
  EXPECT_NEAR(tint->color.r, 0.5f, 1e-4f) << "the colour tween stopped half way";
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f) << "the fade is half way";
}

TEST_F(TweenTest, StoppingLeavesTheObjectWhereItIsAndCallsNothing) {
  GameObject* g = Make();
  auto* r = g->AddComponent<Receiver>();
  Tween::MoveTo(g, {.x = 1, .ease = Ease::linear, .onComplete = "Done"});
  Tween::ScaleTo(g, {.x = 2, .delay = 5, .onComplete = "Done"});  // still waiting: stopped too
  Frames(2);
  EXPECT_EQ(Tween::StopAll(g), 2);
  EXPECT_EQ(Tween::Count(g), 0);
  // Two more seconds would be enough for the move to finish and call Done, had it not been
  // stopped.
  Frames(8);
  ExpectVec(g->transform().Position(), {0.5f, 0, 0});
  ExpectVec(g->transform().LocalScale(), {1, 1, 1});
  EXPECT_EQ(r->done, 0);
  EXPECT_EQ(Tween::StopAll(g), 0);
}

TEST_F(TweenTest, StopsByNameOrById) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  Tween::ScaleTo(a, {.x = 2, .loop = Loop::pingPong, .name = "BtnEffect"});
  Tween::MoveTo(a, {.x = 2, .loop = Loop::pingPong, .name = "drift"});
  Tween::ScaleTo(b, {.x = 2, .loop = Loop::pingPong, .name = "BtnEffect"});
  // Has no name, so the two stops by name pass it over and only its id can end it.
  const TweenId spin = Tween::RotateBy(b, {.y = 1, .loop = Loop::restart});
  EXPECT_EQ(Tween::StopByName(a, "BtnEffect"), 1);
  EXPECT_EQ(Tween::Count(a), 1) << "the other name on the same object keeps going";
  EXPECT_EQ(Tween::Count(b), 2) << "the same name on another object keeps going";
  // Without an object the name is looked up on all of them; only b's tween is left to match, since
  // a's was stopped above.
  EXPECT_EQ(Tween::StopByName("BtnEffect"), 1);
  EXPECT_TRUE(Tween::Stop(spin));
  // An id that has been stopped no longer matches a tween, so a second stop is harmless and
  // reports false.
  EXPECT_FALSE(Tween::Stop(spin));
  EXPECT_EQ(Tween::Count(), 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
  GameObject* game = Make("game");
  GameObject* hint = Make("hint");
  Tween::MoveTo(game, {.x = 1, .time = 1, .ease = Ease::linear});
  // A tutorial pulse: shown just before the pause, its delay runs out during it.
  Tween::ScaleTo(hint, {.x = 2, .time = 1, .delay = 0.25f, .ease = Ease::linear, .ignoreTimeScale = true});
  // Moves the game object to 0.25 and uses up the hint's delay exactly, so the three paused frames
  // below give the hint 0.75 s of tweening: 1 + 0.75 = 1.75.
  Frames(1);
  Time::timeScale = 0;
  Frames(3);
  EXPECT_FLOAT_EQ(game->transform().Position().x, 0.25f) << "stood still through the pause";
  EXPECT_FLOAT_EQ(hint->transform().LocalScale().x, 1.75f) << "delay and tween ran on real time";
  Time::timeScale = 1;
  // The game object needs just the 0.75 s it was still short of, so the paused frames were not
  // made up for afterwards.
  Frames(3);
  EXPECT_FLOAT_EQ(game->transform().Position().x, 1);
  EXPECT_FLOAT_EQ(hint->transform().LocalScale().x, 2);
}

TEST_F(TweenTest, TimeScaleStretchesGameTimeTweens) {
  GameObject* g = Make();
  Tween::MoveTo(g, {.x = 1, .time = 1, .ease = Ease::linear});
  // Set after the tween was made, so the scale is applied frame by frame: 4 x 0.25 s x 0.5 = 0.5 s
  // of game time.
  Time::timeScale = 0.5f;
  Frames(4);
  EXPECT_NEAR(g->transform().Position().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, CompletionReachesTheNamedMethodOnce) {
  GameObject* g = Make("tweened");
  GameObject* listener = Make("listener");
  auto* own = g->AddComponent<Receiver>();
  auto* second = g->AddComponent<Receiver>();  // SendMessage reaches every component that has it
  auto* other = listener->AddComponent<Receiver>();
  Tween::MoveTo(g, {.x = 1, .time = 0.5f, .onComplete = "Done"});
  // Runs on g but reports to the listener alone. If it also called g, the receivers there would
  // count 2.
  Tween::ScaleTo(g, {.x = 2, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = listener});
  Frames(1);
  EXPECT_EQ(own->done, 0) << "not before the end";
  // Runs far past the end, so a completion call repeated on later frames would push the counters
  // above 1.
  Frames(10);
  EXPECT_EQ(own->done, 1);
  EXPECT_EQ(second->done, 1);
  EXPECT_EQ(other->done, 1);
}

TEST_F(TweenTest, EndsOnTheFrameItsTimeIsUpWithFixedFrameSteps) {
  // Fifty 0.02 s steps fall a hair short of one second in floating point.
  GameObject* g = Make();
  auto* r = g->AddComponent<Receiver>();
  Tween::MoveTo(g, {.x = 1, .time = 1, .onComplete = "Done"});
  // 0.98 s, one step early, so nothing may be called yet. The fiftieth step must then count as the
  // end although the sum is slightly too small; a plain comparison with the full time would finish
  // one frame late.
  Frames(49, 0.02f);
  EXPECT_EQ(r->done, 0);
  Frames(1, 0.02f);
  EXPECT_EQ(r->done, 1);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 1);
}

TEST_F(TweenTest, CompletionOnAGoneTargetIsSkipped) {
  GameObject* g = Make();
  GameObject* listener = Make("listener");
  auto* r = g->AddComponent<Receiver>();
  Tween::MoveTo(g, {.x = 1, .time = 0.5f, .onComplete = "Done", .onCompleteTarget = listener});
  // The target goes before the first frame, while the tween still refers to it. The move itself
  // has to carry on to its end and drop only the call.
  Destroy(listener);
  Frames(4);
  EXPECT_EQ(r->done, 0) << "not redirected to the tweened object";
  EXPECT_FLOAT_EQ(g->transform().Position().x, 1);
}

// A press effect: shrink, then a punch started from the completion call (a tween of another kind).
class PressEffect : public Component {
 public:
  void Press() { Tween::ScaleTo(&gameObject(), {.scale = glm::vec3(0.9f), .time = 0.25f, .onComplete = "Bounce"}); }
  // Called by name when the shrink ends. The count is taken before the new tweens are made, so it
  // shows only whether the shrink is still listed.
  void Bounce() {
    ++bounces;
    tweensAtCompletion = Tween::Count(&gameObject());
    // The shrink is over, so a new scale tween here is not replaced by it.
    Tween::ScaleTo(&gameObject(), {.x = 0.5f, .time = 0.25f, .ease = Ease::linear});
    // Punches z only and leaves x to the scale tween running beside it. A punch ends where it
    // began, so z comes back to 0.9.
    Tween::PunchScale(&gameObject(), {.z = 0.25f, .time = 0.5f});
  }
  int bounces = 0;
  // Starts at -1 so that a completion call that never came cannot pass for a count of 0.
  int tweensAtCompletion = -1;
};
// The completion call knows the method only as a string, so it has to be registered under that
// same name.
FERRO_COMPONENT(PressEffect) { type.Method("Bounce", &PressEffect::Bounce); }

TEST_F(TweenTest, ACompletionCallCanStartTheNextTweens) {
  GameObject* g = Make();
  auto* effect = g->AddComponent<PressEffect>();
  effect->Press();
  Frames(1);
  EXPECT_EQ(effect->bounces, 1);
  EXPECT_EQ(effect->tweensAtCompletion, 0) << "a finished tween is gone by its completion call";
  EXPECT_EQ(Tween::Count(g), 2) << "started in the call, they wait for the next frame";
  ExpectVec(g->transform().LocalScale(), glm::vec3(0.9f));
  // The 0.25 s scale tween is done after this frame, but the punch is only half way through its
  // 0.5 s, so z is still off 0.9.
  Frames(1);
  EXPECT_NEAR(g->transform().LocalScale().x, 0.5f, 1e-5f);
  EXPECT_NE(g->transform().LocalScale().z, 0.9f);
  Frames(1);
  ExpectVec(g->transform().LocalScale(), {0.5f, 0.9f, 0.9f}, 1e-5f);
  EXPECT_EQ(effect->bounces, 1);
}

// Starts a move in its first Update, as game components do.
class StartsInUpdate : public Component {
 public:
  void Update() override {
    // Without this flag every frame would start another move, each replacing the one before.
    if (started_) return;
    started_ = true;
    Tween::MoveTo(&gameObject(), {.x = 1, .time = 1, .ease = Ease::linear});
  }

 private:
  bool started_ = false;
};

TEST_F(TweenTest, ATweenFirstMovesInTheFrameAfterTheOneThatMadeIt) {
  GameObject* g = Make();
  g->AddComponent<StartsInUpdate>();
  // The tween is made during this frame's update and gets none of its time. Tweens made between
  // two calls of Frames, as in the other tests, do move in the next frame.
  Frames(1);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 0.25f);
}

TEST_F(TweenTest, TweensOnDestroyedObjectsAreDropped) {
  GameObject* g = Make();
  // The receiver sits on an object that survives, so a late call from a tween of the destroyed one
  // would be counted.
  auto* r = Make("listener")->AddComponent<Receiver>();
  Tween::MoveTo(g, {.x = 1, .onComplete = "Done", .onCompleteTarget = &r->gameObject()});
  Tween::ValueTo(g, {.to = 1, .onUpdate = "OnValue", .onUpdateTarget = &r->gameObject()});
  Frames(1);
  const std::size_t valuesBefore = r->values.size();
  Destroy(g);
  // Long enough for both tweens to have ended and reported if they were still running.
  Frames(8);
  EXPECT_EQ(Tween::Count(), 0);
  EXPECT_EQ(r->done, 0);
  EXPECT_EQ(r->values.size(), valuesBefore);
}

TEST_F(TweenTest, TweensOnInactiveObjectsPauseAndCarryOn) {
  GameObject* parent = Make("popup");
  GameObject* child = Make("button", parent);
  GameObject* g = Make("lone");
  Tween::MoveTo(child, {.x = 1, .time = 1, .ease = Ease::linear});
  Tween::MoveTo(g, {.x = 1, .time = 1, .delay = 0.25f, .ease = Ease::linear});
  Frames(1);
  // The child is not switched off itself; an inactive parent is enough to pause its tween.
  parent->SetActive(false);
  g->SetActive(false);
  // 1.5 s, longer than either tween has left, so any time counted while inactive would carry them
  // to the end.
  Frames(6);
  EXPECT_FLOAT_EQ(child->transform().Position().x, 0.25f);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 0);
  EXPECT_EQ(Tween::Count(), 2);
  parent->SetActive(true);
  g->SetActive(true);
  // Both go on from where they stopped: the child from 0.25 to 0.75, and the lone object, its
  // delay already spent, from 0 to 0.5.
  Frames(2);
  EXPECT_FLOAT_EQ(child->transform().Position().x, 0.75f);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 0.5f);
}

TEST_F(TweenTest, ZeroTimeEndsAtOnceAndAMissingObjectIsRefused) {
  GameObject* g = Make();
  auto* r = g->AddComponent<Receiver>();
  // With no duration a ping-pong has no leg to repeat, so it must jump to the target, call Done
  // once and end instead of looping.
  Tween::MoveTo(g, {.x = 3, .time = 0, .loop = Loop::pingPong, .onComplete = "Done"});
  Frames(3);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 3);
  EXPECT_EQ(r->done, 1);
  EXPECT_EQ(Tween::Count(g), 0);

  std::vector<std::string> lines;
  // The sink writes into the local list by reference, so the previous one must be put back before
  // the list goes out of scope.
  auto previous = Log::SetSink([&](Log::Level, std::string_view line) { lines.emplace_back(line); });
  // Id 0 stands for no tween. The refusal is logged in exactly one line and leaves nothing in the
  // count.
  EXPECT_EQ(Tween::ScaleTo(nullptr, {.x = 2}), 0u);
  Log::SetSink(previous);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
