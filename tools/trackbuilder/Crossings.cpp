#include "trackbuilder/Crossings.h"

#include <string>
#include <vector>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/Scenery.h"

namespace trackbuilder::level {

namespace {

Obj CrossSign(const std::string& name, const glm::vec3& at, float yaw) {
  Obj s(name);
  s.At(at + glm::vec3(0.0f, 0.0f, 0.0f)).Yaw(yaw);
  const Json white = Material({0.9f, 0.9f, 0.9f}, {0.15f, 0.15f, 0.15f});
  const Json red = Material({0.8f, 0.05f, 0.05f}, {0.2f, 0.0f, 0.0f});
  s.Child(Visual("Pole", {0.6f, 1.6f, 0.0f}, BoxMesh({0.1f, 3.2f, 0.1f}), Material({0.5f, 0.5f, 0.5f}), 0.0f, kPropLayer));
  s.Child(Visual("BarA", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), red, 0.0f, kPropLayer).Rot({0.0f, 0.0f, 35.0f}));
  s.Child(Visual("BarB", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), white, 0.0f, kPropLayer).Rot({0.0f, 0.0f, -35.0f}));
  return s;
}

Obj Car(const std::string& name, const glm::vec3& at, float yaw, int colour) {
  static const glm::vec3 kPaint[] = {{0.6f, 0.1f, 0.1f}, {0.15f, 0.3f, 0.6f}, {0.8f, 0.7f, 0.2f}, {0.2f, 0.45f, 0.3f}, {0.75f, 0.75f, 0.78f}};
  const Json paint = Material(kPaint[colour % 5], glm::vec3(0.0f), 0.5f);
  Obj car(name);
  car.At(at).Yaw(yaw).Layer(kPropLayer);
  car.Child(Visual("Body", {0.0f, 0.15f, 0.0f}, BoxMesh({1.8f, 0.7f, 4.2f}), paint, 0.0f, kPropLayer));
  car.Child(Visual("Cabin", {0.0f, 0.75f, -0.2f}, BoxMesh({1.6f, 0.55f, 2.2f}), Material({0.1f, 0.12f, 0.16f}, glm::vec3(0.0f), 0.8f), 0.0f, kPropLayer));
  for (float x : {-0.6f, 0.6f}) {
    car.Child(Visual(x < 0 ? "HeadlightL" : "HeadlightR", {x, 0.2f, 2.11f}, BoxMesh({0.35f, 0.15f, 0.02f}),
                     Json{{"color", V3({1.0f, 0.95f, 0.8f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
    car.Child(Visual(x < 0 ? "TaillightL" : "TaillightR", {x, 0.25f, -2.11f}, BoxMesh({0.3f, 0.12f, 0.02f}),
                     Json{{"color", V3({0.9f, 0.05f, 0.05f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
    for (float z : {-1.3f, 1.3f})
      car.Child(Visual("Wheel", {x * 1.45f, -0.2f, z}, Json{{"primitive", "Cylinder"}, {"radius", 0.33}, {"height", 0.25}, {"segments", 12}},
                       Material({0.05f, 0.05f, 0.05f}), 0.0f, kPropLayer)
                    .Rot({0.0f, 0.0f, 90.0f}));
  }
  return car;
}

// The road, its markings and the planks between the rails.
void Road(const Placement& p, Obj& c) {
  c.Child(Visual("Road", p.Offset(0.0f, -0.17f - 0.1f), BoxMesh({120.0f, 0.2f, 7.0f}), Material({0.11f, 0.11f, 0.12f}, glm::vec3(0.0f), 0.05f),
                 p.heading, kPropLayer));
  for (int k = -5; k <= 5; ++k)
    if (k != 0)
      c.Child(Visual("Mark" + std::to_string(k + 5), p.Offset(static_cast<float>(k) * 10.0f, -0.065f), BoxMesh({3.0f, 0.01f, 0.15f}),
                     Material({0.8f, 0.8f, 0.75f}, {0.1f, 0.1f, 0.1f}), p.heading, kPropLayer));
  c.Child(Visual("Planks", p.Offset(0.0f, -0.03f), BoxMesh({1.3f, 0.05f, 7.0f}), Material({0.3f, 0.22f, 0.14f}), p.heading, kPropLayer));
}

// A gate beside the road on one side of the line: a post, the pivot of its boom and a cross
// sign. The boom waits raised (x -80) and is lowered to x 0 when the train reaches the gate
// trigger.
Obj Gate(const std::string& name, const Placement& p, float side) {
  const glm::vec3 base = p.Offset(side * 4.5f) + p.forward() * (side * 4.2f);
  Obj gate(name);
  gate.At(base);
  gate.Child(Visual("Post", {0.0f, 0.5f, 0.0f}, BoxMesh({0.3f, 1.1f, 0.3f}), Material({0.85f, 0.85f, 0.85f}), 0.0f, kPropLayer));
  Obj pivot("Pivot");
  // Lowered, each boom spans the road's width beside the line, pointing past the other gate.
  pivot.At({0.0f, 1.0f, 0.0f}).Rot({-80.0f, p.heading + (side < 0 ? 0.0f : 180.0f), 0.0f});
  for (int k = 0; k < 6; ++k)
    pivot.Child(Visual("Boom" + std::to_string(k), {0.0f, 0.0f, 0.6f + 1.15f * static_cast<float>(k)}, BoxMesh({0.12f, 0.12f, 1.15f}),
                       k % 2 ? Material({0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f}) : Material({0.8f, 0.05f, 0.05f}, {0.3f, 0.02f, 0.02f}),
                       0.0f, kPropLayer));
  gate.Child(pivot);
  gate.Child(CrossSign("Sign", {0.0f, 0.0f, 0.0f}, p.heading + 90.0f));
  return gate;
}

// Road traffic, started as the train nears: the car from the left hurries over the line before
// the gates close (a driver running too fast can still catch it there, so it is an obstacle);
// the one from the right pulls up at its gate and never reaches the rails. Adds the car and the
// end of its route to `c`.
void Traffic(const LevelSite& site, const std::string& crossing, const Placement& p, float side, int index, Obj& c, Json& carRefs) {
  const std::string carName = std::string("Car") + (side < 0 ? "Left" : "Right");
  const glm::vec3 lane = p.forward() * (side * 1.8f);
  const glm::vec3 from = p.Offset(side * (side < 0 ? 48.0f : 75.0f)) + lane;
  Obj car = Car(carName, from, p.heading + (side < 0 ? 90.0f : -90.0f), index + (side < 0 ? 0 : 1));
  if (side < 0) car.Tag("Obstacle").Add(BoxCollider({1.8f, 1.4f, 4.2f}, {0.0f, 0.4f, 0.0f}, false));
  const std::string route = carName + "Route";
  car.Add(Json{{"type", "WaypointPathFollower"},
               {"_WayPoints", Json::array({Ref(site.PathOf("Crossings/" + crossing + "/" + route))})},
               {"mf_Speed", side < 0 ? 8.0 : 6.0}});
  c.Child(car);
  c.Child(Obj(route).At(side < 0 ? p.Offset(70.0f) + lane : p.Offset(11.5f) + lane));
  carRefs.push_back(Ref(site.PathOf("Crossings/" + crossing + "/" + carName)));
}

// The horn zone before the crossing, the gate trigger inside it, and the volume that starts the
// cars well before.
void Volumes(const LevelSite& site, const std::string& n, float at, const std::vector<std::string>& pivots, const Json& carRefs,
             Obj& crossings) {
  const Placement zone = Middle(site.path, at - 140.0f, at - 12.0f);
  Obj horn = Volume(n + "HornZone", zone, 128.0f, eTRIGGER_STATE::Horn);
  crossings.Child(horn);
  Obj gateTrigger = Volume(n + "GateTrigger", site.path.At(at - 70.0f), 3.0f, eTRIGGER_STATE::HornGateClose);
  Json refs = Json::array();
  for (const auto& s : pivots) refs.push_back(Ref(s));
  gateTrigger.Add(Json{{"type", "OnTriggerFunctionalities"},
                       {"mTriggerState", static_cast<int>(eTRIGGER_STATE::HornGateClose)},
                       {"_ArrayOfGameObjects", refs}});
  crossings.Child(gateTrigger);
  Obj carsStart = Volume(n + "CarsStart", site.path.At(at - 200.0f), 3.0f, eTRIGGER_STATE::AICarStart);
  carsStart.Add(Json{{"type", "TrainAIEnableOnTrigger"}, {"_CarsAIScript", carRefs}});
  crossings.Child(carsStart);
}

}  // namespace

Obj BuildCrossings(const LevelSite& site) {
  Obj crossings("Crossings");
  for (std::size_t i = 0; i < site.layout.crossings.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const float at = site.layout.crossings[i].at;
    const Placement p = site.path.At(at);
    const std::string n = "Crossing" + std::to_string(index);
    Obj c(n);
    Road(p, c);
    std::vector<std::string> pivots;
    Json carRefs = Json::array();
    for (float side : {-1.0f, 1.0f}) {
      const std::string g = side < 0 ? "GateLeft" : "GateRight";
      c.Child(Gate(g, p, side));
      pivots.push_back(site.PathOf("Crossings/" + n + "/" + g + "/Pivot"));
      Traffic(site, n, p, side, index, c, carRefs);
    }
    c.Child(Lamp("Lamp1", p.Offset(-6.5f) - p.forward() * 5.0f, p.heading));
    c.Child(Lamp("Lamp2", p.Offset(6.5f) + p.forward() * 5.0f, p.heading));
    crossings.Child(c);
    Volumes(site, n, at, pivots, carRefs, crossings);
  }
  return crossings;
}

}  // namespace trackbuilder::level
