// Position, rotation and scale tweens: spaces, axes, the four modes, loops and punches.
#include <functional>

#include "TweenFixture.h"

namespace {

TEST_F(TweenTest, MovesInWorldOrLocalSpace) {
  struct Case {
    bool isLocal;
    glm::vec3 halfWorld;    // half way
    glm::vec3 world, local;  // at the end
  };
  // The child starts at its parent's origin, world (10, 0, 0); the parent's scale is 2, so local
  // (1, 2, 3) is world (12, 4, 6) and world (1, 2, 3) is local (-4.5, 1, 1.5).
  const Case cases[] = {
      {false, {5.5f, 1, 1.5f}, {1, 2, 3}, {-4.5f, 1, 1.5f}},
      {true, {11, 2, 3}, {12, 4, 6}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isLocal ? "local" : "world");
    // The fixture resets the engine once per test, so the loop does it again for each row.
    // Otherwise the second row would run beside the first row's objects and tween.
    Engine::Get().Reset();
    GameObject* parent = Make("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale(glm::vec3(2));
    GameObject* child = Make("child", parent);
    Tween::MoveTo(child, {.position = glm::vec3(1, 2, 3), .time = 1, .ease = Ease::linear, .isLocal = c.isLocal});
    // Two quarter-second frames are half of the 1 s tween. The world row is then midway between
    // (10, 0, 0) and (1, 2, 3). The local row is at local (0.5, 1, 1.5), which the parent's scale
    // and position turn into (11, 2, 3).
    Frames(2);
    ExpectVec(child->transform().Position(), c.halfWorld);
    Frames(2);
    ExpectVec(child->transform().Position(), c.world);
    ExpectVec(child->transform().LocalPosition(), c.local);
  }
}

TEST_F(TweenTest, LeavesTheAxesItDoesNotNameToOtherCode) {
  GameObject* g = Make();
  Tween::MoveTo(g, {.y = 4, .time = 1, .ease = Ease::linear});
  Tween::ScaleTo(g, {.x = 3, .time = 1, .ease = Ease::linear});
  for (int i = 1; i <= 4; ++i) {
    // Plays the other code: it writes x and z before each frame and hands y back as read, leaving
    // the tween's own axis alone. A tween that wrote a whole stored vector would undo these writes
    // and fail the checks below.
    g->transform().SetPosition({static_cast<float>(-i), g->transform().Position().y, 7});
    g->transform().SetLocalScale({g->transform().LocalScale().x, 5.0f + i, 6});
    Frames(1);
    // One frame is a quarter of the tween, so y gains 1 of its 4 and the x scale gains 0.5 of the
    // 2 between 1 and 3.
    ExpectVec(g->transform().Position(), {static_cast<float>(-i), i * 1.0f, 7});
    ExpectVec(g->transform().LocalScale(), {1 + 0.5f * i, 5.0f + i, 6});
  }
}

TEST_F(TweenTest, ASingleAxisWinsOverTheVector) {
  GameObject* g = Make();
  // The vector asks for 2 on each axis and z then replaces the third. With a time of 0 the end
  // value is in place after a single frame.
  Tween::ScaleTo(g, {.scale = glm::vec3(2), .z = 5, .time = 0});
  Frames(1);
  ExpectVec(g->transform().LocalScale(), {2, 2, 5});
}

TEST_F(TweenTest, TakesItsStartWhenTheDelayEnds) {
  GameObject* g = Make();
  Tween::MoveTo(g, {.x = 10, .time = 1, .delay = 0.5f, .ease = Ease::linear});
  Frames(1);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 0) << "still waiting";
  g->transform().SetPosition({4, 0, 0});  // moved by something else during the delay
  Frames(1);                             // the delay ends exactly here
  EXPECT_FLOAT_EQ(g->transform().Position().x, 4);
  // The start was read as 4 when the delay ran out, so half of the remaining way to 10 is 4 + 3 =
  // 7. A start read at the call would give 5.
  Frames(2);
  EXPECT_NEAR(g->transform().Position().x, 7, 1e-4f) << "half way from 4, not from 0";
  Frames(2);
  EXPECT_FLOAT_EQ(g->transform().Position().x, 10);
}

TEST_F(TweenTest, DelayLeftoverCountsTowardsTheTween) {
  GameObject* g = Make();
  Tween::MoveTo(g, {.x = 1, .time = 1, .delay = 0.4f, .ease = Ease::linear});
  Frames(2);  // 0.5 s: 0.1 s into the tween
  EXPECT_NEAR(g->transform().Position().x, 0.1f, 1e-4f);
}

TEST_F(TweenTest, FromTweensJumpAtOnceAndReturnToWhereTheObjectWas) {
  GameObject* g = Make();
  g->transform().SetLocalScale({1, 1, 0.5f});
  Tween::ScaleFrom(g, {.x = 3, .y = 3, .time = 1, .delay = 0.5f, .ease = Ease::linear});
  // No frame has run yet, so the jump to 3 has to happen inside the call, ahead of the delay. The
  // z scale was not named and stays 0.5.
  ExpectVec(g->transform().LocalScale(), {3, 3, 0.5f});  // hidden away through the delay
  Frames(2);
  ExpectVec(g->transform().LocalScale(), {3, 3, 0.5f});
  // The two frames before this used up the 0.5 s delay. Two more are half of the way from 3 back
  // to 1, hence 2.
  Frames(2);
  ExpectVec(g->transform().LocalScale(), {2, 2, 0.5f});
  Frames(2);
  ExpectVec(g->transform().LocalScale(), {1, 1, 0.5f});
  EXPECT_EQ(Tween::Count(g), 0);
}

TEST_F(TweenTest, AddAndByModes) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> start;
    // Each row brings its own reader, since a move, a turn and a scale are checked through
    // different properties but compared as one vector.
    std::function<glm::vec3(GameObject*)> read;
    glm::vec3 half, end;
  };
  auto position = [](GameObject* g) { return g->transform().Position(); };
  auto scale = [](GameObject* g) { return g->transform().LocalScale(); };
  auto yaw = [](GameObject* g) { return glm::vec3(0, g->transform().EulerAngles().y, 0); };
  // The object stands at (1, 2, 3), turned 90 degrees about y (its forward is world +x), scale 2.
  const Case cases[] = {
      {"move add", [](GameObject* g) { Tween::MoveAdd(g, {.z = 4, .ease = Ease::linear}); }, position, {1, 2, 5}, {1, 2, 7}},
      {"move by, own axes", [](GameObject* g) { Tween::MoveBy(g, {.z = 4, .ease = Ease::linear}); }, position, {3, 2, 3}, {5, 2, 3}},
      {"rotate add, past a whole turn", [](GameObject* g) { Tween::RotateAdd(g, {.y = 450, .ease = Ease::linear}); }, yaw,
       {0, 315, 0}, {0, 180, 0}},
      {"rotate by, in turns", [](GameObject* g) { Tween::RotateBy(g, {.y = 0.5f, .ease = Ease::linear}); }, yaw, {0, 180, 0},
       {0, 270, 0}},
      {"scale add", [](GameObject* g) { Tween::ScaleAdd(g, {.x = 1, .ease = Ease::linear}); }, scale, {2.5f, 2, 2}, {3, 2, 2}},
      {"scale by", [](GameObject* g) { Tween::ScaleBy(g, {.x = 1.5f, .y = 0.5f, .ease = Ease::linear}); }, scale,
       {2.5f, 1.5f, 2}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Get().Reset();
    GameObject* g = Make();
    g->transform().SetPosition({1, 2, 3});
    g->transform().SetEulerAngles({0, 90, 0});
    g->transform().SetLocalScale(glm::vec3(2));
    c.start(g);
    Frames(2);
    ExpectVec(c.read(g), c.half, 1e-3f);
    Frames(2);
    ExpectVec(c.read(g), c.end, 1e-3f);
  }
}

TEST_F(TweenTest, RotateToTakesTheShortWayRound) {
  GameObject* g = Make();
  g->transform().SetLocalEulerAngles({0, 350, 0});
  Tween::RotateTo(g, {.y = 10, .time = 1, .ease = Ease::linear, .isLocal = true});
  Frames(2);
  // From 350 to 10 the short way is 20 degrees through 0, so half way is 0; the long way would
  // pass 180. Comparing orientations avoids failing when the same angle is reported as 360.
  EXPECT_LT(DegreesBetween(g->transform().LocalRotation(), Transform::FromEuler({0, 0, 0})), 0.01f);
  Frames(2);
  EXPECT_LT(DegreesBetween(g->transform().LocalRotation(), Transform::FromEuler({0, 10, 0})), 0.01f);
}

TEST_F(TweenTest, RotateFromGoesBackToTheStartingAngles) {
  GameObject* gate = Make();
  gate->transform().SetEulerAngles({0, 30, 0});
  Tween::RotateFrom(gate, {.x = 80, .time = 1, .ease = Ease::linear});
  // As with scale, the from value applies inside the call. Only x was named, so y keeps its 30
  // degrees throughout.
  EXPECT_LT(DegreesBetween(gate->transform().Rotation(), Transform::FromEuler({80, 30, 0})), 0.01f);
  Frames(4);
  EXPECT_LT(DegreesBetween(gate->transform().Rotation(), Transform::FromEuler({0, 30, 0})), 0.01f);
}

TEST_F(TweenTest, LoopsRestartOrPingPongForEver) {
  struct Case {
    Loop loop;
    int frames;
    float x;
    int completions;  // one per leg
  };
  // A leg is four frames. Restart after 5 frames is a quarter into leg two, at 0.25, while
  // ping-pong is a quarter of the way back, at 0.75. After 40 frames restart has just finished leg
  // ten and already shows the start of the next one, 0 rather than 1.
  const Case cases[] = {
      {Loop::restart, 5, 0.25f, 1}, {Loop::restart, 9, 0.25f, 2}, {Loop::restart, 40, 0, 10},
      {Loop::pingPong, 5, 0.75f, 1}, {Loop::pingPong, 8, 0, 2},    {Loop::pingPong, 9, 0.25f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << LoopName(c.loop) << " after " << c.frames << " frames");
    Engine::Get().Reset();
    GameObject* g = Make();
    // The tween names only a method, "Done", so the receiver has to sit on the tweened object
    // itself.
    auto* r = g->AddComponent<Receiver>();
    Tween::MoveTo(g, {.x = 1, .time = 1, .ease = Ease::linear, .loop = c.loop, .onComplete = "Done"});
    Frames(c.frames);
    EXPECT_NEAR(g->transform().Position().x, c.x, 1e-4f);
    EXPECT_EQ(r->done, c.completions);
    EXPECT_EQ(Tween::Count(g), 1);
  }
}

TEST_F(TweenTest, PunchScaleSwingsAndLandsExactlyWhereItStarted) {
  GameObject* g = Make();
  g->transform().SetLocalScale({2, 2, 2});
  Tween::PunchScale(g, {.x = 0.25f, .y = 0.25f, .time = 0.5f});
  float widest = 0;
  for (int i = 0; i < 10; ++i) {
    // Ten frames of 0.05 s fill the 0.5 s punch. The usual quarter-second frames would give only
    // two samples of the swing.
    Frames(1, 0.05f);
    const glm::vec3 s = g->transform().LocalScale();
    widest = std::max(widest, std::abs(s.x - 2));
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_FLOAT_EQ(s.z, 2) << "an axis it was not given";
  }
  // Without this check a punch that never moved the object would pass the test, because the start
  // and end scales are the same.
  EXPECT_GT(widest, 0.05f);
  // Compared exactly, with no tolerance: the last frame has to leave the starting scale itself,
  // not a swing that has nearly died away.
  EXPECT_EQ(g->transform().LocalScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(Tween::Count(g), 0);
}

TEST_F(TweenTest, OrientToPathFacesTheWayOfTravel) {
  GameObject* g = Make();
  Tween::MoveTo(g, {.position = glm::vec3(10, 0, 0), .ease = Ease::linear, .loop = Loop::pingPong, .orientToPath = true});
  Frames(2);
  ExpectVec(g->transform().Forward(), {1, 0, 0}, 1e-3f);
  // Six frames in total are 1.5 s, the middle of the second one-second leg, so travel is now
  // towards -x.
  Frames(4);  // on the way back
  ExpectVec(g->transform().Forward(), {-1, 0, 0}, 1e-3f);
}

}  // namespace
