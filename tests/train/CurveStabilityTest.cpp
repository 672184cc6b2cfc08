// Every train of the game, at its top speed, through the tightest curve of the levels (radius
// 250 m, 45 degrees): it must stay upright and on the rails the whole way. This is what the
// physics substep count is chosen by (see PhysicsWorld::Settings::substeps).
//
// The train is the shipped template, started at its top speed on a straight run-in, driven at full
// accelerator as in play, with the curve turning left as in level 3. Every frame each wheelset's
// centre is compared with the true centre line of the track and each body's up axis with the
// vertical.
#include <algorithm>
#include <cmath>
#include <string>

#include "TrainTestSupport.h"
#include "platform/core/Prefab.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/RailLayout.h"
#include "platform/scene/Prefabs.h"

namespace {

constexpr float kRadius = 250.0f;
constexpr float kDegrees = 45.0f;
constexpr float kRunIn = 120.0f;  // straight before the curve, ending at the origin
constexpr float kWheelRadius = 0.65f;

// The bounds: a wheelset stays within 5 cm of the centre line and on the rail top, a body stays
// within a degree of upright.
constexpr float kMaxLateral = 0.05f;
constexpr float kMaxHeight = 0.05f;
constexpr float kMaxTiltDegrees = 1.0f;

const glm::vec2 kCentre{-kRadius, 0.0f};  // a left turn from heading 0 at the origin (x, z)

// How far a point is, across the track, from its centre line; `along` is the arc travelled past
// the end of the curve (negative before the end).
float LateralError(const glm::vec3& p, float* along) {
  const glm::vec2 d{p.x - kCentre.x, p.z - kCentre.y};
  const float end = glm::radians(kDegrees);
  const float turned = std::atan2(d.y, d.x);
  if (p.z <= 0.0f) {
    *along = p.z - kRadius * end;
    return std::abs(p.x);
  }
  if (turned <= end) {
    *along = kRadius * (turned - end);
    return std::abs(glm::length(d) - kRadius);
  }
  const glm::vec2 exitPoint = kCentre + kRadius * glm::vec2(std::cos(end), std::sin(end));
  const glm::vec2 exitDir{-std::sin(end), std::cos(end)};
  const glm::vec2 r = glm::vec2(p.x, p.z) - exitPoint;
  *along = glm::dot(r, exitDir);
  return std::abs(r.x * exitDir.y - r.y * exitDir.x);
}

}  // namespace

class CurveStabilityTest : public TrainTest, public ::testing::WithParamInterface<int> {};

TEST_P(CurveStabilityTest, TopSpeedThroughTheTightestCurveStaysUprightOnTheRails) {
  const std::string name = "Trains/Train" + std::to_string(GetParam());
  std::vector<std::string> errors;
  std::shared_ptr<Prefab> prefab = Prefabs::Get(name, &errors);
  ASSERT_NE(prefab, nullptr) << (errors.empty() ? name : errors.front());

  GamePlayManager* gm = Manager();
  gm->f_DiffInSpeed = 1.0f;
  GameObject* track = Engine::Get().CreateObject("Track");
  RailLayout layout(&track->transform(), {0.0f, 0.0f, -kRunIn}, 0.0f);
  layout.Straight(kRunIn);
  layout.Curve(kRadius, -kDegrees);
  layout.Straight(100.0f);

  GameObject* root = Instantiate(*prefab, {0.0f, 0.0f, 40.0f - kRunIn}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto* train = root->GetComponent<TrainMovementScript>();
  ASSERT_NE(train, nullptr);
  std::vector<Rigidbody*> bodies, wheelsets;
  for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>())
    (rb->gameObject().name.find("Wheels") != std::string::npos ? wheelsets : bodies).push_back(rb);
  ASSERT_GE(bodies.size(), 2u) << "a locomotive and its cars";
  ASSERT_EQ(wheelsets.size(), 2 * bodies.size());

  // The speed that reads as the train's top speed (speed units are |v|^2 / 5).
  const float top = std::sqrt(5.0f * train->_fMaxSpeedOfTrain);
  for (Rigidbody* rb : bodies) rb->SetVelocity({0.0f, 0.0f, top});
  for (Rigidbody* w : wheelsets) {
    w->SetVelocity({0.0f, 0.0f, top});
    w->SetAngularVelocity({top / kWheelRadius, 0.0f, 0.0f});
  }

  float worstLateral = 0.0f, worstHeight = 0.0f, worstTilt = 0.0f, slowest = top;
  float lastAlong = -1e9f;
  bool derailed = false;
  const int frames = static_cast<int>((kRunIn + kRadius * glm::radians(kDegrees) + 60.0f) / top / 0.02f);
  for (int f = 0; f < frames && !derailed; ++f) {
    Frames(1);
    lastAlong = 1e9f;
    for (Rigidbody* w : wheelsets) {
      float along = 0.0f;
      const glm::vec3 p = w->transform().Position();
      worstLateral = std::max(worstLateral, LateralError(p, &along));
      worstHeight = std::max(worstHeight, std::abs(p.y - kWheelRadius));
      lastAlong = std::min(lastAlong, along);
    }
    for (Rigidbody* rb : bodies) {
      const glm::vec3 up = rb->transform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
      worstTilt = std::max(worstTilt, glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))));
      worstHeight = std::max(worstHeight, std::abs(rb->transform().Position().y));
      for (RailGuide* g : rb->gameObject().GetComponents<RailGuide>())
        if (!g->IsOnRails()) derailed = true;
    }
    slowest = std::min(slowest, glm::length(bodies[0]->velocity()));
  }

  RecordProperty("worst_lateral_m", std::to_string(worstLateral));
  RecordProperty("worst_tilt_deg", std::to_string(worstTilt));
  RecordProperty("worst_height_m", std::to_string(worstHeight));
  EXPECT_FALSE(derailed);
  EXPECT_GT(lastAlong, 0.0f) << "the whole train has left the curve";
  EXPECT_GT(slowest, 0.9f * top) << "it went round at its top speed";
  EXPECT_LT(worstLateral, kMaxLateral);
  EXPECT_LT(worstHeight, kMaxHeight);
  EXPECT_LT(worstTilt, kMaxTiltDegrees);
}

INSTANTIATE_TEST_SUITE_P(EveryTrain, CurveStabilityTest, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "Train" + std::to_string(info.param); });
