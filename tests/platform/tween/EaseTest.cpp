// Easing curves against values worked out from the standard formulas, and the scene-file names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Loop.h"

namespace {

// One curve with its expected values at quarter steps. The samples at 0 and 1 pin the ends: every
// curve starts at 0 and ends at 1, except the punch, which returns to 0.
struct CurveRow {
  Ease ease;
  float at[5];  // at t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out from the textbook (t, b = 0, c = 1, d = 1) forms, e.g.
//   easeOutQuad    -t (t - 2)                              0.25 -> 0.4375
//   easeInOutCubic t < .5: 4t^3, else ((2t - 2)^3 + 2) / 2  0.75 -> 0.9375
//   easeInSine     1 - cos(t pi / 2)                       0.25 -> 1 - cos(pi / 8) = 0.076120
//   easeInExpo     2^(10 (t - 1)), 0 at t = 0              0.5  -> 2^-5 = 0.03125
//   easeInCirc     1 - sqrt(1 - t^2)                       0.5  -> 1 - sqrt(0.75) = 0.133975
//   easeOutBack    s = 1.70158: (t-1)^2 ((s+1)(t-1) + s) + 1  0.5 -> 1.087697
//   easeInOutBack  s' = 1.525 s on each half               0.25 -> -0.099682
//   easeOutElastic 2^-10t sin((t - 0.075) 2 pi / 0.3) + 1    0.5  -> 2^-5 sin(5 pi / 2) + 1 = 1.015625
//   easeOutBounce  7.5625 (t - 1.5 / 2.75)^2 + 0.75 on the second arc  0.5 -> 0.765625
//   spring         (sin(t pi (0.2 + 2.5 t^3)) (1 - t)^2.2 + t)(1 + 1.2 (1 - t))  0.5 -> 1.051016
//   punch          2^-10t sin(2 pi t / 0.3), 0 at both ends  0.25 -> 2^-2.5 sin(5 pi / 3) = -0.153093
const std::vector<CurveRow> kCurves = {
    {Ease::linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::spring, {0, 0.663337f, 1.051016f, 0.986345f, 1}},
    {Ease::easeInQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::easeOutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::easeInOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::easeInCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::easeOutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::easeInOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::easeInQuart, {0, 0.003906f, 0.0625f, 0.316406f, 1}},
    {Ease::easeOutQuart, {0, 0.683594f, 0.9375f, 0.996094f, 1}},
    {Ease::easeInOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::easeInQuint, {0, 0.000977f, 0.03125f, 0.237305f, 1}},
    {Ease::easeOutQuint, {0, 0.762695f, 0.96875f, 0.999023f, 1}},
    {Ease::easeInOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::easeInSine, {0, 0.07612f, 0.292893f, 0.617317f, 1}},
    {Ease::easeOutSine, {0, 0.382683f, 0.707107f, 0.92388f, 1}},
    {Ease::easeInOutSine, {0, 0.146447f, 0.5f, 0.853553f, 1}},
    {Ease::easeInExpo, {0, 0.005524f, 0.03125f, 0.176777f, 1}},
    {Ease::easeOutExpo, {0, 0.823223f, 0.96875f, 0.994476f, 1}},
    {Ease::easeInOutExpo, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::easeInCirc, {0, 0.031754f, 0.133975f, 0.338562f, 1}},
    {Ease::easeOutCirc, {0, 0.661438f, 0.866025f, 0.968246f, 1}},
    {Ease::easeInOutCirc, {0, 0.066987f, 0.5f, 0.933013f, 1}},
    {Ease::easeInBack, {0, -0.064137f, -0.087698f, 0.18259f, 1}},
    {Ease::easeOutBack, {0, 0.81741f, 1.087697f, 1.064137f, 1}},
    {Ease::easeInOutBack, {0, -0.099682f, 0.5f, 1.099682f, 1}},
    {Ease::easeInElastic, {0, -0.005524f, -0.015625f, 0.088388f, 1}},
    {Ease::easeOutElastic, {0, 0.911612f, 1.015625f, 1.005524f, 1}},
    {Ease::easeInOutElastic, {0, 0.011969f, 0.5f, 0.988031f, 1}},
    {Ease::easeInBounce, {0, 0.027344f, 0.234375f, 0.527344f, 1}},
    {Ease::easeOutBounce, {0, 0.472656f, 0.765625f, 0.972656f, 1}},
    {Ease::easeInOutBounce, {0, 0.117188f, 0.5f, 0.882812f, 1}},
    {Ease::punch, {0, -0.153093f, -0.027063f, 0, 0}},
};

TEST(EaseCurve, MatchesTheStandardValues) {
  // Stops the test when the table and the enum differ in size, so a curve added without a row is
  // noticed. Rows are matched by their ease field, so their order in the table is free.
  ASSERT_EQ(kCurves.size(), static_cast<std::size_t>(kEaseCount)) << "every curve has a row";
  // Quarters are exact in binary, so the inputs add no rounding. The tolerance of 1e-5 covers the
  // table, which is written to six decimals.
  const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const CurveRow& row : kCurves)
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(EaseCurve(row.ease, ts[i]), row.at[i], 1e-5f) << EaseName(row.ease) << " at t = " << ts[i];
}

TEST(EaseCurve, ClampsTimeOutsideTheLeg) {
  // easeOutBack shows a missing clamp clearly: its bare formula gives about -4.29 at t = -0.5 and
  // 1.76 at t = 1.5, not the 0 and 1 of its ends.
  EXPECT_FLOAT_EQ(EaseCurve(Ease::easeOutBack, -0.5f), 0.0f);
  EXPECT_FLOAT_EQ(EaseCurve(Ease::easeOutBack, 1.5f), 1.0f);
  // The punch's first swing peaks at a quarter period: 2^-0.75.
  EXPECT_NEAR(EaseCurve(Ease::punch, 0.075f), 0.594604f, 1e-5f);
}

// Collects error messages so the tests can count them. Easing and loop values are plain names or
// numbers, so the two resolvers are stubs: one never calls its callback, the other returns null.
struct FakeContext : FieldContext {
  std::vector<std::string> errors;
  void Error(const std::string& message) override { errors.push_back(message); }
  void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

TEST(EaseNames, ReadFromSceneDataByNameInAnyCaseOrNumber) {
  // Goes through every value by its number, which relies on the enum running without gaps from 0
  // to kEaseCount - 1. A name that is missing or used twice breaks the round trip.
  for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(EaseFromName(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));
  EXPECT_EQ(EaseFromName("easeoutback"), Ease::easeOutBack);
  EXPECT_EQ(EaseFromName("EASEINOUTSINE"), Ease::easeInOutSine);
  // Begins with the valid name easeOutBack, so the whole name has to match and not just its start.
  EXPECT_EQ(EaseFromName("easeOutBackwards"), std::nullopt);
  // The scene data says "loop" where the enum says restart, so this name cannot be worked out from
  // the enumerator.
  EXPECT_EQ(LoopFromName("loop"), Loop::restart);
  EXPECT_EQ(LoopFromName("pingpong"), Loop::pingPong);
  EXPECT_EQ(LoopFromName("bounce"), std::nullopt);

  struct Case {
    nlohmann::json value;
    Ease expected;  // unchanged (easeInQuad) on error
    bool error;
  };
  // Numbers follow the enum and not the rows of kCurves: easeOutBack is 27 here but sits at index
  // 24 there. Numbering starts at 0, which makes kEaseCount the first value too high and -1 the
  // first too low. A JSON true is an error and is not read as 1.
  const std::vector<Case> cases = {
      {"spring", Ease::spring, false},
      {27, Ease::easeOutBack, false},
      {"wobble", Ease::easeInQuad, true},
      {kEaseCount, Ease::easeInQuad, true},
      {-1, Ease::easeInQuad, true},
      {true, Ease::easeInQuad, true},
  };
  for (const Case& c : cases) {
    // A new context for each row, so the error count starts from zero.
    FakeContext ctx;
    // No valid row expects this value, so a successful read always changes it and a failed one can
    // be seen to leave it alone.
    Ease e = Ease::easeInQuad;
    FieldCodec<Ease>::Read(c.value, ctx, e);
    EXPECT_EQ(e, c.expected) << c.value;
    EXPECT_EQ(ctx.errors.size(), c.error ? 1u : 0u) << c.value;
  }
  FakeContext ctx;
  Loop l = Loop::none;
  // The loop codec keeps the same rules. The same variable is used for both reads, so the bad
  // number 3 must leave the pingPong read here in place, and the single error at the end shows
  // that this first read reported none.
  FieldCodec<Loop>::Read("pingPong", ctx, l);
  EXPECT_EQ(l, Loop::pingPong);
  FieldCodec<Loop>::Read(3, ctx, l);
  EXPECT_EQ(l, Loop::pingPong);
  EXPECT_EQ(ctx.errors.size(), 1u);
}

}  // namespace
