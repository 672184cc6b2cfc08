#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace autopilot {

namespace {

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Half the zone's length along the direction of travel (0 when its shape is not a box).
float HalfLengthAlong(const Collider& zone, glm::vec3 travel) {
  const auto* box = dynamic_cast<const BoxCollider*>(&zone);
  if (!box) return 0.0f;
  const Transform& t = zone.gameObject().transform();
  const glm::vec3 half = 0.5f * box->size * t.LossyScale();
  // The box's extent along `travel`: the sum of its half axes projected on it.
  return std::abs(glm::dot(t.Right() * half.x, travel)) + std::abs(glm::dot(t.Up() * half.y, travel)) +
         std::abs(glm::dot(t.Forward() * half.z, travel));
}

glm::vec3 WorldCentre(const Collider& c) { return c.gameObject().transform().TransformPoint(c.center); }

bool InService(const Collider* c) { return c && c->enabled() && c->gameObject().activeInHierarchy(); }

}  // namespace

struct Autopilot::Sight {
  float v = 0.0f;          // velocity, m/s
  float predicted = 0.0f;  // where the velocity is heading
  glm::vec3 here{0.0f};    // the locomotive body's middle, at its height over the rails
  glm::vec3 travel{0.0f};  // horizontal direction of travel, unit length
  // Metres from the body's middle to its front along the travel, and its cross-section's half
  // extents across the line and upwards.
  float front = 0.0f;
  glm::vec3 side{0.0f}, up{0.0f};
  // Where on the line the train is (nothing while off it), the body's height over the rails, and
  // the line ahead at that height (the autopilot's buffer, refilled every frame).
  std::optional<RouteMap::Place> place;
  float lift = 0.0f;
  const std::vector<glm::vec3>* ahead = nullptr;
  // The box around the line ahead, a little grown: a volume whose box lies outside it is not
  // on the line ahead, and the line need not be followed through it.
  glm::vec3 aheadLow{0.0f}, aheadHigh{0.0f};
  BoxCache* boxes = nullptr;
  int limit = 0;
  float topSpeed = 0.0f;
  bool atPlatform = false;

  // A volume as the locomotive's body meets it: grown by its cross-section.
  OrientedBox Sweep(const OrientedBox& volume) const { return Grown(Grown(volume, side, up), kVolumeReach); }
  // Metres from the locomotive's front to where it reaches the box, if the box is on the line ahead.
  std::optional<float> ReachBox(const OrientedBox& box) const {
    const OrientedBox swept = Sweep(box);
    glm::vec3 reach(0.0f);
    for (int k = 0; k < 3; ++k) reach += glm::abs(swept.axis[k]) * swept.half[k];
    if (!ahead || ahead->empty() || glm::any(glm::lessThan(swept.centre + reach, aheadLow)) ||
        glm::any(glm::greaterThan(swept.centre - reach, aheadHigh)))
      return std::nullopt;
    const float at = EntryAlong(*ahead, swept);
    if (at < 0.0f) return std::nullopt;
    return at - front;
  }
  // The same for a collider ahead as the crow flies.
  std::optional<float> ReachStraight(const Collider& c) const {
    const glm::vec3 to = Flat(WorldCentre(c) - here);
    if (glm::dot(to, travel) <= 0.0f) return std::nullopt;
    return glm::length(to) - HalfLengthAlong(c, travel) - front;
  }
  // The same for a collider: on the line ahead, or as the crow flies while off the line.
  std::optional<float> Reach(const Collider& c) const {
    if (!place) return ReachStraight(c);
    const std::optional<OrientedBox> box = boxes->Of(c);
    return box ? ReachBox(*box) : std::nullopt;
  }
};

Autopilot::Autopilot(InputSystem& input) : input_(&input) { input.AddSource(this); }

Autopilot::~Autopilot() { input_->RemoveSource(this); }

void Autopilot::Poll(InputSystem& input) {
  panel_.Tick(input);
  if (!LevelView::HasLevel() || !panel_.Bind() || !LevelView::HasTrain()) {
    panel_.ReleaseAll(input);
    return;
  }
  if (view_.Rebind()) {
    OnNewLevel();
    travel_ = glm::vec3(0.0f);
    lastVelocity_ = -1.0f;
    acceleration_ = 0.0f;
    braking_ = false;
    brakeSince_ = -1.0;
  }
  switch (LevelView::GameState()) {
    case eGAME_STATE::GamePlay:
      Drive(input);
      break;
    case eGAME_STATE::Station:
      // Doors open: let go of the brake and the accelerator until the controller lets us leave.
      braking_ = false;
      brakeSince_ = -1.0;
      panel_.HoldBrake(input, false);
      panel_.HoldHorn(input, false);
      panel_.SetAccelerator(input, 0.0f);
      break;
    default:
      braking_ = false;
      brakeSince_ = -1.0;
      panel_.ReleaseAll(input);
      break;
  }
}

void Autopilot::OnNewLevel() {
  obstacles_.clear();
  for (const Handle<Collider>& c : view_.Obstacles()) obstacles_.push_back({c});
  route_.Build();
  boxes_.Clear();
  windowOpen_ = false;
  windowSwitch_ = -1;
  throwing_ = false;
}

bool Autopilot::BranchLeadsOn(const Sight& sight) const {
  const std::optional<LevelView::SwitchRoutes> routes = LevelView::NextSwitchRoutes();
  const Collider* platform = LevelView::NextPlatform();
  if (!sight.place || !routes || !platform) return false;
  const std::optional<OrientedBox> zone = sight.boxes->Of(*platform);
  if (!zone) return false;
  // Thrown, the through route's first pieces are off; left, the whole branch is.
  const OrientedBox target = sight.Sweep(*zone);
  const float overBranch = route_.RunTo(*sight.place, target, routes->through, sight.lift);
  const float overThrough = route_.RunTo(*sight.place, target, routes->branch, sight.lift);
  return overBranch + 1.0f < overThrough;
}

void Autopilot::LearnDeceleration(float velocity, bool braking) {
  const double now = Engine::Get().GameTime();
  if (!braking || velocity < 1.0f) {
    brakeSince_ = -1.0;
    return;
  }
  if (brakeSince_ < 0.0) {
    brakeSince_ = now;
    brakeFrom_ = velocity;
    return;
  }
  // Half-second windows: long enough to smooth the physics steps, short enough to follow the
  // brake's drag as it builds up.
  const double span = now - brakeSince_;
  if (span < 0.5) return;
  const float measured = (brakeFrom_ - velocity) / static_cast<float>(span);
  if (measured > 0.05f) deceleration_ = std::clamp(0.6f * deceleration_ + 0.4f * measured, 0.2f, 8.0f);
  brakeSince_ = now;
  brakeFrom_ = velocity;
}

void Autopilot::Drive(InputSystem& input) {
  const std::optional<LevelView::Train> train = LevelView::TrainNow();
  if (!train) return;
  const Sight sight = Sense(*train);
  // The horn does not depend on the speed.
  panel_.HoldHorn(input, LevelView::HornWanted());
  ChooseRoute(input, sight);
  std::vector<SpeedCap>& caps = caps_;
  caps.clear();
  bool stopNow = false;
  CapForPlatform(sight, caps, stopNow);
  CapForSignals(sight, caps);
  CapForObstacles(sight, caps);
  CapForLimitBoards(sight, caps);
  Act(input, sight, caps, stopNow);
}

Autopilot::Sight Autopilot::Sense(const LevelView::Train& train) {
  Sight s;
  s.boxes = &boxes_;
  s.v = glm::length(train.velocity);
  s.here = train.centre;
  s.limit = train.limit;
  s.topSpeed = train.topSpeed;
  s.atPlatform = train.atPlatform;

  // The acceleration over the last frames: where the velocity is heading.
  const float dt = Time::deltaTime;
  if (lastVelocity_ >= 0.0f && dt > 0.0f) acceleration_ = 0.7f * acceleration_ + 0.3f * (s.v - lastVelocity_) / dt;
  lastVelocity_ = s.v;
  s.predicted = s.v + std::max(acceleration_, 0.0f) * kLookAhead;

  const glm::vec3 flatVelocity = Flat(train.velocity);
  if (glm::length(flatVelocity) > 0.5f) {
    travel_ = glm::normalize(flatVelocity);
  } else if (travel_ == glm::vec3(0.0f)) {
    travel_ = glm::length(train.heading) > 0.0f ? glm::normalize(train.heading) : glm::vec3(0, 0, 1);
  }
  s.travel = travel_;

  // Volumes act when the locomotive's front reaches them, so distances count from there; and its
  // body reaches beside and above the line as far as its cross-section.
  s.front = train.body ? HalfLengthAlong(*train.body, travel_) : 0.0f;
  if (const std::optional<OrientedBox> box = train.body ? BoxOf(*train.body) : std::nullopt) {
    s.side = box->axis[0] * box->half.x;
    s.up = box->axis[1] * box->half.y;
  }

  // The line ahead, at the height of the locomotive's body.
  s.place = route_.Locate(s.here, travel_);
  s.lift = s.place ? std::clamp(s.here.y - s.place->point.y, 0.0f, 5.0f) : 0.0f;
  ahead_.clear();
  s.ahead = &ahead_;
  if (s.place) {
    const float braking = s.v * s.v / (2.0f * deceleration_ * kDecelerationTrust);
    route_.Ahead(*s.place, std::max(kLeastSight, braking + kSightBeyondBraking) + s.front, ahead_);
    for (glm::vec3& p : ahead_) p.y += s.lift;
    if (!ahead_.empty()) {
      // Half a metre more on every side than the line: rounding in the entry test never reaches that far.
      s.aheadLow = s.aheadHigh = ahead_.front();
      for (const glm::vec3& p : ahead_) {
        s.aheadLow = glm::min(s.aheadLow, p);
        s.aheadHigh = glm::max(s.aheadHigh, p);
      }
      s.aheadLow -= glm::vec3(0.5f);
      s.aheadHigh += glm::vec3(0.5f);
    }
  }
  return s;
}

void Autopilot::ChooseRoute(InputSystem& input, const Sight& sight) {
  // A switch window: choose once, when it opens, whether to throw the switch the level controller
  // would throw; then swipe as the window asks (again if a swipe did not take).
  const eDIRECTION_TO_CHANGE window = LevelView::SwitchWindow();
  if (window == eDIRECTION_TO_CHANGE::None) {
    windowOpen_ = false;
    return;
  }
  if (!windowOpen_ || windowSwitch_ != LevelView::NextSwitch()) {
    windowOpen_ = true;
    windowSwitch_ = LevelView::NextSwitch();
    throwing_ = BranchLeadsOn(sight);
    ++(throwing_ ? switchesChosen_ : switchesLeft_);
  }
  if (throwing_) panel_.Swipe(input, window);
}

void Autopilot::CapForPlatform(const Sight& sight, std::vector<SpeedCap>& caps, bool& stopNow) const {
  const Collider* zone = LevelView::NextPlatform();
  if (!InService(zone)) return;
  if (sight.atPlatform) {
    stopNow = true;
    return;
  }
  // A platform beyond a switch still to be thrown is not on the line ahead yet; until it is,
  // brake for it as the crow flies, which is never later.
  std::optional<float> to = sight.Reach(*zone);
  if (!to && sight.place) to = sight.ReachStraight(*zone);
  if (to) caps.push_back({*to, kCreepVelocity});
}

void Autopilot::CapForSignals(const Sight& sight, std::vector<SpeedCap>& caps) const {
  // Signals that would report the train: stop short and wait for green.
  for (const LevelView::Signal& signal : view_.Signals()) {
    if (!InService(signal.exit)) continue;
    // Off the line, only a signal known to be red (its time runs) is looked for.
    if (!sight.place && !signal.redTimeRuns) continue;
    const std::optional<float> toExit = sight.Reach(*signal.exit);
    if (!toExit) continue;
    float stop = *toExit - kStopMargin;
    // The signal turns red, and later green, only once the train is in its approach volume.
    if (InService(signal.approach))
      if (const std::optional<float> toApproach = sight.Reach(*signal.approach); toApproach && *toApproach + kPastApproach > stop)
        stop = std::min(*toApproach + kPastApproach, *toExit - 0.2f);
    caps.push_back({stop, 0.0f, kStopShare});
  }
}

void Autopilot::CapForObstacles(const Sight& sight, std::vector<SpeedCap>& caps) {
  // Obstacles on the way, now or in a few seconds: other traffic, a car over a crossing, a
  // buffer stop. Each is followed every frame, on the line or not, to know how it moves.
  const float dt = Time::deltaTime;
  for (Obstacle& o : obstacles_) {
    const Collider* c = o.collider.get();
    const std::optional<OrientedBox> box = InService(c) ? boxes_.Of(*c) : std::nullopt;
    if (!box) {
      o.seenAt = -1;
      continue;
    }
    OrientedBox way = *box;
    if (o.seenAt == Time::frameCount - 1 && dt > 0.0f) {
      // The box stretched over where it goes in the next seconds, at its present velocity.
      const glm::vec3 half = (box->centre - o.last) / dt * (0.5f * kTrafficForesight);
      way.centre += half;
      way = Grown(way, half, glm::vec3(0.0f));
    }
    o.last = box->centre;
    o.seenAt = Time::frameCount;
    if (!sight.place) continue;
    if (const std::optional<float> to = sight.ReachBox(way)) caps.push_back({*to - kStopMargin, 0.0f, kStopShare});
  }
}

void Autopilot::CapForLimitBoards(const Sight& sight, std::vector<SpeedCap>& caps) const {
  for (const LevelView::LimitBoard& board : view_.LimitBoards()) {
    if (board.limit >= sight.limit) continue;
    if (const std::optional<float> to = sight.Reach(*board.volume)) caps.push_back({*to - kLimitMargin, CruiseVelocity(board.limit)});
  }
}

void Autopilot::Act(InputSystem& input, const Sight& sight, const std::vector<SpeedCap>& caps, bool stopNow) {
  const float ceiling = CruiseVelocity(sight.limit);
  allowed_ = stopNow ? 0.0f : AllowedVelocity(caps, deceleration_ * kDecelerationTrust, ceiling);
  const Command command = stopNow ? Command{Pedal::Brake, 0.0f} : Decide(sight.v, sight.predicted, allowed_, sight.topSpeed, braking_);
  braking_ = command.pedal == Pedal::Brake;
  LearnDeceleration(sight.v, braking_);

  switch (command.pedal) {
    case Pedal::Brake:
      panel_.SetAccelerator(input, 0.0f);
      panel_.HoldBrake(input, true);
      break;
    case Pedal::Coast:
      panel_.HoldBrake(input, false);
      panel_.SetAccelerator(input, 0.0f);
      break;
    case Pedal::Power:
      panel_.HoldBrake(input, false);
      panel_.SetAccelerator(input, command.accelerator);
      break;
  }
}

}  // namespace autopilot
